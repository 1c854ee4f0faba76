// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/request_router.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include "hostkit/call_function_script.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_helpers.h"
#include "message/requests.h"

namespace hostkit {

namespace {

// (browser id, frame id): frames are named by their ids, which CEF keeps for
// a frame's life, not by their objects.
using FrameKey = std::pair<int, int64>;

// Wraps a std::function as a CefTask so that PostToUiThread() can hand it to CefPostTask. The
// reference count that IMPLEMENT_REFCOUNTING adds owns the object, which is why it is made with a
// bare new and never deleted by hand.
class FunctionTask : public CefTask {
 public:
  explicit FunctionTask(std::function<void()> task) : task_(std::move(task)) {}
  void Execute() override {
    // Moved to a local first, so what the function captured is released when Execute() returns, on
    // the thread that ran it, and not whenever the last reference to the task happens to go.
    std::function<void()> task = std::move(task_);
    if (task)
      task();
  }

 private:
  std::function<void()> task_;
  IMPLEMENT_REFCOUNTING(FunctionTask);
};

// The poster that RequestRouter's default constructor passes on. ReplyState::Post() uses it to
// bring an answer given on another thread to the UI thread, where the tables live.
bool PostToUiThread(std::function<void()> task) {
  return CefPostTask(TID_UI, new FunctionTask(std::move(task)));
}

// std::random_device reads the system's generator (getrandom or
// /dev/urandom; RtlGenRandom under MSVC): a frame that saw earlier nonces
// must not be able to predict another frame's.
std::string RandomHex(size_t digits) {
  static const char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string text;
  text.reserve(digits);
  while (text.size() < digits) {
    // One draw supplies up to eight digits, lowest four bits first: a draw ending in 0x1a adds
    // "a1". For 20 digits the outer loop draws three times and takes only four digits from the
    // last; the inner size check stops the text from growing past the length asked for.
    unsigned int bits = device();
    for (int i = 0; i < 8 && text.size() < digits; ++i, bits >>= 4)
      text.push_back(kDigits[bits & 15]);
  }
  return text;
}

// Accepts exactly the requested length, in lower case only, so one value has one spelling. Tokens
// and nonces are map keys and are compared as text, so "AB" and "ab" would otherwise be two
// different keys.
bool IsHex(const std::string& text, size_t digits) {
  if (text.size() != digits)
    return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

// True for a name that starts with the prefix, the bare prefix included. A shorter name such as
// "__uCef" compares unequal and needs no length check. HandleEvent() takes over the names this
// accepts, and SendEvent() refuses them from the host.
bool IsReserved(const std::string& name) {
  static const std::string kPrefix = "__uCefHost.";
  return name.compare(0, kPrefix.size(), kPrefix) == 0;
}

void PrintProblem(const RequestProblem& problem) {
  std::fprintf(stderr, "hostkit requests: %s (browser %d, frame %lld) %s: %s\n",
               RequestProblemName(problem.kind), problem.browser_id,
               static_cast<long long>(problem.frame_id),
               problem.name.ToString().c_str(), problem.detail.c_str());
}

// What a Reply sends to the page.
struct Answer {
  bool ok = true;
  CefRefPtr<CefListValue> values;
  std::string code;  // The page's code when !ok.
  std::string host_code;
  std::string message;
  CefRefPtr<CefListValue> details;
};

}  // namespace

// Shared by a request's Reply copies; read and written from any thread.
struct ReplyState {
  ReplyState(std::weak_ptr<RequestRouterCore> core,
             RequestRouter::TaskPoster poster,
             std::string token,
             std::string id)
      : core(std::move(core)),
        poster(std::move(poster)),
        token(std::move(token)),
        id(std::move(id)) {}
  // Runs when the last Reply copy goes, on whichever thread drops it, and answers for a host that
  // never did.
  ~ReplyState();

  // Returns true only for the first answer to a request that was still live.
  bool Send(Answer answer);
  void Post(Answer answer);

  // These four are const from construction on, so different threads can read them without the
  // mutex. The core is held weakly: a Reply that the host keeps for long does not keep the router
  // alive.
  const std::weak_ptr<RequestRouterCore> core;
  const RequestRouter::TaskPoster poster;
  const std::string token;
  const std::string id;
  // Goes from false to true once, by an exchange, which is what picks a single winner when two
  // threads answer at the same time.
  std::atomic<bool> answered{false};
  // Cleared by the first answer or by EndState(), whichever comes first. Send() reads the old
  // value to tell its caller whether the request was still waiting.
  std::atomic<bool> live{true};
  std::mutex mutex;
  std::function<void()> on_cancel;  // Under |mutex|.
  bool ended = false;               // Under |mutex|: ended unanswered.
};

// Holds the router's tables, used on the UI thread. A page script is bound in two steps: Hello()
// records its token and sends a fresh nonce into each frame it may have come from, then Proof()
// gets token and nonce back and binds the token to the frame that was sent that nonce.
// HandleRequest(), Cancel() and Emit() accept messages by that token; answers return through
// Reply, ReplyState and Finish(). Shared ownership lets each ReplyState keep a weak pointer and
// notice that the router is gone.
class RequestRouterCore
    : public std::enable_shared_from_this<RequestRouterCore> {
 public:
  explicit RequestRouterCore(RequestRouter::TaskPoster poster)
      : poster_(std::move(poster)),
        problem_handler_(std::make_shared<const RequestRouter::ProblemHandler>(
            &PrintProblem)) {}

  RequestRouter::TaskPoster poster() const { return poster_; }

  // Each call stores a new shared object instead of assigning into the old one. HandleRequest()
  // holds its own pointer while a handler runs, so replacing or removing the handler meanwhile
  // does not destroy the running one.
  void SetHandler(const CefString& name, RequestRouter::Handler handler) {
    if (handler)
      handlers_[name] =
          std::make_shared<const RequestRouter::Handler>(std::move(handler));
    else
      handlers_.erase(name);
  }
  void SetEventHandler(const CefString& name,
                       RequestRouter::EventHandler handler) {
    if (handler)
      event_handlers_[name] =
          std::make_shared<const RequestRouter::EventHandler>(
              std::move(handler));
    else
      event_handlers_.erase(name);
  }
  // An empty handler leaves a null pointer, which Report() takes as an order to drop problems.
  void SetProblemHandler(RequestRouter::ProblemHandler handler) {
    if (handler)
      problem_handler_ = std::make_shared<const RequestRouter::ProblemHandler>(
          std::move(handler));
    else
      problem_handler_.reset();
  }

  bool HandleEvent(CefRefPtr<CefFrame> carrier, const ClientEvent& event);
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame);
  void OnFrameDetached(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame);
  void OnBeforeClose(CefRefPtr<CefBrowser> browser);
  std::string SendEvent(CefRefPtr<CefFrame> frame,
                        const CefString& name,
                        CefRefPtr<CefListValue> arguments);
  CefRefPtr<CefFrame> BoundFrame(const std::string& token) const;
  size_t PendingCount() const;

  // A Reply's answer, on the UI thread.
  void Finish(const std::string& token, const std::string& id, Answer answer);

 private:
  // The state is held weakly because the Reply copies own it. If the table owned it too, dropping
  // every Reply would not run ~ReplyState(), and a forgotten request would stay pending until its
  // page went away.
  struct Pending {
    std::weak_ptr<ReplyState> state;
    CefString name;
  };
  // One page script bound to its frame. The carrier is the frame its messages arrive through: the
  // frame itself, or the main frame speaking for a sub-frame. Authenticate() insists on that same
  // carrier for every later message.
  struct Binding {
    FrameKey frame_key;
    int64 carrier_id = 0;
    CefRefPtr<CefBrowser> browser;
    CefRefPtr<CefFrame> frame;
    std::map<std::string, Pending> pending;  // By request id.
  };
  struct HelloRecord {
    int browser_id = 0;
    int64 carrier_id = 0;
    // Lets DropHellosThrough() tell hellos of documents long gone from those that may belong to
    // the document now loading.
    int carrier_document = 0;  // The carrier's document count then.
  };
  struct HeldEvent {
    CefString name;
    CefRefPtr<CefListValue> arguments;
  };

  void Hello(CefRefPtr<CefBrowser> browser,
             CefRefPtr<CefFrame> carrier,
             const EventArguments& args);
  void Proof(CefRefPtr<CefBrowser> browser,
             CefRefPtr<CefFrame> carrier,
             const EventArguments& args);
  void HandleRequest(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> carrier,
                     const EventArguments& args);
  void Cancel(CefRefPtr<CefBrowser> browser,
              CefRefPtr<CefFrame> carrier,
              const EventArguments& args);
  void Emit(CefRefPtr<CefBrowser> browser,
            CefRefPtr<CefFrame> carrier,
            const EventArguments& args);

  // The binding of |token| when |carrier| may use it; reports otherwise.
  Binding* Authenticate(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> carrier,
                        const std::string& token,
                        const CefString& name);
  void IssueNonce(int browser_id, CefRefPtr<CefFrame> frame);
  void DropNonce(const FrameKey& key);
  // Ends the binding of the frame and every request pending on it.
  void EndBinding(const FrameKey& key);
  void EndBindingOfToken(const std::string& token);
  void DropHeld(const FrameKey& key, const char* why);
  // Hellos that came through |carrier| from a document before
  // |before_document| of it: no proof can come for them now.
  void DropHellosThrough(const FrameKey& carrier, int before_document);
  void FlushHeld(const FrameKey& key, CefRefPtr<CefFrame> frame);
  void AnswerError(CefRefPtr<CefFrame> frame,
                   const std::string& id,
                   const std::string& code,
                   const std::string& message);
  void Deliver(CefRefPtr<CefFrame> frame,
               const char* event,
               CefRefPtr<CefListValue> arguments,
               const CefString& name);
  void Report(RequestProblemKind kind,
              int browser_id,
              int64 frame_id,
              const CefString& name,
              std::string detail);

  const RequestRouter::TaskPoster poster_;
  std::map<CefString, std::shared_ptr<const RequestRouter::Handler>> handlers_;
  std::map<CefString, std::shared_ptr<const RequestRouter::EventHandler>>
      event_handlers_;
  std::shared_ptr<const RequestRouter::ProblemHandler> problem_handler_;

  // bindings_ and frame_tokens_ mirror each other: a bound frame has one token and that token
  // leads back to the frame. Proof() fills both and EndBindingOfToken() clears both; change them
  // together.
  std::map<std::string, Binding> bindings_;       // By token.
  std::map<FrameKey, std::string> frame_tokens_;  // The bound token.
  // Maps a nonce to the frame it was sent to. frame_nonces_ lists the same nonces by frame, so an
  // entry removed from one must leave the other as well.
  std::map<std::string, FrameKey> nonces_;        // Outstanding challenges.
  // The live nonces of each frame, oldest first.
  std::map<FrameKey, std::deque<std::string>> frame_nonces_;
  // How many new documents each frame has had (OnLoadStart).
  std::map<FrameKey, int> documents_;
  // A token is here or in bindings_, not in both: Hello() ignores a token that is bound, and
  // Proof() removes the record before it binds.
  std::map<std::string, HelloRecord> hellos_;  // Announced, not proven.
  std::map<int, int> hello_counts_;            // By browser id.
  // Equals the sum of the pending maps of the browser's bindings. Every place that removes a
  // pending entry must lower it by the same amount, or the browser's limit drifts.
  std::map<int, int> pending_counts_;          // By browser id.
  std::map<FrameKey, std::deque<HeldEvent>> held_;
  std::map<int, int> held_counts_;  // By browser id.
};

namespace {

// Marks a request as ended without an answer and runs its cancel callback. Callers remove the
// pending entry first, so a callback that calls back into the router finds the tables settled.
// Does nothing for a request already answered or ended.
void EndState(const std::shared_ptr<ReplyState>& state) {
  std::function<void()> callback;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->ended || state->answered)
      return;
    state->ended = true;
    callback = std::move(state->on_cancel);
  }
  // The callback runs after the lock is released: it may call Reply::OnCancel(), which takes the
  // same mutex and would deadlock.
  state->live = false;
  if (callback)
    callback();
}

}  // namespace

ReplyState::~ReplyState() {
  // Ended by the router (the page went away or cancelled): nothing to say.
  if (answered || ended)
    return;
  Answer answer;
  answer.ok = false;
  answer.code = requests::kCodeUnanswered;
  answer.message = "the host dropped the request without an answer";
  Post(std::move(answer));
}

// The first caller wins and later ones get false with nothing sent. An answer to a request that
// has already ended also returns false, but it is still posted, so that Finish() can report it as
// late.
bool ReplyState::Send(Answer answer) {
  if (answered.exchange(true))
    return false;
  const bool was_live = live.exchange(false);
  Post(std::move(answer));
  return was_live;
}

void ReplyState::Post(Answer answer) {
  // On the UI thread the answer goes out before this returns, so a handler that calls Resolve()
  // directly has its request finished inside that call. If the router is gone, the answer is
  // dropped.
  if (CefCurrentlyOn(TID_UI)) {
    if (std::shared_ptr<RequestRouterCore> router = core.lock())
      router->Finish(token, id, std::move(answer));
    return;
  }
  // The posted task gets copies and not this object: called from ~ReplyState(), the state no
  // longer exists by the time the task runs. The weak pointer is locked only then, as the router
  // may go away in between.
  std::weak_ptr<RequestRouterCore> weak = core;
  std::string answer_token = token;
  std::string answer_id = id;
  if (poster) {
    poster([weak, answer_token, answer_id, answer] {
      if (std::shared_ptr<RequestRouterCore> router = weak.lock())
        router->Finish(answer_token, answer_id, answer);
    });
  }
}

// Returns false only for names outside the reserved prefix, leaving those to the host's other
// dispatching. A reserved name counts as taken even when its message is malformed or refused, so
// it does not also reach an ordinary event handler.
bool RequestRouterCore::HandleEvent(CefRefPtr<CefFrame> carrier,
                                    const ClientEvent& event) {
  const std::string name = event.name.ToString();
  if (!IsReserved(name))
    return false;
  CefRefPtr<CefBrowser> browser = carrier ? carrier->GetBrowser() : nullptr;
  if (!browser) {
    Report(RequestProblemKind::kMalformed, 0,
           carrier ? carrier->GetIdentifier() : 0, event.name,
           "no frame or browser to come from");
    return true;
  }
  if (name == requests::kHelloEvent)
    Hello(browser, carrier, event.arguments);
  else if (name == requests::kProofEvent)
    Proof(browser, carrier, event.arguments);
  else if (name == requests::kRequestEvent)
    HandleRequest(browser, carrier, event.arguments);
  else if (name == requests::kCancelEvent)
    Cancel(browser, carrier, event.arguments);
  else if (name == requests::kEmitEvent)
    Emit(browser, carrier, event.arguments);
  else
    Report(RequestProblemKind::kMalformed, browser->GetIdentifier(),
           carrier->GetIdentifier(), event.name, "not an event a page sends");
  return true;
}

// Takes a token that a script has announced and challenges the frames it may have come from.
// Nothing is bound yet, as the message alone does not show which frame sent it. Anything but one
// well-formed token yields an empty string here, which fails the same hex check as a bad token.
void RequestRouterCore::Hello(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> carrier,
                              const EventArguments& args) {
  const int browser_id = browser->GetIdentifier();
  const int64 carrier_id = carrier->GetIdentifier();
  const std::string token =
      args.GetSize() == 1 && args.GetType(0) == VTYPE_STRING
          ? args.GetString(0).ToString()
          : std::string();
  if (!IsHex(token, requests::kTokenHexDigits)) {
    Report(RequestProblemKind::kMalformed, browser_id, carrier_id,
           requests::kHelloEvent, "a hello carries one token");
    return;
  }
  if (bindings_.count(token))
    return;  // Bound already: nothing to prove.
  auto found = hellos_.find(token);
  // A repeated hello through the same carrier is allowed and leads to new challenges without being
  // counted twice. Through another frame it is refused, so the first announcement settles which
  // carrier the token belongs to.
  if (found != hellos_.end()) {
    if (found->second.browser_id != browser_id ||
        found->second.carrier_id != carrier_id) {
      Report(RequestProblemKind::kRefusedProof, browser_id, carrier_id,
             requests::kHelloEvent,
             "the token was announced through another frame");
      return;
    }
  } else {
    if (hello_counts_[browser_id] >= requests::kMaxPendingHellosPerBrowser) {
      Report(RequestProblemKind::kTooManyHellos, browser_id, carrier_id,
             requests::kHelloEvent, "the browser's pending hellos are full");
      return;
    }
    // Keeps the carrier's document count as it stands now. A frame with no OnLoadStart() so far
    // reads as 0, which the map creates on the spot.
    hellos_[token] = {browser_id, carrier_id,
                      documents_[FrameKey(browser_id, carrier_id)]};
    ++hello_counts_[browser_id];
  }
  // Whichever frame of its process sent it, a message through the main frame
  // may be any frame's; through a sub-frame it is that frame's own.
  std::vector<CefRefPtr<CefFrame>> candidates;
  if (carrier->IsMain()) {
    std::vector<int64> ids;
    browser->GetFrameIdentifiers(ids);
    for (int64 id : ids) {
      CefRefPtr<CefFrame> frame = browser->GetFrame(id);
      if (frame && frame->IsValid())
        candidates.push_back(frame);
    }
  } else {
    candidates.push_back(carrier);
  }
  for (const CefRefPtr<CefFrame>& frame : candidates)
    IssueNonce(browser_id, frame);
}

// Sends a new nonce into one frame. Only script in that frame is handed it, so a proof that
// repeats it shows which frame the script runs in.
void RequestRouterCore::IssueNonce(int browser_id, CefRefPtr<CefFrame> frame) {
  const FrameKey key(browser_id, frame->GetIdentifier());
  const std::string nonce = RandomHex(requests::kNonceHexDigits);
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, nonce);
  const std::string error =
      DeliverEvent(frame, requests::kChallengeEvent, list);
  if (!error.empty()) {
    Report(RequestProblemKind::kDeliveryFailed, browser_id, key.second,
           requests::kChallengeEvent, error);
    return;
  }
  // Recorded only after delivery succeeded, so a frame that could not be reached takes up no place
  // in the tables.
  nonces_[nonce] = key;
  std::deque<std::string>& live = frame_nonces_[key];
  live.push_back(nonce);
  // The newest nonces win. With a limit of 4, a fifth makes the queue 5 long, and the oldest is
  // erased from both tables; a proof that still quotes it is refused as an unknown challenge.
  if (live.size() > static_cast<size_t>(requests::kMaxNoncesPerFrame)) {
    nonces_.erase(live.front());
    live.pop_front();
  }
}

void RequestRouterCore::DropNonce(const FrameKey& key) {
  auto found = frame_nonces_.find(key);
  if (found == frame_nonces_.end())
    return;
  for (const std::string& nonce : found->second)
    nonces_.erase(nonce);
  frame_nonces_.erase(found);
}

// Completes the handshake. The nonce names the frame, the carrier must be able to speak for that
// frame, and the token must have been announced through the same carrier. Only then is the token
// bound, and any earlier binding of the frame ended.
void RequestRouterCore::Proof(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> carrier,
                              const EventArguments& args) {
  const int browser_id = browser->GetIdentifier();
  const int64 carrier_id = carrier->GetIdentifier();
  const bool strings = args.GetSize() == 2 && args.GetType(0) == VTYPE_STRING &&
                       args.GetType(1) == VTYPE_STRING;
  const std::string token = strings ? args.GetString(0).ToString() : "";
  const std::string nonce = strings ? args.GetString(1).ToString() : "";
  if (!IsHex(token, requests::kTokenHexDigits) ||
      !IsHex(nonce, requests::kNonceHexDigits)) {
    Report(RequestProblemKind::kMalformed, browser_id, carrier_id,
           requests::kProofEvent, "a proof carries a token and a nonce");
    return;
  }
  auto challenge = nonces_.find(nonce);
  if (challenge == nonces_.end()) {
    Report(RequestProblemKind::kRefusedProof, browser_id, carrier_id,
           requests::kProofEvent, "no such challenge, or one already used");
    return;
  }
  // A nonce is good for one try, whatever its outcome.
  const FrameKey key = challenge->second;
  // Consumed before the checks below, so a failed proof cannot be tried again with the same nonce.
  // The copy of the key above is needed because this erases the entry it came from.
  nonces_.erase(challenge);
  auto live = frame_nonces_.find(key);
  if (live != frame_nonces_.end()) {
    auto at = std::find(live->second.begin(), live->second.end(), nonce);
    if (at != live->second.end())
      live->second.erase(at);
    if (live->second.empty())
      frame_nonces_.erase(live);
  }
  if (key.first != browser_id) {
    Report(RequestProblemKind::kRefusedProof, browser_id, carrier_id,
           requests::kProofEvent, "the challenge went to another browser");
    return;
  }
  // A sub-frame's messages are its own, so it may answer only its own challenge. The main frame
  // may carry a proof for any frame of the browser.
  if (key.second != carrier_id && !carrier->IsMain()) {
    Report(RequestProblemKind::kRefusedProof, browser_id, carrier_id,
           requests::kProofEvent,
           "this frame cannot carry the challenged frame's messages");
    return;
  }
  auto bound = bindings_.find(token);
  // A script can be challenged more than once, by a repeated hello or again by OnLoadStart(), and
  // may answer each time. Without this check the second proof would be reported as refused,
  // because the hello was removed by the first.
  if (bound != bindings_.end() && bound->second.frame_key == key &&
      bound->second.carrier_id == carrier_id) {
    return;  // Its answer to another of the frame's challenges: bound already.
  }
  auto hello = hellos_.find(token);
  if (hello == hellos_.end() || hello->second.browser_id != browser_id ||
      hello->second.carrier_id != carrier_id) {
    Report(RequestProblemKind::kRefusedProof, browser_id, carrier_id,
           requests::kProofEvent,
           "the token was not announced through this frame");
    return;
  }
  CefRefPtr<CefFrame> frame = browser->GetFrame(key.second);
  if (!frame || !frame->IsValid()) {
    Report(RequestProblemKind::kRefusedProof, browser_id, key.second,
           requests::kProofEvent, "the challenged frame is gone");
    return;
  }
  // The hello leaves its table and the count before EndBinding(), which can run the host's cancel
  // callbacks and so reach the router again.
  hellos_.erase(hello);
  --hello_counts_[browser_id];
  // A new script in the frame: the one before it is gone.
  EndBinding(key);
  Binding& binding = bindings_[token];
  binding.frame_key = key;
  binding.carrier_id = carrier_id;
  binding.browser = browser;
  binding.frame = frame;
  frame_tokens_[key] = token;
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, nonce);
  // The order matters: the frame is in frame_tokens_ by now, so SendEvent() delivers directly, and
  // the page is told that it is bound before the events held for it arrive.
  Deliver(frame, requests::kBoundEvent, list, requests::kBoundEvent);
  FlushHeld(key, frame);
}

// Each failure is reported with its own kind and gives null. The pointer leads into bindings_ and
// is good only until that binding ends. Host handlers can cause that, so callers do not use it
// after running one.
RequestRouterCore::Binding* RequestRouterCore::Authenticate(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> carrier,
    const std::string& token,
    const CefString& name) {
  const int browser_id = browser->GetIdentifier();
  const int64 carrier_id = carrier->GetIdentifier();
  auto found = bindings_.find(token);
  if (found == bindings_.end()) {
    Report(RequestProblemKind::kUnknownToken, browser_id, carrier_id, name,
           "no page script is bound with this token");
    return nullptr;
  }
  Binding& binding = found->second;
  if (binding.frame_key.first != browser_id) {
    Report(RequestProblemKind::kWrongBrowser, browser_id, carrier_id, name,
           "the token is bound in another browser");
    return nullptr;
  }
  if (binding.carrier_id != carrier_id) {
    Report(RequestProblemKind::kWrongCarrier, browser_id, carrier_id, name,
           "the token was bound through another frame");
    return nullptr;
  }
  return &binding;
}

// Checks a page's request, records it as pending and runs its handler. A malformed,
// unauthenticated or duplicate request is only reported; a request over the limits or without a
// handler is also answered with an error, so the page does not wait for it.
void RequestRouterCore::HandleRequest(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> carrier,
                                      const EventArguments& args) {
  const int browser_id = browser->GetIdentifier();
  const int64 carrier_id = carrier->GetIdentifier();
  if (args.GetSize() < 3 || args.GetType(0) != VTYPE_STRING ||
      args.GetType(1) != VTYPE_STRING || args.GetType(2) != VTYPE_STRING) {
    Report(RequestProblemKind::kMalformed, browser_id, carrier_id,
           requests::kRequestEvent,
           "a request carries a token, an id and a name");
    return;
  }
  const CefString name = args.GetString(2);
  Binding* binding =
      Authenticate(browser, carrier, args.GetString(0).ToString(), name);
  if (!binding)
    return;
  const std::string id = args.GetString(1).ToString();
  if (id.empty() || id.size() > requests::kMaxRequestIdLength) {
    Report(RequestProblemKind::kMalformed, browser_id, carrier_id, name,
           "a request id is 1 to 64 bytes");
    return;
  }
  // Not answered: an answer is matched by its id alone, so an error sent here would carry the id
  // of the earlier request that is still pending.
  if (binding->pending.count(id)) {
    Report(RequestProblemKind::kDuplicateId, browser_id, carrier_id, name,
           "the frame has a request with this id pending");
    return;
  }
  // A reference of its own, because Report() runs the problem handler, which may lead to the
  // binding ending before AnswerError() uses the frame.
  CefRefPtr<CefFrame> frame = binding->frame;
  // The new request is not in the counts yet, so reaching a limit is enough to refuse it. The two
  // limits apply separately: one frame can be refused while its browser still has room, and the
  // other way round.
  if (static_cast<int>(binding->pending.size()) >=
          requests::kMaxPendingPerFrame ||
      pending_counts_[browser_id] >= requests::kMaxPendingPerBrowser) {
    Report(RequestProblemKind::kTooMany, browser_id, frame->GetIdentifier(),
           name, "too many requests pending for the frame or its browser");
    AnswerError(frame, id, requests::kCodeTooMany,
                "too many requests are pending in the host");
    return;
  }
  auto handler = handlers_.find(name);
  if (handler == handlers_.end()) {
    Report(RequestProblemKind::kNoHandler, browser_id, frame->GetIdentifier(),
           name, "no handler registered");
    AnswerError(frame, id, requests::kCodeNoHandler,
                "the host has no handler for this request");
    return;
  }
  const std::string token = args.GetString(0).ToString();
  auto state =
      std::make_shared<ReplyState>(shared_from_this(), poster_, token, id);
  // Recorded before the handler runs, because the handler may answer at once and Finish() drops an
  // answer whose pending entry it cannot find.
  binding->pending[id] = {state, name};
  ++pending_counts_[browser_id];
  Request request;
  request.name = name;
  // Skips the token, the id and the name: for a message of token, id, "save" and 7, the handler
  // sees 7 as its argument 0. The token is not passed on to the handler.
  request.arguments = EventArguments(args.list(), args.first() + 3);
  request.browser = browser;
  request.frame = frame;
  // Held here: the handler may replace itself while it runs.
  const std::shared_ptr<const RequestRouter::Handler> run = handler->second;
  (*run)(request, Reply(std::move(state)));
}

// Ends a pending request at the page's wish. The page gets no reply to a cancel; the host learns
// of it through its OnCancel callback and from Reply::IsLive() turning false.
void RequestRouterCore::Cancel(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefFrame> carrier,
                               const EventArguments& args) {
  if (args.GetSize() != 2 || args.GetType(0) != VTYPE_STRING ||
      args.GetType(1) != VTYPE_STRING) {
    Report(RequestProblemKind::kMalformed, browser->GetIdentifier(),
           carrier->GetIdentifier(), requests::kCancelEvent,
           "a cancel carries a token and an id");
    return;
  }
  Binding* binding = Authenticate(
      browser, carrier, args.GetString(0).ToString(), requests::kCancelEvent);
  if (!binding)
    return;
  auto found = binding->pending.find(args.GetString(1).ToString());
  if (found == binding->pending.end())
    return;  // Answered already: the answer and the cancel crossed.
  // Null when every Reply copy is already gone and the answer given for them is still on its way
  // to the UI thread. Finish() will then report that answer as late.
  std::shared_ptr<ReplyState> state = found->second.state.lock();
  binding->pending.erase(found);
  --pending_counts_[browser->GetIdentifier()];
  if (state)
    EndState(state);
}

// Runs the handler of a one-way event from a bound script. No Reply is made and nothing is counted
// as pending, so a name without a handler is reported to the host and the page hears nothing.
void RequestRouterCore::Emit(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> carrier,
                             const EventArguments& args) {
  if (args.GetSize() < 2 || args.GetType(0) != VTYPE_STRING ||
      args.GetType(1) != VTYPE_STRING) {
    Report(RequestProblemKind::kMalformed, browser->GetIdentifier(),
           carrier->GetIdentifier(), requests::kEmitEvent,
           "an event carries a token and a name");
    return;
  }
  const CefString name = args.GetString(1);
  Binding* binding =
      Authenticate(browser, carrier, args.GetString(0).ToString(), name);
  if (!binding)
    return;
  auto handler = event_handlers_.find(name);
  if (handler == event_handlers_.end()) {
    Report(RequestProblemKind::kUnknownEvent, browser->GetIdentifier(),
           binding->frame_key.second, name, "no handler registered");
    return;
  }
  Request event;
  event.name = name;
  event.arguments = EventArguments(args.list(), args.first() + 2);
  event.browser = browser;
  event.frame = binding->frame;
  const std::shared_ptr<const RequestRouter::EventHandler> run =
      handler->second;
  (*run)(event);
}

// Ends one pending request and sends its answer to the page. It looks everything up again by token
// and id, because an answer from another thread may arrive after the page navigated, closed or
// cancelled; that case is reported as late.
void RequestRouterCore::Finish(const std::string& token,
                               const std::string& id,
                               Answer answer) {
  auto found = bindings_.find(token);
  Binding* binding = found == bindings_.end() ? nullptr : &found->second;
  auto pending = binding ? binding->pending.find(id)
                         : std::map<std::string, Pending>::iterator();
  // The iterator above is a placeholder when there is no binding, so the binding has to be tested
  // first; the iterator is compared only when it belongs to a real map.
  if (!binding || pending == binding->pending.end()) {
    Report(RequestProblemKind::kLateAnswer,
           binding ? binding->frame_key.first : 0,
           binding ? binding->frame_key.second : 0, CefString(),
           "request " + id + " had ended: its answer is dropped");
    return;
  }
  const CefString name = pending->second.name;
  // Removed before anything is sent, so the request frees its place under the limits even when
  // delivery fails, and its id can be used again.
  binding->pending.erase(pending);
  --pending_counts_[binding->frame_key.first];
  CefRefPtr<CefFrame> frame = binding->frame;
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, id);
  if (answer.ok) {
    list->SetString(1, requests::kAnswerOk);
    CefRefPtr<CefListValue> values = answer.values;
    const size_t count = values ? values->GetSize() : 0;
    // The id and the status fill entries 0 and 1, so the host's values start at 2: two values make
    // a list of four. Null values count as none.
    for (size_t i = 0; i < count; ++i)
      list->SetValue(2 + i, values->GetValue(i));
  } else {
    list->SetString(1, requests::kAnswerError);
    list->SetString(2, answer.code);
    list->SetString(3, answer.host_code);
    list->SetString(4, answer.message);
    // Copied, so the host's own list stays as it was. A missing list becomes an empty one, which
    // keeps entry 5 present in every error answer.
    list->SetList(
        5, answer.details ? answer.details->Copy() : CefListValue::Create());
  }
  if (!frame->IsValid()) {
    Report(RequestProblemKind::kDeliveryFailed, binding->frame_key.first,
           binding->frame_key.second, name, "the frame is no longer valid");
    return;
  }
  const std::string error = DeliverEvent(frame, requests::kAnswerEvent, list);
  if (error.empty())
    return;
  // The values have no page form (a binary value, nesting too deep, too
  // long a script): the page learns that much instead of waiting.
  Report(RequestProblemKind::kDeliveryFailed, binding->frame_key.first,
         binding->frame_key.second, name, error);
  // Sent under the same id with text only. If this fails too, Deliver() reports it and stops
  // there, so there is no loop of failing answers.
  AnswerError(frame, id, requests::kCodeBadAnswer, error);
}

// Uses the same six entries as the error branch of Finish(), with an empty host code and empty
// details, for errors that the router raises itself.
void RequestRouterCore::AnswerError(CefRefPtr<CefFrame> frame,
                                    const std::string& id,
                                    const std::string& code,
                                    const std::string& message) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, id);
  list->SetString(1, requests::kAnswerError);
  list->SetString(2, code);
  list->SetString(3, "");
  list->SetString(4, message);
  list->SetList(5, CefListValue::Create());
  Deliver(frame, requests::kAnswerEvent, list, CefString());
}

void RequestRouterCore::Deliver(CefRefPtr<CefFrame> frame,
                                const char* event,
                                CefRefPtr<CefListValue> arguments,
                                const CefString& name) {
  const std::string error = DeliverEvent(frame, event, arguments);
  if (!error.empty()) {
    CefRefPtr<CefBrowser> browser = frame->GetBrowser();
    Report(RequestProblemKind::kDeliveryFailed,
           browser ? browser->GetIdentifier() : 0, frame->GetIdentifier(), name,
           error);
  }
}

// Ends a binding and every request pending on it. An unknown token is ignored, so callers may work
// through a list collected earlier even if a cancel callback has ended some of its tokens
// meanwhile.
void RequestRouterCore::EndBindingOfToken(const std::string& token) {
  auto found = bindings_.find(token);
  if (found == bindings_.end())
    return;
  // Strong references keep the states alive past the erase below. A state whose Reply copies are
  // all gone is left out: there is nobody to tell.
  std::vector<std::shared_ptr<ReplyState>> ended;
  for (auto& entry : found->second.pending) {
    if (std::shared_ptr<ReplyState> state = entry.second.state.lock())
      ended.push_back(std::move(state));
  }
  pending_counts_[found->second.frame_key.first] -=
      static_cast<int>(found->second.pending.size());
  frame_tokens_.erase(found->second.frame_key);
  bindings_.erase(found);
  // After the tables are settled: a cancel callback may call the router.
  for (const std::shared_ptr<ReplyState>& state : ended)
    EndState(state);
}

void RequestRouterCore::EndBinding(const FrameKey& key) {
  auto found = frame_tokens_.find(key);
  if (found != frame_tokens_.end()) {
    // A copy, because EndBindingOfToken() erases the map entry that the token is stored in while
    // it still needs the token's frame.
    const std::string token = found->second;
    EndBindingOfToken(token);
  }
}

// Discards the events waiting for a frame and reports each one, so the host learns that an event
// SendEvent() had accepted never arrived.
void RequestRouterCore::DropHeld(const FrameKey& key, const char* why) {
  auto found = held_.find(key);
  if (found == held_.end())
    return;
  // Taken out of the table, and off the count, before reporting: the problem handler may call
  // SendEvent() for the same frame, which would change the queue being walked.
  std::deque<HeldEvent> dropped = std::move(found->second);
  held_.erase(found);
  held_counts_[key.first] -= static_cast<int>(dropped.size());
  for (const HeldEvent& event : dropped) {
    Report(RequestProblemKind::kHeldEventDropped, key.first, key.second,
           event.name, why);
  }
}

// Delivers the held events in the order they were sent, once the frame is bound. A failure is
// reported and the rest still go out.
void RequestRouterCore::FlushHeld(const FrameKey& key,
                                  CefRefPtr<CefFrame> frame) {
  auto found = held_.find(key);
  if (found == held_.end())
    return;
  std::deque<HeldEvent> events = std::move(found->second);
  held_.erase(found);
  held_counts_[key.first] -= static_cast<int>(events.size());
  for (const HeldEvent& event : events) {
    const std::string error = DeliverEvent(frame, event.name, event.arguments);
    if (!error.empty()) {
      Report(RequestProblemKind::kDeliveryFailed, key.first, key.second,
             event.name, error);
    }
  }
}

// A new document means a new script, so the old one's binding, nonces and held events go. A hello
// that arrived before this call lost its nonce just now, which is why the frame is challenged
// again at the end.
void RequestRouterCore::OnLoadStart(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame) {
  if (!browser || !frame)
    return;
  const FrameKey key(browser->GetIdentifier(), frame->GetIdentifier());
  EndBinding(key);
  DropNonce(key);
  DropHeld(key, "the frame has a new document");
  // Hellos through the frame from before its previous document came from
  // documents that are gone: no proof can come for them now. Those of the
  // previous document stay, as the new one's hello may have come first.
  const int document = ++documents_[key];
  // If the count goes from 2 to 3, hellos recorded at 2 stay, since the new document may have sent
  // them early, while those recorded at 0 or 1 go. On the first load the bound is 0 and nothing is
  // dropped.
  DropHellosThrough(key, document - 1);
  // The new document's hello may have come first: challenge it again.
  if (hello_counts_[key.first] > 0 && frame->IsValid())
    IssueNonce(key.first, frame);
}

void RequestRouterCore::OnFrameDetached(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefFrame> frame) {
  if (!browser || !frame)
    return;
  const int browser_id = browser->GetIdentifier();
  const int64 frame_id = frame->GetIdentifier();
  const FrameKey key(browser_id, frame_id);
  EndBinding(key);
  DropNonce(key);
  DropHeld(key, "the frame is gone");
  documents_.erase(key);
  // What came through the frame can come through it no more.
  std::vector<std::string> tokens;
  // EndBinding() above ended the frame's own binding; this finds those of other frames whose
  // messages came through it. Tokens are collected first because ending a binding erases from the
  // map being walked.
  for (const auto& entry : bindings_) {
    if (entry.second.frame_key.first == browser_id &&
        entry.second.carrier_id == frame_id)
      tokens.push_back(entry.first);
  }
  for (const std::string& token : tokens)
    EndBindingOfToken(token);
  // The largest int puts every recorded document count below the bound, so all hellos through this
  // frame go.
  DropHellosThrough(key, std::numeric_limits<int>::max());
}

void RequestRouterCore::DropHellosThrough(const FrameKey& carrier,
                                          int before_document) {
  for (auto it = hellos_.begin(); it != hellos_.end();) {
    if (it->second.browser_id == carrier.first &&
        it->second.carrier_id == carrier.second &&
        it->second.carrier_document < before_document) {
      --hello_counts_[carrier.first];
      it = hellos_.erase(it);
    } else {
      ++it;
    }
  }
}

// Clears everything kept for one browser. Bindings go first, through EndBindingOfToken(), so the
// host's cancel callbacks run for requests still pending.
void RequestRouterCore::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  if (!browser)
    return;
  const int browser_id = browser->GetIdentifier();
  std::vector<std::string> tokens;
  for (const auto& entry : bindings_) {
    if (entry.second.frame_key.first == browser_id)
      tokens.push_back(entry.first);
  }
  for (const std::string& token : tokens)
    EndBindingOfToken(token);
  for (auto it = nonces_.begin(); it != nonces_.end();) {
    if (it->second.first == browser_id) {
      // Several nonces may name the same frame. The first one erases the frame's whole list, and
      // for the others this finds nothing to erase.
      frame_nonces_.erase(it->second);
      it = nonces_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = documents_.begin(); it != documents_.end();) {
    if (it->first.first == browser_id)
      it = documents_.erase(it);
    else
      ++it;
  }
  for (auto it = hellos_.begin(); it != hellos_.end();) {
    if (it->second.browser_id == browser_id)
      it = hellos_.erase(it);
    else
      ++it;
  }
  std::vector<FrameKey> held;
  for (const auto& entry : held_) {
    if (entry.first.first == browser_id)
      held.push_back(entry.first);
  }
  for (const FrameKey& key : held)
    DropHeld(key, "the browser closed");
  // The counters go last. EndBindingOfToken() and DropHeld() subtract from them through
  // operator[], so erasing earlier would bring an entry back: three pending requests would leave a
  // count of -3.
  hello_counts_.erase(browser_id);
  pending_counts_.erase(browser_id);
  held_counts_.erase(browser_id);
}

// Sends a host event at once when the frame's script is bound, and otherwise holds it until
// Proof() binds the frame. An empty string means sent or held; a held event can still be dropped
// later, which reaches the host only as a reported problem.
std::string RequestRouterCore::SendEvent(CefRefPtr<CefFrame> frame,
                                         const CefString& name,
                                         CefRefPtr<CefListValue> arguments) {
  if (!frame)
    return "no frame";
  if (IsReserved(name.ToString()))
    return "the name is reserved for the request layer";
  CefRefPtr<CefBrowser> browser = frame->GetBrowser();
  if (!browser || !frame->IsValid())
    return "the frame is no longer valid";
  const FrameKey key(browser->GetIdentifier(), frame->GetIdentifier());
  if (frame_tokens_.count(key))
    return DeliverEvent(frame, name, arguments);
  // Checked now, not when it is delivered: the host learns at once.
  CallScript script = BuildCallFunctionScript(name, arguments);
  if (!script.ok())
    return script.error;
  std::deque<HeldEvent>& held = held_[key];
  if (static_cast<int>(held.size()) >= requests::kMaxHeldEventsPerFrame ||
      held_counts_[key.first] >= requests::kMaxHeldEventsPerBrowser) {
    // The lookup above created the queue if there was none. When the browser's limit is what
    // refuses the event, that empty queue is removed again, so held_ keeps no entry without
    // events.
    if (held.empty())
      held_.erase(key);
    Report(RequestProblemKind::kHeldEventDropped, key.first, key.second, name,
           "too many events held for frames whose script has not started");
    return "too many events held for frames whose page script has not "
           "started";
  }
  // Copied, so changes the caller makes to its list after this call do not alter what the page
  // receives. A null list stays null.
  held.push_back({name, arguments ? arguments->Copy() : nullptr});
  ++held_counts_[key.first];
  return std::string();
}

CefRefPtr<CefFrame> RequestRouterCore::BoundFrame(
    const std::string& token) const {
  auto found = bindings_.find(token);
  return found == bindings_.end() ? nullptr : found->second.frame;
}

// Adds up all browsers by walking the bindings, independently of pending_counts_.
size_t RequestRouterCore::PendingCount() const {
  size_t count = 0;
  for (const auto& entry : bindings_)
    count += entry.second.pending.size();
  return count;
}

void RequestRouterCore::Report(RequestProblemKind kind,
                               int browser_id,
                               int64 frame_id,
                               const CefString& name,
                               std::string detail) {
  // A reference of its own keeps the problem handler alive if it replaces itself while running. It
  // is host code and may call the router, so the tables should be consistent wherever Report() is
  // called.
  const std::shared_ptr<const RequestRouter::ProblemHandler> handler =
      problem_handler_;
  if (handler)
    (*handler)({kind, browser_id, frame_id, name, std::move(detail)});
}

const char* RequestProblemName(RequestProblemKind kind) {
  switch (kind) {
    case RequestProblemKind::kMalformed:
      return "malformed";
    case RequestProblemKind::kUnknownToken:
      return "unknown token";
    case RequestProblemKind::kWrongBrowser:
      return "token of another browser";
    case RequestProblemKind::kWrongCarrier:
      return "token through another frame";
    case RequestProblemKind::kRefusedProof:
      return "proof refused";
    case RequestProblemKind::kTooManyHellos:
      return "too many hellos";
    case RequestProblemKind::kTooMany:
      return "too many requests";
    case RequestProblemKind::kDuplicateId:
      return "duplicate request id";
    case RequestProblemKind::kNoHandler:
      return "no handler";
    case RequestProblemKind::kUnknownEvent:
      return "unknown event";
    case RequestProblemKind::kLateAnswer:
      return "late answer";
    case RequestProblemKind::kDeliveryFailed:
      return "delivery failed";
    case RequestProblemKind::kHeldEventDropped:
      return "held event dropped";
  }
  return "request problem";
}

// Reply

Reply::Reply() = default;
Reply::~Reply() = default;
Reply::Reply(const Reply&) = default;
Reply& Reply::operator=(const Reply&) = default;
Reply::Reply(Reply&&) noexcept = default;
Reply& Reply::operator=(Reply&&) noexcept = default;
Reply::Reply(std::shared_ptr<ReplyState> state) : state_(std::move(state)) {}

// Answers with success. Null values are an answer without values, not an error. Returns false for
// an empty Reply, for a second answer, and for a request that has already ended.
bool Reply::Resolve(CefRefPtr<CefListValue> values) {
  if (!state_)
    return false;
  Answer answer;
  answer.values = values;
  return state_->Send(std::move(answer));
}

bool Reply::Reject(const std::string& code,
                   const std::string& message,
                   CefRefPtr<CefListValue> details) {
  if (!state_)
    return false;
  Answer answer;
  answer.ok = false;
  // The page always gets this fixed code for a rejection by a handler, with the host's own code in
  // a separate entry. A host code therefore cannot pass for one of the router's, such as the one
  // for a missing handler.
  answer.code = requests::kCodeFailed;
  answer.host_code = code;
  answer.message = message;
  answer.details = details;
  return state_->Send(std::move(answer));
}

// A snapshot: another thread may answer, or the page go away, right after it returns. It suits
// giving up long work early; whether an answer counted is what Resolve() and Reject() return.
bool Reply::IsLive() const {
  return state_ && state_->live && !state_->answered;
}

// Registers what to run if the request ends unanswered, replacing an earlier callback. After an
// answer the callback is discarded. If the request has already ended, it still runs: at once on
// the UI thread, otherwise as a posted task.
void Reply::OnCancel(std::function<void()> callback) {
  if (!state_ || !callback)
    return;
  {
    // The same lock as in EndState(), so the two cannot miss each other: either the callback is
    // stored before the end and run there, or this sees the end and runs it below, outside the
    // lock.
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->ended) {
      if (!state_->answered)
        state_->on_cancel = std::move(callback);
      return;
    }
  }
  if (CefCurrentlyOn(TID_UI))
    callback();
  else if (state_->poster)
    state_->poster(std::move(callback));
}

// RequestRouter

RequestRouter::RequestRouter() : RequestRouter(&PostToUiThread) {}

// Takes the poster to use for answers given off the UI thread, so a host can supply its own in
// place of PostToUiThread(). An empty poster means such answers are dropped.
RequestRouter::RequestRouter(TaskPoster poster)
    : core_(std::make_shared<RequestRouterCore>(std::move(poster))) {}

// Releases the only lasting reference to the core. Reply copies the host still holds have just a
// weak pointer, so answers given through them from then on go nowhere.
RequestRouter::~RequestRouter() = default;

// The core's tables have no lock. This and each of the router's public methods below check for the
// UI thread; only Reply may be used from other threads.
void RequestRouter::SetHandler(const CefString& name, Handler handler) {
  CEF_REQUIRE_UI_THREAD();
  core_->SetHandler(name, std::move(handler));
}

void RequestRouter::SetEventHandler(const CefString& name,
                                    EventHandler handler) {
  CEF_REQUIRE_UI_THREAD();
  core_->SetEventHandler(name, std::move(handler));
}

void RequestRouter::SetProblemHandler(ProblemHandler handler) {
  CEF_REQUIRE_UI_THREAD();
  core_->SetProblemHandler(std::move(handler));
}

// Returns false for a message that does not decode as a client event, as well as for ordinary
// event names, so the host can pass both on to another receiver such as a ClientEventDispatcher.
bool RequestRouter::OnProcessMessageReceived(
    CefRefPtr<CefBrowser>,
    CefRefPtr<CefFrame> frame,
    CefProcessId,
    CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_UI_THREAD();
  DecodeResult decoded = DecodeClientEvent(message);
  if (decoded.status != DecodeStatus::kDecoded)
    return false;
  return core_->HandleEvent(frame, decoded.event);
}

// The entry for a host that has already decoded the message, which saves decoding it a second
// time. The result means the same: true when the name was reserved and the router dealt with it.
bool RequestRouter::HandleEvent(CefRefPtr<CefFrame> carrier,
                                const ClientEvent& event) {
  CEF_REQUIRE_UI_THREAD();
  return core_->HandleEvent(carrier, event);
}

void RequestRouter::OnLoadStart(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame) {
  CEF_REQUIRE_UI_THREAD();
  core_->OnLoadStart(browser, frame);
}

void RequestRouter::OnFrameDetached(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame) {
  CEF_REQUIRE_UI_THREAD();
  core_->OnFrameDetached(browser, frame);
}

void RequestRouter::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  core_->OnBeforeClose(browser);
}

std::string RequestRouter::SendEvent(CefRefPtr<CefFrame> frame,
                                     const CefString& name,
                                     CefRefPtr<CefListValue> arguments) {
  CEF_REQUIRE_UI_THREAD();
  return core_->SendEvent(frame, name, arguments);
}

CefRefPtr<CefFrame> RequestRouter::BoundFrame(const std::string& token) const {
  CEF_REQUIRE_UI_THREAD();
  return core_->BoundFrame(token);
}

size_t RequestRouter::PendingCount() const {
  CEF_REQUIRE_UI_THREAD();
  return core_->PendingCount();
}

}  // namespace hostkit
