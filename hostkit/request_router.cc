// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/request_router.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/call_function_script.h"
#include "hostkit/handler_table.h"
#include "hostkit/held_events.h"
#include "hostkit/sender_proof.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_helpers.h"
#include "message/requests.h"

namespace hostkit {

namespace {

// Runs the host's handlers for requests and events that page scripts send, once a script has shown
// which frame it runs in, and sends the answers back. HandleEvent parses a reserved event into a
// LayerMessage and passes it on by kind: a hello brings out challenges, a proof binds the script's
// token to a frame, and requests, cancels and events must then pass Authenticate. Requests wait in
// |bound_| until Finish, Cancel or EndTokens takes them out, each lowering the browser's count in
// |browsers_| as well. The load, detach, close and process callbacks end tokens and drop held
// events. The tables have no lock, so everything but the making of an answer belongs on the UI
// thread.
bool IsHex(const std::string& text, size_t digits) {
  if (text.size() != digits)
    return false;
  for (char c : text) {
    // Uppercase digits do not pass: for four digits "00af" is accepted, while "00AF" and the
    // shorter "0af" are refused.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
      return false;
  }
  return true;
}

void PrintProblem(const RequestProblem& problem) {
  // The cast makes the frame id match %lld whatever type int64 is on the platform.
  std::fprintf(stderr, "hostkit requests: %s (browser %d, frame %lld) %s: %s\n",
               RequestProblemName(problem.kind), problem.browser_id,
               static_cast<long long>(problem.frame_id),
               problem.name.ToString().c_str(), problem.detail.c_str());
}

// One of the layer's messages from a page, its form checked.
struct LayerMessage {
  enum class Kind { kHello, kProof, kRequest, kCancel, kEmit };
  Kind kind = Kind::kHello;
  std::string token;
  std::string nonce;         // kProof.
  std::string id;            // kRequest, kCancel.
  CefString name;            // kRequest, kEmit.
  EventArguments arguments;  // kRequest, kEmit: the handler's arguments.
};

// |ok| starts false and is set on the last step of ParseLayerMessage, so a path that returns early
// cannot pass a half-filled message as good.
struct ParsedMessage {
  bool ok = false;
  LayerMessage message;
  const char* malformed = "";  // Why not, when !ok.
};

// Looks at the first |count| arguments and lets more follow, of any type: requests and events
// carry the handler's own arguments after the strings. Kinds with a fixed form compare GetSize
// themselves.
bool LeadingStrings(const EventArguments& args, size_t count) {
  if (args.GetSize() < count)
    return false;
  for (size_t i = 0; i < count; ++i) {
    if (args.GetType(i) != VTYPE_STRING)
      return false;
  }
  return true;
}

// |why| is kept as a pointer, not copied, so pass a string literal or other text that outlives the
// result.
ParsedMessage Malformed(const char* why) {
  ParsedMessage parsed;
  parsed.malformed = why;
  return parsed;
}

// The reader of every message of the layer: names its kind and takes its
// fields out, or says why it is not one.
ParsedMessage ParseLayerMessage(const ClientEvent& event) {
  const std::string name = event.name.ToString();
  const EventArguments& args = event.arguments;
  ParsedMessage parsed;
  LayerMessage& message = parsed.message;
  if (name == requests::kHelloEvent) {
    // A wrong count or type leaves the token empty, and IsHex then refuses it by its length, so
    // one check reports every bad form.
    if (args.GetSize() == 1 && LeadingStrings(args, 1))
      message.token = args.GetString(0).ToString();
    if (!IsHex(message.token, requests::kTokenHexDigits))
      return Malformed("a hello carries one token");
    message.kind = LayerMessage::Kind::kHello;
  } else if (name == requests::kProofEvent) {
    if (args.GetSize() == 2 && LeadingStrings(args, 2)) {
      message.token = args.GetString(0).ToString();
      message.nonce = args.GetString(1).ToString();
    }
    if (!IsHex(message.token, requests::kTokenHexDigits) ||
        !IsHex(message.nonce, requests::kNonceHexDigits))
      return Malformed("a proof carries a token and a nonce");
    message.kind = LayerMessage::Kind::kProof;
  } else if (name == requests::kRequestEvent) {
    // The token is checked here just for being a string. A token of the wrong form is left to
    // Authenticate, and the length of the id to HandleRequest.
    if (!LeadingStrings(args, 3))
      return Malformed("a request carries a token, an id and a name");
    message.kind = LayerMessage::Kind::kRequest;
    message.token = args.GetString(0).ToString();
    message.id = args.GetString(1).ToString();
    message.name = args.GetString(2);
    // The handler's arguments are the same list read from a later entry. With args.first() at 1,
    // the token, id and name are entries 1 to 3 and the handler's arguments begin at entry 4.
    message.arguments = EventArguments(args.list(), args.first() + 3);
  } else if (name == requests::kCancelEvent) {
    // The count must be exact here, unlike for a request: a cancel has nothing to hand on to a
    // handler.
    if (args.GetSize() != 2 || !LeadingStrings(args, 2))
      return Malformed("a cancel carries a token and an id");
    message.kind = LayerMessage::Kind::kCancel;
    message.token = args.GetString(0).ToString();
    message.id = args.GetString(1).ToString();
  } else if (name == requests::kEmitEvent) {
    if (!LeadingStrings(args, 2))
      return Malformed("an event carries a token and a name");
    message.kind = LayerMessage::Kind::kEmit;
    message.token = args.GetString(0).ToString();
    message.name = args.GetString(1);
    // Two strings come before an event's arguments, not three: it has no id, because nothing
    // answers it.
    message.arguments = EventArguments(args.list(), args.first() + 2);
  } else {
    // HandleEvent passes on reserved names alone, so a name that matches no branch is reported as
    // malformed instead of reaching the host as an ordinary event.
    return Malformed("not an event a page sends");
  }
  parsed.ok = true;
  return parsed;
}

// Both pointers must be set. HandleEvent has turned away a missing frame or browser before a
// message gets this far.
Carrier CarrierOf(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) {
  return {browser->GetIdentifier(), frame->GetIdentifier(), frame->IsMain()};
}

// The site of an http(s) URL as Chromium's SiteInfo has it, scheme and
// registrable domain, approximated by the host's last two labels (an IP
// address or a one-label host whole); empty for other URLs, whose process
// the kit does not predict.
std::string SiteOf(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos)
    return std::string();
  const std::string scheme = url.substr(0, colon);
  if (scheme != "http" && scheme != "https")
    return std::string();
  // Skips the three characters of "://". The host then runs to the first slash, question mark or
  // hash, or to the end of the URL when there is none.
  const size_t start = colon + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string host = url.substr(
      start, end == std::string::npos ? std::string::npos : end - start);
  // Whatever stands before the last @ is a user name and password, not part of the host.
  const size_t at = host.rfind('@');
  if (at != std::string::npos)
    host = host.substr(at + 1);
  // A bracketed IPv6 address has colons of its own, so it is taken before the port is cut off:
  // "[::1]:80" gives "[::1]".
  if (!host.empty() && host[0] == '[')
    return scheme + "://" + host.substr(0, host.find(']') + 1);
  host = host.substr(0, host.find(':'));
  if (host.find_first_not_of("0123456789.") == std::string::npos)
    return scheme + "://" + host;
  // For "a.b.example.com" the last dot is at 11 and the one before it at 3, so the text from 4 on,
  // "example.com", is the site. "example.com" and "localhost" have no second dot and stay whole.
  const size_t last = host.rfind('.');
  // A dot at position 0 has nothing before it, and last - 1 would wrap round to npos and search
  // the whole host again.
  const size_t second = last == std::string::npos || last == 0
                            ? std::string::npos
                            : host.rfind('.', last - 1);
  return scheme + "://" +
         (second == std::string::npos ? host : host.substr(second + 1));
}

// Chromium on desktop puts each site in a process of its own: a frame of
// another site than the main frame's never sends through the main frame.
bool MainMayCarry(CefRefPtr<CefFrame> main, CefRefPtr<CefFrame> frame) {
  // The main frame carries its own messages, and with no main frame to compare against nothing is
  // ruled out.
  if (!main || frame->IsMain())
    return true;
  const std::string main_site = SiteOf(main->GetURL().ToString());
  const std::string site = SiteOf(frame->GetURL().ToString());
  return main_site.empty() || site.empty() || main_site == site;
}

}  // namespace

// The router's tables and the work on them. It must be owned by a shared_ptr: each request's
// finish function keeps a weak pointer to it, so a Reply that outlives the router finds nothing to
// call instead of a dead object.
class RequestRouterCore
    : public std::enable_shared_from_this<RequestRouterCore> {
 public:
  RequestRouterCore(RequestRouter::TaskPoster poster,
                    std::function<int64()> now_ms)
      : poster_(std::move(poster)),
        problem_handler_(std::make_shared<const RequestRouter::ProblemHandler>(
            &PrintProblem)),
        proof_(DefaultProofBounds(), nullptr, std::move(now_ms)) {}

  void SetHandler(const CefString& name, RequestRouter::Handler handler) {
    handlers_.Set(name, std::move(handler));
  }
  void SetEventHandler(const CefString& name,
                       RequestRouter::EventHandler handler) {
    event_handlers_.Set(name, std::move(handler));
  }
  // An empty handler turns reports off. A new object is made, not the old one assigned to, because
  // Report may be running the old one at that moment.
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
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser);
  std::string SendEvent(CefRefPtr<CefFrame> frame,
                        const CefString& name,
                        CefRefPtr<CefListValue> arguments);
  CefRefPtr<CefFrame> BoundFrame(const std::string& token) const;
  size_t PendingCount() const;

 private:
  struct Pending {
    // Weak, so that the host's Reply copies alone keep the state alive. A strong pointer here
    // would keep the destructor from running, and a dropped request would never be answered
    // "unanswered".
    std::weak_ptr<ReplyState> state;
    CefString name;
  };
  // A bound page script, by its token: where its answers go, and its
  // requests waiting for them.
  struct Bound {
    // The browser id, then the frame id. Kept beside |frame| because counts and reports need the
    // ids even when the frame is no longer valid.
    FrameKey frame_key;
    CefRefPtr<CefFrame> frame;
    std::map<std::string, Pending> pending;  // By request id.
  };
  // What one browser holds of the router's shares.
  struct BrowserShare {
    // The sum of the |pending| sizes of the browser's bound scripts. Code that adds or erases an
    // entry there must change this by the same amount, or the browser's bound is reached too early
    // or too late.
    int pending = 0;
  };

  void Hello(CefRefPtr<CefBrowser> browser,
             CefRefPtr<CefFrame> carrier,
             const LayerMessage& message);
  void Proof(CefRefPtr<CefBrowser> browser,
             CefRefPtr<CefFrame> carrier,
             const LayerMessage& message);
  void HandleRequest(CefRefPtr<CefBrowser> browser,
                     CefRefPtr<CefFrame> carrier,
                     const LayerMessage& message);
  void Cancel(CefRefPtr<CefBrowser> browser,
              CefRefPtr<CefFrame> carrier,
              const LayerMessage& message);
  void Emit(CefRefPtr<CefBrowser> browser,
            CefRefPtr<CefFrame> carrier,
            const LayerMessage& message);

  // The bound script of |message|'s token when |carrier| may speak for it;
  // reports otherwise.
  Bound* Authenticate(CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> carrier,
                      const LayerMessage& message,
                      const CefString& name);
  // Sends one nonce to the frame it was made for and records it as issued once the delivery has
  // worked.
  void SendChallenge(CefRefPtr<CefFrame> frame, const Challenge& challenge);
  // Ends the scripts of |tokens| and every request pending on them.
  void EndTokens(const std::vector<std::string>& tokens);
  void DropHeld(const FrameKey& key, const char* why);
  void FlushHeld(const FrameKey& key, CefRefPtr<CefFrame> frame);
  // A Reply's answer, on the UI thread.
  void Finish(const std::string& token, const std::string& id, Answer answer);
  void AnswerError(CefRefPtr<CefFrame> frame,
                   const std::string& id,
                   const std::string& code,
                   const std::string& message);
  void Deliver(CefRefPtr<CefFrame> frame,
               const char* event,
               CefRefPtr<CefListValue> arguments,
               const CefString& name);
  void Refused(int browser_id, const CefString& name, const Refusal& refusal);
  void Report(RequestProblemKind kind,
              int browser_id,
              int64 frame_id,
              const CefString& name,
              std::string detail);

  const RequestRouter::TaskPoster poster_;
  HandlerTable<RequestRouter::Handler> handlers_;
  HandlerTable<RequestRouter::EventHandler> event_handlers_;
  std::shared_ptr<const RequestRouter::ProblemHandler> problem_handler_;

  // Decides which tokens are bound and who may carry their messages. |bound_| follows it: the
  // tokens it says have ended must go through EndTokens.
  SenderProof proof_;
  // Scripts of host events for frames with no bound script yet, until FlushHeld runs them or
  // DropHeld reports them.
  HeldEvents held_;
  std::map<std::string, Bound> bound_;  // By token.
  // By browser id. HandleRequest makes an entry on first use and OnBeforeClose erases it.
  std::map<int, BrowserShare> browsers_;
};

// True means the event belonged to the layer, even when it was refused; false leaves it to the
// host as an ordinary event.
bool RequestRouterCore::HandleEvent(CefRefPtr<CefFrame> carrier,
                                    const ClientEvent& event) {
  CefRefPtr<CefBrowser> browser = carrier ? carrier->GetBrowser() : nullptr;
  // Any event a sub-frame carries shows its document is in a process of
  // its own.
  if (browser)
    proof_.Carried(CarrierOf(browser, carrier));
  // Comes after Carried, so that the host's ordinary events also count as a sign of which frame
  // carries its own messages.
  if (!requests::IsReservedName(event.name.ToString().c_str()))
    return false;
  // Checked after the name: an ordinary event without a browser is not the router's to report.
  if (!browser) {
    Report(RequestProblemKind::kMalformed, 0,
           carrier ? carrier->GetIdentifier() : 0, event.name,
           "no frame or browser to come from");
    return true;
  }
  const ParsedMessage parsed = ParseLayerMessage(event);
  if (!parsed.ok) {
    Report(RequestProblemKind::kMalformed, browser->GetIdentifier(),
           carrier->GetIdentifier(), event.name, parsed.malformed);
    return true;
  }
  const LayerMessage& message = parsed.message;
  switch (message.kind) {
    case LayerMessage::Kind::kHello:
      Hello(browser, carrier, message);
      break;
    case LayerMessage::Kind::kProof:
      Proof(browser, carrier, message);
      break;
    case LayerMessage::Kind::kRequest:
      HandleRequest(browser, carrier, message);
      break;
    case LayerMessage::Kind::kCancel:
      Cancel(browser, carrier, message);
      break;
    case LayerMessage::Kind::kEmit:
      Emit(browser, carrier, message);
      break;
  }
  return true;
}

void RequestRouterCore::Hello(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> carrier,
                              const LayerMessage& message) {
  std::vector<int64> frames;
  // A hello names no frame, and the main frame may carry it for others in its process. Each valid
  // frame that could have sent it is therefore listed, the main one included; for a sub-frame
  // carrier the list stays empty.
  if (carrier->IsMain()) {
    std::vector<int64> ids;
    browser->GetFrameIdentifiers(ids);
    for (int64 id : ids) {
      CefRefPtr<CefFrame> frame = browser->GetFrame(id);
      if (frame && frame->IsValid() && MainMayCarry(carrier, frame))
        frames.push_back(id);
    }
  }
  const SenderProof::HelloOutcome outcome =
      proof_.Hello(CarrierOf(browser, carrier), message.token, frames);
  // Reported, and the challenges that are due still go out.
  if (outcome.refusal)
    Refused(browser->GetIdentifier(), requests::kHelloEvent, *outcome.refusal);
  for (const Challenge& challenge : outcome.challenges) {
    // The nonce goes to the frame the challenge names, which need not be the carrier. A script
    // that can send it back has shown that it runs in that frame.
    SendChallenge(challenge.frame.second == carrier->GetIdentifier()
                      ? carrier
                      : browser->GetFrame(challenge.frame.second),
                  challenge);
  }
}

void RequestRouterCore::SendChallenge(CefRefPtr<CefFrame> frame,
                                      const Challenge& challenge) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, challenge.nonce);
  const std::string error =
      DeliverEvent(frame, requests::kChallengeEvent, list);
  if (!error.empty()) {
    Report(RequestProblemKind::kDeliveryFailed, challenge.frame.first,
           challenge.frame.second, requests::kChallengeEvent, error);
    return;
  }
  // Recorded after the delivery worked: a nonce that no page received does not count as issued.
  proof_.Issued(challenge);
}

void RequestRouterCore::Proof(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> carrier,
                              const LayerMessage& message) {
  // A frame of another site than the main frame's carries its own messages,
  // whether or not it has sent any yet.
  const FrameKey* challenged = proof_.ChallengedFrame(message.nonce);
  // The lookup gives null for a nonce that matches no challenge; the proof is then left to be
  // judged below.
  if (challenged && carrier->IsMain()) {
    CefRefPtr<CefFrame> frame = browser->GetFrame(challenged->second);
    if (frame && !MainMayCarry(carrier, frame))
      proof_.Carried(CarrierOf(browser, frame));
  }
  // Must follow the Carried call above, so that a proof the main frame brings for a frame of
  // another site is judged with that knowledge.
  const SenderProof::ProofOutcome outcome =
      proof_.Proof(CarrierOf(browser, carrier), message.token, message.nonce,
                   [&browser](int64 id) {
                     // Lets the proof's bookkeeping ask whether a frame still exists without
                     // holding any frame itself. An id the browser no longer knows counts as gone.
                     CefRefPtr<CefFrame> frame = browser->GetFrame(id);
                     return frame && frame->IsValid();
                   });
  if (outcome.refusal) {
    Refused(browser->GetIdentifier(), requests::kProofEvent, *outcome.refusal);
    return;
  }
  if (!outcome.bound)
    return;  // Its answer to another of the frame's challenges: bound already.
  const FrameKey key = *outcome.bound;
  // A new script in the frame: the one before it is gone.
  EndTokens(outcome.ended_tokens);
  CefRefPtr<CefFrame> frame = browser->GetFrame(key.second);
  // Made after EndTokens, whose cancel callbacks may call the router: they run while the old
  // script's entry is gone and the new one is not yet there.
  Bound& bound = bound_[message.token];
  bound.frame_key = key;
  bound.frame = frame;
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // The nonce tells the script which of its challenges was accepted.
  list->SetString(0, message.nonce);
  Deliver(frame, requests::kBoundEvent, list, requests::kBoundEvent);
  // After the bound event, so the script is told that it is bound before the events held for it
  // are run.
  FlushHeld(key, frame);
}

RequestRouterCore::Bound* RequestRouterCore::Authenticate(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> carrier,
    const LayerMessage& message,
    const CefString& name) {
  // The token alone is not enough: the proof's tables also judge the browser and frame it came
  // through. The pointer returned leads into |bound_| and dies with the token's entry, so do not
  // use it after running host code.
  const SenderProof::Authenticated result =
      proof_.Authenticate(CarrierOf(browser, carrier), message.token);
  if (result.refusal) {
    Refused(browser->GetIdentifier(), name, *result.refusal);
    return nullptr;
  }
  auto found = bound_.find(message.token);
  return found == bound_.end() ? nullptr : &found->second;
}

void RequestRouterCore::HandleRequest(CefRefPtr<CefBrowser> browser,
                                      CefRefPtr<CefFrame> carrier,
                                      const LayerMessage& message) {
  const int browser_id = browser->GetIdentifier();
  const int64 carrier_id = carrier->GetIdentifier();
  const CefString& name = message.name;
  Bound* bound = Authenticate(browser, carrier, message, name);
  if (!bound)
    return;
  const std::string& id = message.id;
  // Counted in UTF-8 bytes, not characters. No answer is sent, as there is no usable id to address
  // it with.
  if (id.empty() || id.size() > requests::kMaxRequestIdBytes) {
    Report(RequestProblemKind::kMalformed, browser_id, carrier_id, name,
           "a request id is 1 to " +
               std::to_string(requests::kMaxRequestIdBytes) + " bytes");
    return;
  }
  // Reported without an answer: an error would carry the same id as the request still pending and
  // could be taken for its answer.
  if (bound->pending.count(id)) {
    Report(RequestProblemKind::kDuplicateId, browser_id, carrier_id, name,
           "the frame has a request with this id pending");
    return;
  }
  // Answers go to the frame the script was bound in, not to the carrier, which may be the main
  // frame sending on its behalf.
  CefRefPtr<CefFrame> frame = bound->frame;
  BrowserShare& share = browsers_[browser_id];
  // Tested before the new request is added, so a frame holds at most kMaxPendingPerFrame and all
  // frames of a browser together at most kMaxPendingPerBrowser. The refused request is answered at
  // once and takes no share.
  if (static_cast<int>(bound->pending.size()) >=
          requests::kMaxPendingPerFrame ||
      share.pending >= requests::kMaxPendingPerBrowser) {
    Report(RequestProblemKind::kTooMany, browser_id, frame->GetIdentifier(),
           name, "too many requests pending for the frame or its browser");
    AnswerError(frame, id, requests::kCodeTooMany,
                "too many requests are pending in the host");
    return;
  }
  // Asked before any state exists, so the page hears "no handler" and not the "unanswered" that a
  // dropped Reply would send.
  if (!handlers_.Has(name)) {
    Report(RequestProblemKind::kNoHandler, browser_id, frame->GetIdentifier(),
           name, "no handler registered");
    AnswerError(frame, id, requests::kCodeNoHandler,
                "the host has no handler for this request");
    return;
  }
  // The finish function holds the token and id by value and looks the request up again later: the
  // entry, its script or the whole router may be gone by the time the answer comes.
  std::weak_ptr<RequestRouterCore> weak = weak_from_this();
  const std::string token = message.token;
  auto state =
      std::make_shared<ReplyState>(poster_, [weak, token, id](Answer answer) {
        if (std::shared_ptr<RequestRouterCore> core = weak.lock())
          core->Finish(token, id, std::move(answer));
      });
  // Entered before the handler runs, because a handler may answer at once and Finish then runs
  // inside this call. Entered afterwards, that answer would count as late and the entry would stay
  // pending.
  bound->pending[id] = {state, name};
  ++share.pending;
  Request request;
  request.name = name;
  request.arguments = message.arguments;
  request.browser = browser;
  request.frame = frame;
  std::string error;
  // The local state is moved into the Reply, which leaves the handler as its one owner. A handler
  // that returns or throws without keeping a copy thus sends "unanswered". |bound| and |share| are
  // not used from here on, since the handler may have changed the tables.
  if (handlers_.Run(name, &error, request,
                    ReplyState::MakeReply(std::move(state))) ==
      HandlerRun::kThrew) {
    Report(RequestProblemKind::kHandlerFailed, browser_id,
           frame->GetIdentifier(), name, error);
  }
}

void RequestRouterCore::Cancel(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefFrame> carrier,
                               const LayerMessage& message) {
  Bound* bound =
      Authenticate(browser, carrier, message, requests::kCancelEvent);
  if (!bound)
    return;
  auto found = bound->pending.find(message.id);
  if (found == bound->pending.end())
    return;  // Answered already: the answer and the cancel crossed.
  // Null when the last Reply has just gone on another thread; its posted "unanswered" then finds
  // no entry and is reported as late.
  std::shared_ptr<ReplyState> state = found->second.state.lock();
  // The entry and its count go before End, so a cancel callback sees the request as over and an
  // answer sent from then on is dropped in Finish.
  bound->pending.erase(found);
  --browsers_[browser->GetIdentifier()].pending;
  if (state)
    state->End();
}

void RequestRouterCore::Emit(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> carrier,
                             const LayerMessage& message) {
  const CefString& name = message.name;
  Bound* bound = Authenticate(browser, carrier, message, name);
  if (!bound)
    return;
  Request event;
  event.name = name;
  event.arguments = message.arguments;
  event.browser = browser;
  // A copy of the pointer, which the reports below use: the handler may end this script, and
  // |bound| with it.
  event.frame = bound->frame;
  std::string error;
  // Nothing goes back to the page in any of the cases, as an event has no id to answer. The host
  // learns of the failures through its problem handler.
  switch (event_handlers_.Run(name, &error, event)) {
    case HandlerRun::kRan:
      break;
    case HandlerRun::kNoHandler:
      Report(RequestProblemKind::kUnknownEvent, browser->GetIdentifier(),
             event.frame->GetIdentifier(), name, "no handler registered");
      break;
    case HandlerRun::kThrew:
      Report(RequestProblemKind::kHandlerFailed, browser->GetIdentifier(),
             event.frame->GetIdentifier(), name, error);
      break;
  }
}

void RequestRouterCore::Finish(const std::string& token,
                               const std::string& id,
                               Answer answer) {
  auto found = bound_.find(token);
  Bound* bound = found == bound_.end() ? nullptr : &found->second;
  // The empty iterator is a placeholder: the test below looks at |bound| first and does not
  // compare the iterator when there is none.
  auto pending = bound ? bound->pending.find(id)
                       : std::map<std::string, Pending>::iterator();
  if (!bound || pending == bound->pending.end()) {
    // Reached when a cancel, a new document or a closed browser overtook the answer. With the
    // script gone too, its browser and frame are unknown and reported as 0.
    Report(RequestProblemKind::kLateAnswer, bound ? bound->frame_key.first : 0,
           bound ? bound->frame_key.second : 0, CefString(),
           "request " + id + " had ended: its answer is dropped");
    return;
  }
  // Copied before the erase, which destroys the entry it sits in; the reports below still need it.
  const CefString name = pending->second.name;
  // The request is over whether or not the delivery below works, so its share is given back first
  // and nothing can stay pending on a broken frame.
  bound->pending.erase(pending);
  --browsers_[bound->frame_key.first].pending;
  CefRefPtr<CefFrame> frame = bound->frame;
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, id);
  if (answer.ok) {
    list->SetString(1, requests::kAnswerOk);
    CefRefPtr<CefListValue> values = answer.values;
    const size_t count = values ? values->GetSize() : 0;
    // Values follow the id and status as entries of their own: an answer of 7 and 8 becomes id,
    // kAnswerOk, 7, 8. No values leaves just the first two.
    for (size_t i = 0; i < count; ++i)
      list->SetValue(2 + i, values->GetValue(i));
  } else {
    list->SetString(1, requests::kAnswerError);
    list->SetString(2, answer.code);
    list->SetString(3, answer.host_code);
    list->SetString(4, answer.message);
    // Details stay one nested list, always entry 5. Copied because SetList may take over a list
    // that has no owner, and the host may still be using its own.
    list->SetList(
        5, answer.details ? answer.details->Copy() : CefListValue::Create());
  }
  // With no document left to tell, the failure goes to the host alone and no error answer is
  // tried.
  if (!frame->IsValid()) {
    Report(RequestProblemKind::kDeliveryFailed, bound->frame_key.first,
           bound->frame_key.second, name, "the frame is no longer valid");
    return;
  }
  const std::string error = DeliverEvent(frame, requests::kAnswerEvent, list);
  if (error.empty())
    return;
  // The values have no page form (a binary value, nesting too deep, too
  // long a script): the page learns that much instead of waiting.
  Report(RequestProblemKind::kDeliveryFailed, bound->frame_key.first,
         bound->frame_key.second, name, error);
  // Sent under the same id. It cannot repeat itself: AnswerError's values are strings and an empty
  // list, and a failure there is just reported.
  AnswerError(frame, id, requests::kCodeBadAnswer, error);
}

// Builds the same six entries as an error in Finish, for refusals the router makes itself. The
// caller sees to the tables, as none are touched here.
void RequestRouterCore::AnswerError(CefRefPtr<CefFrame> frame,
                                    const std::string& id,
                                    const std::string& code,
                                    const std::string& message) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, id);
  list->SetString(1, requests::kAnswerError);
  list->SetString(2, code);
  // The host code stays empty, as the error comes from the router and not from the host's Reject.
  list->SetString(3, "");
  list->SetString(4, message);
  list->SetList(5, CefListValue::Create());
  Deliver(frame, requests::kAnswerEvent, list, CefString());
}

// For messages with no fallback: a failure is reported and the caller goes on. Finish and
// SendChallenge call DeliverEvent directly because their next step depends on the result.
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

void RequestRouterCore::EndTokens(const std::vector<std::string>& tokens) {
  // Strong pointers, so the states outlive the entries erased below and can still be ended.
  std::vector<std::shared_ptr<ReplyState>> ended;
  for (const std::string& token : tokens) {
    auto found = bound_.find(token);
    // A token that was never entered, or is already gone, is passed over, so ending one twice does
    // no harm to the counts.
    if (found == bound_.end())
      continue;
    for (auto& entry : found->second.pending) {
      if (std::shared_ptr<ReplyState> state = entry.second.state.lock())
        ended.push_back(std::move(state));
    }
    // Lowered by the table's size, not by the number of states found. With three pending, one of
    // them already dropped by the host, two are ended but the count falls by three.
    browsers_[found->second.frame_key.first].pending -=
        static_cast<int>(found->second.pending.size());
    bound_.erase(found);
  }
  // After the tables are settled: a cancel callback may call the router.
  for (const std::shared_ptr<ReplyState>& state : ended)
    state->End();
}

// Takes the frame's events out of |held_| and reports each one, so the host hears of every event
// it was told had been accepted.
void RequestRouterCore::DropHeld(const FrameKey& key, const char* why) {
  for (const HeldEvent& event : held_.Take(key)) {
    Report(RequestProblemKind::kHeldEventDropped, key.first, key.second,
           event.name, why);
  }
}

void RequestRouterCore::FlushHeld(const FrameKey& key,
                                  CefRefPtr<CefFrame> frame) {
  for (const HeldEvent& event : held_.Take(key)) {
    // Built when the host sent it: delivered as it was checked.
    if (!frame || !frame->IsValid()) {
      // The frame can go between the proof and this point; the remaining events are still gone
      // through, so each is reported.
      Report(RequestProblemKind::kDeliveryFailed, key.first, key.second,
             event.name, "the frame is no longer valid");
      continue;
    }
    frame->ExecuteJavaScript(event.script, frame->GetURL(), 0);
  }
}

void RequestRouterCore::OnLoadStart(CefRefPtr<CefBrowser> browser,
                                    CefRefPtr<CefFrame> frame) {
  if (!browser || !frame)
    return;
  const FrameKey key(browser->GetIdentifier(), frame->GetIdentifier());
  // Asked first, because it knows which tokens the frame's former document had; the steps after it
  // clean up what hung on them.
  const SenderProof::EndOutcome outcome =
      proof_.OnLoadStart(key, frame->IsValid());
  EndTokens(outcome.ended_tokens);
  // Events held for the old document must not reach the next one, which would otherwise get them
  // when its script is bound.
  DropHeld(key, "the frame has a new document");
  for (const Challenge& challenge : outcome.challenges)
    SendChallenge(frame, challenge);
}

void RequestRouterCore::OnFrameDetached(CefRefPtr<CefBrowser> browser,
                                        CefRefPtr<CefFrame> frame) {
  if (!browser || !frame)
    return;
  const FrameKey key(browser->GetIdentifier(), frame->GetIdentifier());
  // The requests of the frame's script end here and their cancel callbacks run before its held
  // events are reported.
  EndTokens(proof_.OnFrameDetached(key).ended_tokens);
  DropHeld(key, "the frame is gone");
}

void RequestRouterCore::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  if (!browser)
    return;
  const int browser_id = browser->GetIdentifier();
  EndTokens(proof_.OnBeforeClose(browser_id).ended_tokens);
  // Held events are stored by frame, so those of all the browser's frames are taken in one go.
  for (const HeldEvent& event : held_.TakeBrowser(browser_id)) {
    Report(RequestProblemKind::kHeldEventDropped, event.frame.first,
           event.frame.second, event.name, "the browser closed");
  }
  // Last, because EndTokens lowers the count through browsers_[...], which would make the entry
  // anew with a negative count.
  browsers_.erase(browser_id);
}

void RequestRouterCore::OnRenderProcessTerminated(
    CefRefPtr<CefBrowser> browser) {
  if (!browser)
    return;
  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  if (!main)
    return;
  // Held events are dropped for the main frame alone. Which tokens end with its process is left to
  // the proof's bookkeeping.
  const FrameKey key(browser->GetIdentifier(), main->GetIdentifier());
  EndTokens(proof_.OnMainProcessGone(key.first, key.second).ended_tokens);
  DropHeld(key, "the frame's render process is gone");
}

std::string RequestRouterCore::SendEvent(CefRefPtr<CefFrame> frame,
                                         const CefString& name,
                                         CefRefPtr<CefListValue> arguments) {
  if (!frame)
    return "no frame";
  // A host event under a reserved name could be taken by the page script for one of the layer's
  // own messages.
  if (requests::IsReservedName(name.ToString().c_str()))
    return "the name is reserved for the request layer";
  CefRefPtr<CefBrowser> browser = frame->GetBrowser();
  if (!browser || !frame->IsValid())
    return "the frame is no longer valid";
  const FrameKey key(browser->GetIdentifier(), frame->GetIdentifier());
  // A bound script gets the event at once. Otherwise the finished script text is kept until the
  // proof arrives, so later changes to |arguments| do not show in it.
  if (proof_.IsBound(key))
    return DeliverEvent(frame, name, arguments);
  // Checked now, not when it is delivered: the host learns at once.
  CallScript script = BuildCallFunctionScript(name, arguments);
  if (!script.ok())
    return script.error;
  // The event is refused when there is no room, and the host hears of it twice: through the
  // problem handler and in the returned text.
  if (!held_.Hold({key, name, script.script})) {
    Report(RequestProblemKind::kHeldEventDropped, key.first, key.second, name,
           "too many events held for frames whose script has not started");
    return "too many events held for frames whose page script has not "
           "started";
  }
  // Empty text means accepted, not delivered: a held event can still be dropped by a new document,
  // a detach or a close, and is then reported.
  return std::string();
}

// Null for a token that is not bound, whether it never was or its script has ended.
CefRefPtr<CefFrame> RequestRouterCore::BoundFrame(
    const std::string& token) const {
  auto found = bound_.find(token);
  return found == bound_.end() ? nullptr : found->second.frame;
}

// Counted from the scripts' tables, not from |browsers_|. A request answered from another thread
// still counts until Finish has run on the UI thread.
size_t RequestRouterCore::PendingCount() const {
  size_t count = 0;
  for (const auto& entry : bound_)
    count += entry.second.pending.size();
  return count;
}

// Passes on the frame id the refusal names, which may differ from that of the carrier.
void RequestRouterCore::Refused(int browser_id,
                                const CefString& name,
                                const Refusal& refusal) {
  Report(refusal.kind, browser_id, refusal.frame_id, name, refusal.detail);
}

void RequestRouterCore::Report(RequestProblemKind kind,
                               int browser_id,
                               int64 frame_id,
                               const CefString& name,
                               std::string detail) {
  // Held here, as a handler is: it may replace itself.
  const std::shared_ptr<const RequestRouter::ProblemHandler> handler =
      problem_handler_;
  if (!handler)
    return;
  // A failing reporter must not take the host down with it.
  std::string ignored;
  // The caught text is thrown away: reporting it would call the same failing handler again.
  RunCatching(
      [&] {
        (*handler)({kind, browser_id, frame_id, name, std::move(detail)});
      },
      &ignored);
}

// RequestRouter

RequestRouter::RequestRouter() : RequestRouter(&PostToUiThread) {}

// Leaves the clock unset, for hosts that have no need to supply their own time.
RequestRouter::RequestRouter(TaskPoster poster)
    : RequestRouter(std::move(poster), nullptr) {}

RequestRouter::RequestRouter(TaskPoster poster, std::function<int64()> now_ms)
    : core_(std::make_shared<RequestRouterCore>(std::move(poster),
                                                std::move(now_ms))) {}

// Lets go of the core. Replies still held by the host reach it weakly, so answers that come later
// are dropped without a report.
RequestRouter::~RequestRouter() = default;

void RequestRouter::SetHandler(const CefString& name, Handler handler) {
  // The core's tables have no lock, so this thread rule is what protects them. The macro is a
  // DCHECK and says nothing in builds where those are off.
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

bool RequestRouter::OnProcessMessageReceived(
    CefRefPtr<CefBrowser>,
    CefRefPtr<CefFrame> frame,
    CefProcessId,
    CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_UI_THREAD();
  DecodeResult decoded = DecodeClientEvent(message);
  // A message that does not decode is left to the caller, as is an event whose name is not
  // reserved; the client can go on to its other handlers on false.
  if (decoded.status != DecodeStatus::kDecoded)
    return false;
  return core_->HandleEvent(frame, decoded.event);
}

// For hosts that decode the message themselves, so that it need not be decoded twice. Pass on
// ordinary events too, as they also show which frames carry their own messages.
bool RequestRouter::HandleEvent(CefRefPtr<CefFrame> carrier,
                                const ClientEvent& event) {
  CEF_REQUIRE_UI_THREAD();
  return core_->HandleEvent(carrier, event);
}

// Must be passed on for sub-frames as well as the main frame. Without it a former document's
// requests stay pending and its held events wait for the wrong document.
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

// The one call that erases the browser's entry of pending counts; a browser closed without it
// leaves that entry behind.
void RequestRouter::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  core_->OnBeforeClose(browser);
}

// The status is not looked at: a crash, a kill and an ordinary exit all leave the page just as
// unable to receive an answer.
void RequestRouter::OnRenderProcessTerminated(
    CefRefPtr<CefBrowser> browser,
    CefRequestHandler::TerminationStatus) {
  CEF_REQUIRE_UI_THREAD();
  core_->OnRenderProcessTerminated(browser);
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
