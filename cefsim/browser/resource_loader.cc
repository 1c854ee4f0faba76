// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/resource_loader.h"

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "cefsim/browser/page_url.h"
#include "cefsim/browser/request_impl.h"
#include "cefsim/browser/scheme_handler_registry.h"
#include "cefsim/browser/text_decoding.h"
#include "cefsim/common/io_thread_mark.h"
#include "cefsim/common/url_parse.h"
#include "include/base/cef_logging.h"
#include "include/cef_scheme.h"

namespace cefsim {
namespace browser {
namespace {

// What one Read may fill; Chromium's data pipe asks for about as much.
constexpr int kReadSize = 64 * 1024;

// net::GetHttpReasonPhrase, for the statuses pages meet most.
std::string ReasonPhrase(int status) {
  // A status not listed gives an empty phrase, which leaves the response's status text empty.
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return std::string();
  }
}

// No scheme handler took the request: the stand-in's built-in loaders.
LoadedResource LoadBuiltIn(const std::string& url) {
  LoadedResource loaded;
  loaded.url = url;
  const std::string scheme = internal::SchemeOf(url);
  if (scheme == "http" || scheme == "https") {
    // There is no network: nothing listens on this machine, and no other
    // name resolves.
    loaded.error = IsLocalhost(HostOf(url)) ? ERR_CONNECTION_REFUSED
                                            : ERR_NAME_NOT_RESOLVED;
    return loaded;
  }
  UrlContent content = ReadUrl(url);
  loaded.error = content.error;
  if (content.error == ERR_NONE) {
    loaded.status = 200;
    loaded.status_text = "OK";
    loaded.body = std::move(content.text);
    if (scheme == "data") {
      // The type before the comma (DataURL::Parse), text/plain in US-ASCII
      // when it names none.
      const size_t comma = url.find(',');
      const ContentType type = ParseContentType(url.substr(
          5, comma == std::string::npos ? std::string::npos : comma - 5));
      loaded.mime_type = type.mime_type;
      loaded.charset = type.charset;
      if (loaded.mime_type.empty() ||
          loaded.mime_type.find('/') == std::string::npos) {
        loaded.mime_type = "text/plain";
        if (loaded.charset.empty())
          loaded.charset = "US-ASCII";
      }
    }
  }
  return loaded;
}

// The factory that serves |url|, if any: data: URLs never reach the
// network service's interception.
CefRefPtr<CefSchemeHandlerFactory> FactoryFor(const std::string& url) {
  if (internal::SchemeOf(url) == "data")
    return nullptr;
  return FindSchemeHandlerFactory(url);
}

// HttpResponseHeaders::IsRedirect's statuses.
bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 ||
         status == 308;
}

// content::IsSafeRedirectTarget (content/common/url_utils.cc): a redirect
// may not lead to a local scheme, but from file: to file:.
bool IsSafeRedirectTarget(const std::string& from, const std::string& to) {
  const std::string scheme = internal::SchemeOf(to);
  if (scheme == "about" || scheme == "filesystem" || scheme == "blob" ||
      scheme == "data") {
    return false;
  }
  return scheme != "file" || internal::SchemeOf(from) == "file";
}

// A handler's negative read count is a net error that ends the request
// (StreamReaderURLLoader::OnReaderReadCompleted passes it to
// RequestComplete as it is). Only the codes the enum names are kept: any
// other fails the load as ERR_FAILED, never cast into the enum.
cef_errorcode_t ReadError(int bytes_read) {
  switch (bytes_read) {
    case ERR_FAILED:
    case ERR_ABORTED:
    case ERR_FILE_NOT_FOUND:
    case ERR_FILE_TOO_BIG:
    case ERR_ACCESS_DENIED:
    case ERR_NOT_IMPLEMENTED:
    case ERR_INSUFFICIENT_RESOURCES:
    case ERR_CONNECTION_REFUSED:
    case ERR_NAME_NOT_RESOLVED:
    case ERR_INVALID_URL:
    case ERR_DISALLOWED_URL_SCHEME:
    case ERR_UNKNOWN_URL_SCHEME:
      return static_cast<cef_errorcode_t>(bytes_read);
    default:
      LOG(WARNING) << "a resource handler failed a read with " << bytes_read
                   << ", which is no net error: read as ERR_FAILED";
      return ERR_FAILED;
  }
}

// One request to a client's resource handler, driven on the IO thread.
class Job : public std::enable_shared_from_this<Job> {
 public:
  Job(IoThread* io, const ResourceRequest& request, ResourceLoaded done)
      : io_(io), request_(request), done_(std::move(done)) {}

  void Post(std::function<void()> task) { io_->Post(std::move(task)); }

  void Start(CefRefPtr<CefSchemeHandlerFactory> factory);
  void Opened(bool go);
  void ReadMore();
  void ReadDone(int bytes_read);
  void ReadResponseMore();
  void Finish(cef_errorcode_t error);

 private:
  // The handler's response sent the request elsewhere: the handler is let
  // go and the request starts again at |location|, as CEF's loader hands
  // the redirect to the navigation or Blink's loader, which follows it.
  void Redirect(const std::string& location);
  int WantedBytes();
  // False, the load failed, when the handler claims more than it was given.
  bool Append(int bytes_read, int wanted);

  IoThread* const io_;
  ResourceRequest request_;  // Its URL moves with each redirect.
  int redirects_ = 0;
  CefRefPtr<RequestImpl> cef_request_;
  CefRefPtr<CefResourceHandler> handler_;
  LoadedResource result_;
  int64 expected_length_ = -1;
  std::vector<char> buffer_;
  int wanted_ = 0;
  bool finished_ = false;
  ResourceLoaded done_;
};

class JobHandle : public ResourceLoad {
 public:
  JobHandle(IoThread* io, std::weak_ptr<Job> job) : io_(io), job_(job) {}

  void Cancel() override {
    std::weak_ptr<Job> job = job_;
    io_->Post([job] {
      if (std::shared_ptr<Job> alive = job.lock())
        alive->Finish(ERR_ABORTED);
    });
  }

 private:
  IoThread* const io_;
  const std::weak_ptr<Job> job_;
};

// The load of a URL no handler serves: over before anyone could cancel it.
class FinishedLoad : public ResourceLoad {
 public:
  void Cancel() override {}
};

// The callbacks hand their answer to the job on the IO thread, once; one
// released unanswered answers as CEF's wrappers do on destruction.
template <typename Answer>
class JobCallback {
 public:
  using Deliver = void (*)(Job*, Answer);

  // The handler answered at once: this callback will not be used.
  void Disconnect() {
    // Without the job, the destructor's Run finds nothing to post; otherwise releasing the
    // callback would deliver the dropped answer to a load that is going well.
    std::lock_guard<std::mutex> lock(mutex_);
    job_.reset();
  }

 protected:
  JobCallback(std::shared_ptr<Job> job, Answer dropped, Deliver deliver)
      : job_(std::move(job)), dropped_(dropped), deliver_(deliver) {}
  // Does nothing if an answer was given before. Deliver is a plain function pointer, so this works
  // although the derived part is already destroyed.
  ~JobCallback() { Run(dropped_); }

  // Swapping the job out under the lock makes the first answer win when two threads answer at
  // once. Posting happens after the lock is released.
  void Run(Answer answer) {
    std::shared_ptr<Job> job;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      job.swap(job_);
    }
    if (job) {
      Deliver deliver = deliver_;
      // The task holds the job, keeping it alive until it runs, and a copy of deliver, since this
      // callback may be gone by then.
      job->Post([job, answer, deliver] { deliver(job.get(), answer); });
    }
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Job> job_;
  const Answer dropped_;
  const Deliver deliver_;
};

class OpenCallback : public CefCallback, public JobCallback<bool> {
 public:
  explicit OpenCallback(std::shared_ptr<Job> job)
      : JobCallback(std::move(job), false, [](Job* job, bool go) {
          job->Opened(go);
        }) {}
  void Continue() override { Run(true); }
  void Cancel() override { Run(false); }

 private:
  IMPLEMENT_REFCOUNTING(OpenCallback);
};

// Released unanswered, it delivers ERR_FAILED, a negative number, which ReadDone treats as the
// load's error.
class ReadCallback : public CefResourceReadCallback, public JobCallback<int> {
 public:
  explicit ReadCallback(std::shared_ptr<Job> job)
      : JobCallback(std::move(job), ERR_FAILED, [](Job* job, int bytes_read) {
          job->ReadDone(bytes_read);
        }) {}
  void Continue(int bytes_read) override { Run(bytes_read); }

 private:
  IMPLEMENT_REFCOUNTING(ReadCallback);
};

// ReadResponse's callback: Continue reads again, Cancel fails the load.
class ReadResponseCallback : public CefCallback, public JobCallback<bool> {
 public:
  explicit ReadResponseCallback(std::shared_ptr<Job> job)
      : JobCallback(std::move(job), false, [](Job* job, bool go) {
          if (go)
            job->ReadResponseMore();
          else
            job->Finish(ERR_FAILED);
        }) {}
  void Continue() override { Run(true); }
  void Cancel() override { Run(false); }

 private:
  IMPLEMENT_REFCOUNTING(ReadResponseCallback);
};

void Job::Start(CefRefPtr<CefSchemeHandlerFactory> factory) {
  cef_request_ = new RequestImpl();
  // The fragment never reaches a server or a handler.
  cef_request_->SetURL(request_.url.substr(0, request_.url.find('#')));
  cef_request_->SetResourceType(request_.type);
  cef_request_->SetReferrer(request_.referrer);
  cef_request_->SetReadOnly();
  const std::string scheme = internal::SchemeOf(request_.url);
  handler_ = factory->Create(request_.browser, request_.frame, scheme,
                             cef_request_.get());
  if (!handler_) {
    // The factory passed: the scheme's own handling.
    finished_ = true;
    ResourceLoaded done = std::move(done_);
    done(LoadBuiltIn(request_.url));
    return;
  }
  CefRefPtr<OpenCallback> callback = new OpenCallback(shared_from_this());
  bool handle_request = false;
  if (handler_->Open(cef_request_.get(), handle_request, callback.get())) {
    if (handle_request)
      callback->Continue();
    return;
  }
  if (handle_request) {
    callback->Cancel();
    return;
  }
  if (!handler_->ProcessRequest(cef_request_.get(), callback.get()))
    callback->Cancel();
}

void Job::Opened(bool go) {
  if (finished_)
    return;
  if (!go) {
    // CEF's handler is detached, so the response headers fail.
    Finish(ERR_FAILED);
    return;
  }
  CefRefPtr<CefResponse> response = new ResponseImpl();
  int64 length = -1;
  CefString redirect;
  handler_->GetResponseHeaders(response, length, redirect);
  if (response->GetError() != ERR_NONE) {
    Finish(response->GetError());
    return;
  }
  // CEF's ResourceHandlerWrapper makes |redirect| a 307 with a Location
  // header; StreamReaderURLLoader::ContinueWithResponseHeaders follows any
  // redirect status with one, resolved against the request's URL.
  int status = response->GetStatus();
  std::string location;
  if (!redirect.empty()) {
    location = redirect.ToString();
  } else if (IsRedirectStatus(status)) {
    location = response->GetHeaderByName("Location").ToString();
  }
  if (!location.empty()) {
    Redirect(location);
    return;
  }
  // MakeResponseHeaders: a handler that sets no status serves 200.
  if (status <= 0)
    status = 200;
  result_.status = status;
  result_.status_text = response->GetStatusText().ToString();
  if (result_.status_text.empty())
    result_.status_text = ReasonPhrase(status);
  // CEF sends a Content-Type only with a MIME type, the charset appended
  // (MakeResponseHeaders); the renderer reads both from that header.
  const std::string mime_type = response->GetMimeType().ToString();
  if (!mime_type.empty()) {
    const std::string charset = response->GetCharset().ToString();
    const ContentType type = ParseContentType(
        charset.empty() ? mime_type : mime_type + "; charset=" + charset);
    result_.mime_type = type.mime_type;
    result_.charset = type.charset;
  }
  expected_length_ = length;
  ReadMore();
}

// With a length of 100000 and 65536 bytes read, 34464 are left and asked for next. The minimum is
// taken in 64 bits, before the cast, so a huge length cannot overflow the int.
int Job::WantedBytes() {
  if (expected_length_ < 0)
    return kReadSize;
  const int64 left = expected_length_ - static_cast<int64>(result_.body.size());
  return static_cast<int>(std::min<int64>(left, kReadSize));
}

bool Job::Append(int bytes_read, int wanted) {
  if (bytes_read > wanted) {
    LOG(ERROR) << "a resource handler read " << bytes_read
               << " bytes into a buffer of " << wanted << ": " << request_.url;
    Finish(ERR_FAILED);
    return false;
  }
  if (static_cast<size_t>(bytes_read) >
      kMaxResponseBodySize - result_.body.size()) {
    LOG(ERROR) << "a resource handler sent more than the "
               << kMaxResponseBodySize
               << " bytes one response may hold: " << request_.url;
    Finish(ERR_INSUFFICIENT_RESOURCES);
    return false;
  }
  result_.body.append(buffer_.data(), static_cast<size_t>(bytes_read));
  return true;
}

void Job::ReadMore() {
  while (!finished_) {
    wanted_ = WantedBytes();
    if (wanted_ <= 0) {
      Finish(ERR_NONE);  // The length it gave is read.
      return;
    }
    buffer_.assign(static_cast<size_t>(wanted_), 0);
    CefRefPtr<ReadCallback> callback = new ReadCallback(shared_from_this());
    int bytes_read = 0;
    const bool result =
        handler_->Read(buffer_.data(), wanted_, bytes_read, callback.get());
    if (result) {
      if (bytes_read <= 0)
        return;  // The handler continues the callback when it has data.
      callback->Disconnect();
      if (!Append(bytes_read, wanted_))
        return;
      continue;
    }
    callback->Disconnect();
    if (bytes_read == -1) {
      ReadResponseMore();
      return;
    }
    // 0 completes; an error code fails; a count with false is no answer.
    Finish(bytes_read == 0  ? ERR_NONE
           : bytes_read < 0 ? ReadError(bytes_read)
                            : ERR_FAILED);
    return;
  }
}

void Job::ReadDone(int bytes_read) {
  if (finished_)
    return;
  if (bytes_read == 0) {
    Finish(ERR_NONE);
  } else if (bytes_read < 0) {
    Finish(ReadError(bytes_read));
  } else if (Append(bytes_read, wanted_)) {
    ReadMore();
  }
}

// Works like ReadMore, but false means the body is complete, and a later Continue carries no
// count: it makes the handler read again into a fresh buffer.
void Job::ReadResponseMore() {
  while (!finished_) {
    wanted_ = WantedBytes();
    if (wanted_ <= 0) {
      Finish(ERR_NONE);
      return;
    }
    buffer_.assign(static_cast<size_t>(wanted_), 0);
    CefRefPtr<ReadResponseCallback> callback =
        new ReadResponseCallback(shared_from_this());
    int bytes_read = 0;
    if (!handler_->ReadResponse(buffer_.data(), wanted_, bytes_read,
                                callback.get())) {
      callback->Disconnect();
      Finish(ERR_NONE);
      return;
    }
    if (bytes_read <= 0)
      return;  // Continue reads again.
    callback->Disconnect();
    if (!Append(bytes_read, wanted_))
      return;
  }
}

void Job::Redirect(const std::string& location) {
  std::string to = ResolveUrl(request_.url, location);
  // A target without a fragment keeps the request's
  // (net::RedirectInfo::ComputeRedirectInfo).
  const size_t fragment = request_.url.find('#');
  if (!to.empty() && to.find('#') == std::string::npos &&
      fragment != std::string::npos) {
    to += request_.url.substr(fragment);
  }
  if (++redirects_ > kMaxRedirects) {
    Finish(ERR_TOO_MANY_REDIRECTS);
    return;
  }
  if (to.empty() || internal::SchemeOf(to).empty()) {
    Finish(ERR_INVALID_REDIRECT);
    return;
  }
  if (!IsSafeRedirectTarget(request_.url, to)) {
    Finish(ERR_UNSAFE_REDIRECT);
    return;
  }
  handler_->Cancel();
  handler_ = nullptr;
  cef_request_ = nullptr;
  result_ = LoadedResource();
  expected_length_ = -1;
  request_.url = to;
  CefRefPtr<CefSchemeHandlerFactory> factory = FactoryFor(to);
  if (!factory) {
    finished_ = true;
    ResourceLoaded done = std::move(done_);
    done(LoadBuiltIn(to));
    return;
  }
  Start(factory);
}

void Job::Finish(cef_errorcode_t error) {
  if (finished_)
    return;
  finished_ = true;
  result_.url = request_.url;
  result_.error = error;
  if (error != ERR_NONE) {
    result_.body.clear();
    result_.status = 0;
  }
  // CEF cancels the handler when its request is over, whatever the end.
  if (handler_) {
    handler_->Cancel();
    handler_ = nullptr;
  }
  ResourceLoaded done = std::move(done_);
  done(std::move(result_));
}

}  // namespace

std::shared_ptr<ResourceLoad> StartResourceLoad(IoThread* io,
                                                const ResourceRequest& request,
                                                ResourceLoaded done) {
  CefRefPtr<CefSchemeHandlerFactory> factory = FactoryFor(request.url);
  if (!factory) {
    done(LoadBuiltIn(request.url));
    return std::make_shared<FinishedLoad>();
  }
  if (!io) {
    LOG(ERROR) << "no IO thread to load " << request.url << " on";
    LoadedResource failed;
    failed.error = ERR_FAILED;
    done(std::move(failed));
    return std::make_shared<FinishedLoad>();
  }
  auto job = std::make_shared<Job>(io, request, std::move(done));
  io->Post([job, factory] { job->Start(factory); });
  return std::make_shared<JobHandle>(io, job);
}

LoadedResource LoadResource(IoThread* io, const ResourceRequest& request) {
  if (internal::OnIoThread()) {
    LOG(ERROR) << "the IO thread cannot wait for " << request.url;
    LoadedResource failed;
    failed.error = ERR_FAILED;
    return failed;
  }
  auto result = std::make_shared<std::promise<LoadedResource>>();
  std::future<LoadedResource> loaded = result->get_future();
  StartResourceLoad(io, request, [result](LoadedResource resource) {
    result->set_value(std::move(resource));
  });
  return loaded.get();
}

std::string NetErrorShortName(cef_errorcode_t error) {
  switch (error) {
    case ERR_FAILED:
      return "ERR_FAILED";
    case ERR_ABORTED:
      return "ERR_ABORTED";
    case ERR_FILE_NOT_FOUND:
      return "ERR_FILE_NOT_FOUND";
    case ERR_FILE_TOO_BIG:
      return "ERR_FILE_TOO_BIG";
    case ERR_INSUFFICIENT_RESOURCES:
      return "ERR_INSUFFICIENT_RESOURCES";
    case ERR_ACCESS_DENIED:
      return "ERR_ACCESS_DENIED";
    case ERR_NOT_IMPLEMENTED:
      return "ERR_NOT_IMPLEMENTED";
    case ERR_CONNECTION_REFUSED:
      return "ERR_CONNECTION_REFUSED";
    case ERR_NAME_NOT_RESOLVED:
      return "ERR_NAME_NOT_RESOLVED";
    case ERR_INVALID_URL:
      return "ERR_INVALID_URL";
    case ERR_DISALLOWED_URL_SCHEME:
      return "ERR_DISALLOWED_URL_SCHEME";
    case ERR_UNKNOWN_URL_SCHEME:
      return "ERR_UNKNOWN_URL_SCHEME";
    case ERR_TOO_MANY_REDIRECTS:
      return "ERR_TOO_MANY_REDIRECTS";
    case ERR_INVALID_REDIRECT:
      return "ERR_INVALID_REDIRECT";
    case ERR_UNSAFE_REDIRECT:
      return "ERR_UNSAFE_REDIRECT";
    default:
      return "ERR_FAILED";
  }
}

std::string NetErrorText(cef_errorcode_t error) {
  return "net::" + NetErrorShortName(error);
}

}  // namespace browser
}  // namespace cefsim
