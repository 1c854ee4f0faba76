// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/request_router.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "message/requests.h"
#include "tests/hostkit/fake_browser.h"
#include "tests/hostkit/script_engine.h"
#include "tests/hostkit/test_values.h"

namespace hostkit {
namespace {

using hostkit_test::Binary;
using hostkit_test::FakeBrowser;
using hostkit_test::FakeFrame;
using hostkit_test::Int;
using hostkit_test::ListOf;
using hostkit_test::String;
using hostkit_test::ValueList;

std::u16string U16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// A page script's token: 32 hex digits, different for each |n|.
std::string Token(int n) {
  std::string digits = std::to_string(n);
  return std::string(requests::kTokenHexDigits - digits.size(), 'a') + digits;
}

// The call of a delivered script, as JSON: {"method":...,"args":[...]}.
std::string Call(const std::string& method, const std::string& args) {
  return "{\"method\":\"" + method + "\",\"args\":" + args + "}";
}

class RequestRouterTest : public ::testing::Test {
 protected:
  RequestRouterTest()
      : router_(
            [this](std::function<void()> task) {
              std::lock_guard<std::mutex> lock(tasks_mutex_);
              tasks_.push_back(std::move(task));
              return true;
            },
            [this] { return now_ms_; }),
        browser_(new FakeBrowser(1)),
        other_browser_(new FakeBrowser(2)) {
    main_ = browser_->AddFrame(10);
    same_site_ = browser_->AddFrame(11);
    cross_site_ = browser_->AddFrame(12);
    other_main_ = other_browser_->AddFrame(20);
    router_.SetProblemHandler([this](const RequestProblem& problem) {
      problems_.push_back(problem.kind);
    });
    // A page's uCef that records the call texts it is given.
    EXPECT_TRUE(engine_.Run(
        std::string("var got = []; var uCef = {callFunction: (t) => "
                    "got.push(JSON.stringify(JSON.parse(t)))};")));
  }

  // Runs the tasks posted to the UI thread so far.
  void RunTasks() {
    std::vector<std::function<void()>> tasks;
    {
      std::lock_guard<std::mutex> lock(tasks_mutex_);
      tasks.swap(tasks_);
    }
    for (auto& task : tasks)
      task();
  }

  bool Send(CefRefPtr<FakeFrame> carrier,
            const std::string& event,
            const ValueList& args) {
    CefRefPtr<CefBrowser> browser = carrier->GetBrowser();
    return router_.OnProcessMessageReceived(
        browser, carrier.get(), PID_RENDERER,
        hostkit_test::ClientEventMessage(U16(event), args));
  }

  // The calls delivered into |frame| since the last look.
  std::vector<std::string> Delivered(CefRefPtr<FakeFrame> frame) {
    size_t& seen = seen_[frame.get()];
    std::vector<std::string> calls;
    for (; seen < frame->scripts.size(); ++seen) {
      std::u16string result, error;
      EXPECT_TRUE(engine_.Run(std::u16string(u"got = [];") +
                                  frame->scripts[seen].ToString16() +
                                  u";got.join('\\n')",
                              &result, &error))
          << hostkit_test::Printable(error);
      calls.push_back(CefString(result).ToString());
    }
    return calls;
  }

  // The nonce of the last challenge delivered into |frame|; empty if none.
  std::string LastChallenge(CefRefPtr<FakeFrame> frame) {
    std::string nonce;
    static const std::regex kChallenge(std::string("\"") +
                                       requests::kChallengeEvent +
                                       "\",\"args\":\\[\"([0-9a-f]{32})\"\\]");
    for (const std::string& call : Delivered(frame)) {
      std::smatch match;
      if (std::regex_search(call, match, kChallenge))
        nonce = match[1];
    }
    return nonce;
  }

  // What an honest page script in |frame| does: hello, answer the challenge
  // it sees, and check that it was bound first of all that follows. Returns
  // what was delivered after the bound event; |used_nonce| gets the nonce.
  std::vector<std::string> Bind(CefRefPtr<FakeFrame> frame,
                                CefRefPtr<FakeFrame> carrier,
                                const std::string& token,
                                std::string* used_nonce = nullptr) {
    // The layer says hello again after a while until a challenge comes: a
    // frame challenged a moment ago is not challenged again at once.
    std::string nonce;
    for (int i = 0; i < 2 && nonce.empty(); ++i) {
      if (i > 0)
        now_ms_ += requests::kHelloRetryMs;
      EXPECT_TRUE(Send(carrier, requests::kHelloEvent, {String(U16(token))}));
      nonce = LastChallenge(frame);
    }
    EXPECT_FALSE(nonce.empty());
    Send(carrier, requests::kProofEvent,
         {String(U16(token)), String(U16(nonce))});
    std::vector<std::string> delivered = Delivered(frame);
    EXPECT_FALSE(delivered.empty());
    if (!delivered.empty()) {
      EXPECT_EQ(delivered[0],
                Call(requests::kBoundEvent, "[\"" + nonce + "\"]"));
      delivered.erase(delivered.begin());
    }
    EXPECT_EQ(router_.BoundFrame(token).get(), frame.get());
    if (used_nonce)
      *used_nonce = nonce;
    return delivered;
  }

  bool Request(CefRefPtr<FakeFrame> carrier,
               const std::string& token,
               const std::string& id,
               const std::string& name,
               ValueList args = {}) {
    ValueList entries = {String(U16(token)), String(U16(id)),
                         String(U16(name))};
    entries.insert(entries.end(), args.begin(), args.end());
    return Send(carrier, requests::kRequestEvent, entries);
  }

  static std::string Answer(const std::string& id, const std::string& rest) {
    return Call(requests::kAnswerEvent, "[\"" + id + "\"," + rest + "]");
  }

  // Handles "keep": keeps the Reply and the request's frame.
  void KeepReplies() {
    router_.SetHandler("keep",
                       [this](const hostkit::Request& request, Reply reply) {
                         kept_.push_back(reply);
                         kept_frames_.push_back(request.frame);
                       });
  }

  int64 now_ms_ = 1000000;
  std::mutex tasks_mutex_;
  std::vector<std::function<void()>> tasks_;
  RequestRouter router_;
  CefRefPtr<FakeBrowser> browser_;
  CefRefPtr<FakeBrowser> other_browser_;
  CefRefPtr<FakeFrame> main_, same_site_, cross_site_, other_main_;
  std::vector<RequestProblemKind> problems_;
  std::vector<Reply> kept_;
  std::vector<CefRefPtr<CefFrame>> kept_frames_;
  hostkit_test::ScriptEngine engine_;
  std::map<FakeFrame*, size_t> seen_;
};

TEST_F(RequestRouterTest, OtherEventsAreLeftToTheHost) {
  EXPECT_FALSE(Send(main_, "chat", {String(u"hi")}));
  EXPECT_FALSE(router_.OnProcessMessageReceived(
      browser_.get(), main_.get(), PID_RENDERER,
      hostkit_test::Message("SomethingElse", {})));
  EXPECT_TRUE(problems_.empty());
}

// The main frame, a same-site sub-frame whose messages come through the main
// frame, and a cross-site sub-frame that carries its own: each asks, the
// handler sees the frame that asked, and the answer goes into that frame
// alone.
TEST_F(RequestRouterTest, EachFrameAsksAndGetsItsOwnAnswer) {
  struct Case {
    const char* label;
    CefRefPtr<FakeFrame> frame;
    CefRefPtr<FakeFrame> carrier;
  };
  const std::vector<Case> cases = {
      {"main frame", main_, main_},
      {"same-site sub-frame", same_site_, main_},
      {"cross-site sub-frame", cross_site_, cross_site_},
  };
  router_.SetHandler(
      "whoami", [](const hostkit::Request& request, Reply reply) {
        CefRefPtr<CefListValue> values = CefListValue::Create();
        values->SetInt(0, static_cast<int>(request.frame->GetIdentifier()));
        values->SetString(1, request.arguments.GetString(0));
        EXPECT_TRUE(reply.Resolve(values));
      });
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bind(c.frame, c.carrier, Token(++n));
    for (auto frame : {main_, same_site_, cross_site_})
      Delivered(frame);
    EXPECT_TRUE(
        Request(c.carrier, Token(n), "p.1", "whoami", {String(u"été")}));
    const std::string id = std::to_string(c.frame->GetIdentifier());
    for (auto frame : {main_, same_site_, cross_site_}) {
      std::vector<std::string> expected;
      if (frame == c.frame)
        expected = {Answer("p.1", "\"ok\"," + id + ",\"été\"")};
      EXPECT_EQ(Delivered(frame), expected) << frame->GetIdentifier();
    }
  }
  EXPECT_TRUE(problems_.empty());
  EXPECT_EQ(router_.PendingCount(), 0u);
}

TEST_F(RequestRouterTest, EachChallengeGoesIntoOneFrameWithItsOwnNonce) {
  Send(main_, requests::kHelloEvent, {String(U16(Token(1)))});
  const std::string a = LastChallenge(main_);
  const std::string b = LastChallenge(same_site_);
  const std::string c = LastChallenge(cross_site_);
  EXPECT_FALSE(a.empty());
  EXPECT_FALSE(b.empty());
  EXPECT_FALSE(c.empty());
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_NE(a, c);
  // Through a sub-frame only that frame can have sent it.
  now_ms_ += requests::kRechallengeIntervalMs;
  Send(cross_site_, requests::kHelloEvent, {String(U16(Token(2)))});
  EXPECT_FALSE(LastChallenge(cross_site_).empty());
  EXPECT_TRUE(Delivered(main_).empty());
  EXPECT_TRUE(Delivered(same_site_).empty());
}

// What a hostile frame tries, one line of the threat model each: every try
// is refused and reported, nothing reaches a handler or another frame.
TEST_F(RequestRouterTest, AHostileFrameCannotActAsAnother) {
  struct Case {
    const char* label;
    // Sets up and makes the try; returns the problem it must cause.
    std::function<RequestProblemKind()> attempt;
  };
  const std::string victim = Token(1);
  const std::string hostile = Token(2);
  std::string victim_nonce;
  const std::vector<Case> cases = {
      {"guessed token",
       [&] {
         Request(main_, Token(99), "x.1", "keep");
         return RequestProblemKind::kUnknownToken;
       }},
      {"guessed nonce",
       [&] {
         Send(main_, requests::kHelloEvent, {String(U16(hostile))});
         Send(main_, requests::kProofEvent,
              {String(U16(hostile)),
               String(U16(std::string(requests::kNonceHexDigits, '0')))});
         return RequestProblemKind::kRefusedProof;
       }},
      {"the victim's nonce replayed after it was used",
       [&] {
         Send(main_, requests::kHelloEvent, {String(U16(hostile))});
         Send(main_, requests::kProofEvent,
              {String(U16(hostile)), String(U16(victim_nonce))});
         return RequestProblemKind::kRefusedProof;
       }},
      {"another frame's nonce through its own carrier",
       [&] {
         Send(cross_site_, requests::kHelloEvent, {String(U16(hostile))});
         Send(main_, requests::kHelloEvent, {String(U16(Token(4)))});
         const std::string nonce = LastChallenge(main_);
         Send(cross_site_, requests::kProofEvent,
              {String(U16(hostile)), String(U16(nonce))});
         return RequestProblemKind::kRefusedProof;
       }},
      {"a hello for a challenge into the victim's bound frame",
       [&] {
         // None goes into a bound frame: its new document gets one at
         // OnLoadStart.
         Send(main_, requests::kHelloEvent, {String(U16(Token(5)))});
         EXPECT_TRUE(LastChallenge(same_site_).empty());
         Send(main_, requests::kProofEvent,
              {String(U16(hostile)), String(U16(victim_nonce))});
         return RequestProblemKind::kRefusedProof;
       }},
      {"a proof with a token announced through another frame",
       [&] {
         Send(main_, requests::kHelloEvent, {String(U16(hostile))});
         Send(cross_site_, requests::kHelloEvent, {String(U16(Token(6)))});
         const std::string nonce = LastChallenge(cross_site_);
         Send(cross_site_, requests::kProofEvent,
              {String(U16(hostile)), String(U16(nonce))});
         return RequestProblemKind::kRefusedProof;
       }},
      {"the victim's token through another carrier",
       [&] {
         Request(cross_site_, victim, "x.2", "keep");
         return RequestProblemKind::kWrongCarrier;
       }},
      {"the victim's token from another browser",
       [&] {
         Request(other_main_, victim, "x.3", "keep");
         return RequestProblemKind::kWrongBrowser;
       }},
      {"an event with a guessed token",
       [&] {
         Send(main_, requests::kEmitEvent,
              {String(U16(Token(98))), String(u"seen")});
         return RequestProblemKind::kUnknownToken;
       }},
      {"a cancel of the victim's request with a guessed token",
       [&] {
         Send(main_, requests::kCancelEvent,
              {String(U16(Token(97))), String(u"v.1")});
         return RequestProblemKind::kUnknownToken;
       }},
  };
  KeepReplies();
  int seen_events = 0;
  router_.SetEventHandler("seen",
                          [&](const hostkit::Request&) { ++seen_events; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    router_.OnBeforeClose(browser_.get());
    router_.OnBeforeClose(other_browser_.get());
    kept_.clear();
    kept_frames_.clear();
    Bind(same_site_, main_, victim, &victim_nonce);
    ASSERT_TRUE(Request(main_, victim, "v.1", "keep"));
    ASSERT_EQ(kept_.size(), 1u);
    for (auto frame : {main_, same_site_, cross_site_, other_main_})
      Delivered(frame);
    problems_.clear();
    now_ms_ += requests::kRechallengeIntervalMs;

    const RequestProblemKind expected = c.attempt();

    ASSERT_FALSE(problems_.empty());
    EXPECT_EQ(problems_.back(), expected);
    EXPECT_EQ(kept_.size(), 1u) << "a handler ran for the hostile frame";
    EXPECT_EQ(seen_events, 0);
    EXPECT_TRUE(kept_[0].IsLive()) << "the victim's request was ended";
    EXPECT_EQ(router_.BoundFrame(victim).get(), same_site_.get());
    EXPECT_EQ(router_.BoundFrame(hostile), nullptr);
    for (auto frame : {main_, same_site_, cross_site_, other_main_}) {
      for (const std::string& call : Delivered(frame))
        EXPECT_EQ(call.find(requests::kAnswerEvent), std::string::npos) << call;
    }
  }
}

TEST_F(RequestRouterTest, AHostileFrameBindsOnlyItself) {
  // It answers its own challenge honestly: it is bound to its own frame, and
  // its requests name that frame, not the main frame that carried them.
  KeepReplies();
  Bind(same_site_, main_, Token(1));
  Bind(main_, main_, Token(2));
  ASSERT_TRUE(Request(main_, Token(1), "a.1", "keep"));
  ASSERT_TRUE(Request(main_, Token(2), "b.1", "keep"));
  ASSERT_EQ(kept_frames_.size(), 2u);
  EXPECT_EQ(kept_frames_[0]->GetIdentifier(), same_site_->GetIdentifier());
  EXPECT_EQ(kept_frames_[1]->GetIdentifier(), main_->GetIdentifier());
  // A bound script's token cannot be bound again elsewhere.
  Send(main_, requests::kHelloEvent, {String(U16(Token(1)))});
  EXPECT_TRUE(LastChallenge(main_).empty());
}

// A frame whose layer is bound floods hellos it never proves, through the
// main frame or through itself: the flood is reported, and an honest frame
// of the same carrier still binds on its page script's next hello.
TEST_F(RequestRouterTest, AnHonestFrameBindsWhateverItsSiblingsSend) {
  struct Case {
    const char* label;
    CefRefPtr<FakeFrame> hostile_carrier;
    CefRefPtr<FakeFrame> honest;
    CefRefPtr<FakeFrame> honest_carrier;
  };
  const std::vector<Case> cases = {
      {"through the main frame", main_, same_site_, main_},
      {"through a cross-site frame", cross_site_, same_site_, main_},
      {"a same-site sibling through the main frame", main_, main_, main_},
  };
  int n = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    router_.OnBeforeClose(browser_.get());
    problems_.clear();
    for (int i = 0; i < 70; ++i) {
      Send(c.hostile_carrier, requests::kHelloEvent, {String(U16(Token(++n)))});
    }
    EXPECT_NE(std::count(problems_.begin(), problems_.end(),
                         RequestProblemKind::kTooManyHellos),
              0);
    Bind(c.honest, c.honest_carrier, Token(1));
    // Another browser has its own share.
    problems_.clear();
    Send(other_main_, requests::kHelloEvent, {String(U16(Token(2)))});
    EXPECT_FALSE(LastChallenge(other_main_).empty());
    EXPECT_TRUE(problems_.empty());
    router_.OnBeforeClose(other_browser_.get());
    // Hellos expire by time: the flood's are gone after their lifetime.
    now_ms_ += requests::kHelloLifetimeMs;
    problems_.clear();
    for (int i = 0; i < requests::kMaxPendingHellosPerCarrier; ++i) {
      Send(c.hostile_carrier, requests::kHelloEvent, {String(U16(Token(++n)))});
    }
    EXPECT_TRUE(problems_.empty());
  }
}

// Hellos whose documents went away unproven leave with them too: those
// through a frame are dropped at its second new document after them (the
// first may be the race of its new document's hello), before their time.
TEST_F(RequestRouterTest, StaleHellosAreDroppedWithTheirCarriersDocuments) {
  for (int i = 0; i < requests::kMaxPendingHellosPerCarrier; ++i)
    Send(main_, requests::kHelloEvent, {String(U16(Token(100 + i)))});
  router_.OnLoadStart(browser_.get(), main_.get());
  Send(main_, requests::kHelloEvent, {String(U16(Token(1)))});
  EXPECT_EQ(problems_, std::vector<RequestProblemKind>{
                           RequestProblemKind::kTooManyHellos});
  // A hello from before the navigation can still be proven.
  Send(main_, requests::kProofEvent,
       {String(U16(Token(100))), String(U16(LastChallenge(main_)))});
  EXPECT_EQ(router_.BoundFrame(Token(100)).get(), main_.get());
  router_.OnLoadStart(browser_.get(), main_.get());
  problems_.clear();
  for (int i = 0; i < requests::kMaxPendingHellosPerCarrier; ++i)
    Send(main_, requests::kHelloEvent, {String(U16(Token(200 + i)))});
  EXPECT_TRUE(problems_.empty());
}

// One token's hellos: each frame is challenged at most once per interval
// whatever the count, none goes into a bound frame, and past the token's
// bound its hellos are refused and reported.
TEST_F(RequestRouterTest, HellosOfOneTokenAreBounded) {
  Bind(main_, main_, Token(1));
  for (auto frame : {main_, same_site_, cross_site_})
    Delivered(frame);
  problems_.clear();
  size_t challenges = 0;
  for (int i = 0; i < 500; ++i) {
    if (i % 10 == 0)
      now_ms_ += requests::kRechallengeIntervalMs;
    Send(main_, requests::kHelloEvent, {String(U16(Token(2)))});
  }
  for (auto frame : {main_, same_site_, cross_site_}) {
    const size_t delivered = Delivered(frame).size();
    if (frame == main_)
      EXPECT_EQ(delivered, 0u) << "a challenge into a bound frame";
    challenges += delivered;
  }
  EXPECT_LE(challenges, 2u * requests::kMaxHellosPerToken);
  EXPECT_NE(std::count(problems_.begin(), problems_.end(),
                       RequestProblemKind::kTooManyHellos),
            0);
}

// Frames whose scripts start together: the first hello challenges every
// frame, each unbound script answers every challenge it sees, and all of
// them bind without a refused proof.
TEST_F(RequestRouterTest, HellosThatCrossBindEveryFrame) {
  const std::vector<std::pair<CefRefPtr<FakeFrame>, std::string>> pages = {
      {main_, Token(1)}, {same_site_, Token(2)}};
  std::map<FakeFrame*, std::vector<std::string>> seen;
  for (const auto& page : pages)
    Send(main_, requests::kHelloEvent, {String(U16(page.second))});
  static const std::regex kNonce("\"([0-9a-f]{32})\"");
  for (const auto& page : pages) {
    for (const std::string& call : Delivered(page.first)) {
      std::smatch match;
      ASSERT_TRUE(std::regex_search(call, match, kNonce));
      seen[page.first.get()].push_back(match[1]);
    }
    EXPECT_EQ(seen[page.first.get()].size(), 1u);
  }
  for (const auto& page : pages) {
    for (const std::string& nonce : seen[page.first.get()]) {
      Send(main_, requests::kProofEvent,
           {String(U16(page.second)), String(U16(nonce))});
    }
  }
  EXPECT_TRUE(problems_.empty());
  for (const auto& page : pages)
    EXPECT_EQ(router_.BoundFrame(page.second).get(), page.first.get());
}

// A frame of another site than the main frame's is in a process of its own,
// and so is a sub-frame that has sent through itself: a nonce it got while
// the main frame could still carry it is refused through the main frame,
// and no later hello through the main frame challenges it.
TEST_F(RequestRouterTest, AProofThroughACarrierThatCannotCarryTheFrame) {
  struct Case {
    const char* label;
    CefRefPtr<FakeFrame> frame;
    // Makes |frame| one the main frame cannot carry.
    std::function<void()> move_out;
  };
  const std::vector<Case> cases = {
      {"a cross-site frame that said hello through itself", cross_site_,
       [&] {
         Send(cross_site_, requests::kHelloEvent, {String(U16(Token(3)))});
       }},
      {"a sub-frame whose new document is of another site", same_site_,
       [&] {
         same_site_->url = CefString("https://widgets.example/frame.html");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    router_.OnBeforeClose(browser_.get());
    now_ms_ += requests::kRechallengeIntervalMs;
    Send(main_, requests::kHelloEvent, {String(U16(Token(2)))});
    const std::string nonce = LastChallenge(c.frame);
    ASSERT_FALSE(nonce.empty());
    c.move_out();
    problems_.clear();
    Send(main_, requests::kProofEvent,
         {String(U16(Token(2))), String(U16(nonce))});
    EXPECT_EQ(problems_, std::vector<RequestProblemKind>{
                             RequestProblemKind::kRefusedProof});
    EXPECT_EQ(router_.BoundFrame(Token(2)), nullptr);
    now_ms_ += requests::kRechallengeIntervalMs;
    Delivered(c.frame);
    Send(main_, requests::kHelloEvent, {String(U16(Token(4)))});
    EXPECT_TRUE(LastChallenge(c.frame).empty());
    // Its own messages come through itself, and bind it there.
    Bind(c.frame, c.frame, Token(5));
  }
  // A sub-domain is the same site: it may share the main frame's process.
  same_site_->url = CefString("https://sub.page.test/");
  router_.OnLoadStart(browser_.get(), same_site_.get());
  now_ms_ += requests::kRechallengeIntervalMs;
  Send(main_, requests::kHelloEvent, {String(U16(Token(6)))});
  EXPECT_FALSE(LastChallenge(same_site_).empty());
}

// The main frame's process died: the requests of every frame it carried end
// and their Replies answer nothing; a cross-site frame's, in its own
// process, stay. And when the main frame navigates, the old document's
// sub-frames are detached: their requests end with them.
TEST_F(RequestRouterTest, RequestsEndWithTheMainFramesProcessAndSubFrames) {
  KeepReplies();
  Bind(main_, main_, Token(1));
  Bind(same_site_, main_, Token(2));
  Bind(cross_site_, cross_site_, Token(3));
  ASSERT_TRUE(Request(main_, Token(1), "a.1", "keep"));
  ASSERT_TRUE(Request(main_, Token(2), "b.1", "keep"));
  ASSERT_TRUE(Request(cross_site_, Token(3), "c.1", "keep"));
  ASSERT_EQ(kept_.size(), 3u);
  router_.OnRenderProcessTerminated(browser_.get(), TS_PROCESS_CRASHED);
  EXPECT_FALSE(kept_[0].Resolve());
  EXPECT_FALSE(kept_[1].Resolve());
  EXPECT_EQ(router_.BoundFrame(Token(1)), nullptr);
  EXPECT_EQ(router_.BoundFrame(Token(2)), nullptr);
  EXPECT_EQ(router_.PendingCount(), 1u);
  EXPECT_TRUE(kept_[2].IsLive());

  // The main frame navigates: its own requests end at OnLoadStart, its old
  // document's sub-frames' when they are detached.
  Bind(main_, main_, Token(4));
  Bind(same_site_, main_, Token(5));
  ASSERT_TRUE(Request(main_, Token(4), "d.1", "keep"));
  ASSERT_TRUE(Request(main_, Token(5), "e.1", "keep"));
  router_.OnLoadStart(browser_.get(), main_.get());
  EXPECT_FALSE(kept_[3].IsLive());
  EXPECT_TRUE(kept_[4].IsLive());
  router_.OnFrameDetached(browser_.get(), same_site_.get());
  router_.OnFrameDetached(browser_.get(), cross_site_.get());
  EXPECT_FALSE(kept_[2].Resolve());
  EXPECT_FALSE(kept_[4].Resolve());
  EXPECT_EQ(router_.PendingCount(), 0u);
}

TEST_F(RequestRouterTest, MalformedLayerEventsAreReported) {
  const std::vector<std::pair<std::string, ValueList>> cases = {
      {requests::kHelloEvent, {}},
      {requests::kHelloEvent, {String(u"short")}},
      {requests::kHelloEvent, {Int(5)}},
      {requests::kProofEvent, {String(U16(Token(1)))}},
      {requests::kRequestEvent, {String(U16(Token(1))), String(u"id")}},
      {requests::kCancelEvent, {String(U16(Token(1)))}},
      {requests::kEmitEvent, {String(U16(Token(1)))}},
      {requests::kAnswerEvent, {}},
  };
  for (const auto& c : cases) {
    problems_.clear();
    EXPECT_TRUE(Send(main_, c.first, c.second)) << c.first;
    EXPECT_EQ(problems_,
              std::vector<RequestProblemKind>{RequestProblemKind::kMalformed})
        << c.first << " with " << c.second.size() << " arguments";
  }
}

TEST_F(RequestRouterTest, AnswersCarryValuesAndTypedErrors) {
  struct Case {
    const char* label;
    std::function<void(Reply&)> answer;
    std::string delivered;  // After the id.
  };
  const std::vector<Case> cases = {
      {"values",
       [](Reply& r) {
         r.Resolve(ListOf({Int(1), String(u"a")}));
       },
       "\"ok\",1,\"a\""},
      {"no values", [](Reply& r) { r.Resolve(); }, "\"ok\""},
      {"rejected",
       [](Reply& r) { r.Reject("E_QUOTA", "over quota", ListOf({Int(7)})); },
       "\"error\",\"failed\",\"E_QUOTA\",\"over quota\",[7]"},
      {"a value with no page form",
       [](Reply& r) { r.Resolve(ListOf({Binary("\x01")})); },
       "\"error\",\"bad-answer\",\"\","},
      {"dropped unanswered", [](Reply&) {}, "\"error\",\"unanswered\",\"\","},
  };
  Bind(same_site_, main_, Token(1));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    router_.SetHandler(
        "ask", [&c](const hostkit::Request&, Reply reply) { c.answer(reply); });
    const std::string id = "q." + std::to_string(++n);
    Request(main_, Token(1), id, "ask");
    const std::vector<std::string> delivered = Delivered(same_site_);
    ASSERT_EQ(delivered.size(), 1u);
    const std::string expected = Answer(id, c.delivered);
    if (c.delivered.back() == ',') {
      // The message after it is the kit's reason, in words.
      const std::string start = expected.substr(0, expected.size() - 2);
      EXPECT_EQ(delivered[0].substr(0, start.size()), start);
    } else {
      EXPECT_EQ(delivered[0], expected);
    }
  }
  EXPECT_EQ(router_.PendingCount(), 0u);
}

TEST_F(RequestRouterTest, ARequestWithoutAHandlerIsAnsweredAtOnce) {
  Bind(main_, main_, Token(1));
  Request(main_, Token(1), "n.1", "nobody");
  ASSERT_EQ(Delivered(main_).size(), 1u);
  Request(main_, Token(1), "n.2", "nobody");
  const std::vector<std::string> delivered = Delivered(main_);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_NE(delivered[0].find("\"n.2\",\"error\",\"no-handler\""),
            std::string::npos)
      << delivered[0];
  EXPECT_EQ(router_.PendingCount(), 0u);
}

// A handler that throws, in a host built with exceptions, is caught and
// reported; its request, unanswered, rejects in the page.
TEST_F(RequestRouterTest, AHandlerThatThrowsIsReportedAndItsRequestRejects) {
  router_.SetHandler("throws", [](const hostkit::Request&, Reply) {
    throw std::runtime_error("handler broke");
  });
  router_.SetEventHandler("throws", [](const hostkit::Request&) {
    throw std::runtime_error("event handler broke");
  });
  Bind(main_, main_, Token(1));
  problems_.clear();
  EXPECT_TRUE(Request(main_, Token(1), "h.1", "throws"));
  RunTasks();
  const std::vector<std::string> delivered = Delivered(main_);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_NE(delivered[0].find("\"h.1\",\"error\",\"unanswered\""),
            std::string::npos)
      << delivered[0];
  EXPECT_EQ(router_.PendingCount(), 0u);
  EXPECT_TRUE(Send(main_, requests::kEmitEvent,
                   {String(U16(Token(1))), String(u"throws")}));
  EXPECT_EQ(problems_, std::vector<RequestProblemKind>(
                           2, RequestProblemKind::kHandlerFailed));
  // Nor does a problem handler that throws escape into CEF's callback.
  int reports = 0;
  router_.SetProblemHandler([&reports](const RequestProblem&) {
    ++reports;
    throw std::runtime_error("reporter broke");
  });
  EXPECT_TRUE(Request(main_, Token(99), "h.2", "throws"));
  EXPECT_TRUE(Request(main_, Token(1), "h.3", "throws"));
  EXPECT_EQ(reports, 2);
}

TEST_F(RequestRouterTest, AReplyAnswersOnceFromAnyThread) {
  KeepReplies();
  Bind(cross_site_, cross_site_, Token(1));
  Request(cross_site_, Token(1), "t.1", "keep", {Int(3)});
  ASSERT_EQ(kept_.size(), 1u);
  Reply reply = kept_[0];
  kept_.clear();
  EXPECT_TRUE(reply.IsLive());
  bool first = false, second = true;
  std::thread([&] {
    first = reply.Resolve(ListOf({Int(4)}));
    second = reply.Reject("late", "again");
  }).join();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(reply.IsLive());
  // Posted: nothing reaches the page until the UI thread runs it.
  EXPECT_TRUE(Delivered(cross_site_).empty());
  RunTasks();
  EXPECT_EQ(Delivered(cross_site_),
            std::vector<std::string>{Answer("t.1", "\"ok\",4")});
  // Its last copy going unanswered says nothing more.
  reply = Reply();
  RunTasks();
  EXPECT_TRUE(Delivered(cross_site_).empty());
  EXPECT_TRUE(problems_.empty());
}

TEST_F(RequestRouterTest, AReplyDroppedOnAnotherThreadRejectsThePage) {
  KeepReplies();
  Bind(main_, main_, Token(1));
  Request(main_, Token(1), "d.1", "keep");
  std::vector<Reply> moved;
  moved.swap(kept_);
  std::thread([&moved] { moved.clear(); }).join();
  EXPECT_TRUE(Delivered(main_).empty());
  RunTasks();
  const std::vector<std::string> delivered = Delivered(main_);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_NE(delivered[0].find("\"d.1\",\"error\",\"unanswered\""),
            std::string::npos);
}

// Every way a request ends without an answer: the handler learns it, the
// late answer is dropped and reported, and nothing reaches the frame.
TEST_F(RequestRouterTest, APendingRequestEndsWithItsFrameOrPage) {
  struct Case {
    const char* label;
    std::function<void()> end;
  };
  const std::vector<Case> cases = {
      {"the page cancels",
       [&] {
         Send(main_, requests::kCancelEvent,
              {String(U16(Token(1))), String(u"c.1")});
       }},
      {"the frame's new document",
       [&] { router_.OnLoadStart(browser_.get(), same_site_.get()); }},
      {"the frame is detached",
       [&] {
         browser_->RemoveFrame(same_site_->GetIdentifier());
         router_.OnFrameDetached(browser_.get(), same_site_.get());
       }},
      {"the carrier is detached",
       [&] { router_.OnFrameDetached(browser_.get(), main_.get()); }},
      {"the browser closes", [&] { router_.OnBeforeClose(browser_.get()); }},
  };
  KeepReplies();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    router_.OnBeforeClose(browser_.get());
    if (!browser_->GetFrame(same_site_->GetIdentifier())) {
      same_site_ = browser_->AddFrame(same_site_->GetIdentifier() + 100);
    }
    kept_.clear();
    Bind(same_site_, main_, Token(1));
    Request(main_, Token(1), "c.1", "keep");
    Request(main_, Token(1), "c.2", "keep");
    ASSERT_EQ(kept_.size(), 2u);
    int cancelled = 0;
    kept_[0].OnCancel([&cancelled] { ++cancelled; });
    // An answer under way from another thread when the request ends.
    std::thread([this] { kept_[1].Resolve(); }).join();
    problems_.clear();

    c.end();

    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(kept_[0].IsLive());
    EXPECT_FALSE(kept_[0].Resolve());
    int late_cancel = 0;
    kept_[0].OnCancel([&late_cancel] { ++late_cancel; });
    EXPECT_EQ(late_cancel, 1);
    problems_.clear();
    RunTasks();
    if (std::string(c.label) == "the page cancels") {
      // Only c.1 was cancelled: c.2's answer goes through.
      EXPECT_EQ(Delivered(same_site_),
                std::vector<std::string>{Answer("c.2", "\"ok\"")});
      EXPECT_TRUE(problems_.empty());
    } else {
      EXPECT_TRUE(Delivered(same_site_).empty());
      EXPECT_EQ(problems_, std::vector<RequestProblemKind>{
                               RequestProblemKind::kLateAnswer});
      EXPECT_EQ(router_.PendingCount(), 0u);
    }
    kept_.clear();
    RunTasks();
    EXPECT_TRUE(Delivered(same_site_).empty()) << "a dropped reply answered";
  }
}

TEST_F(RequestRouterTest, ANewDocumentNeedsANewProof) {
  KeepReplies();
  Bind(same_site_, main_, Token(1));
  router_.OnLoadStart(browser_.get(), same_site_.get());
  problems_.clear();
  Request(main_, Token(1), "o.1", "keep");
  EXPECT_EQ(problems_,
            std::vector<RequestProblemKind>{RequestProblemKind::kUnknownToken});
  EXPECT_TRUE(kept_.empty());
  // The new document's script binds as the first did.
  Bind(same_site_, main_, Token(2));
  EXPECT_TRUE(Request(main_, Token(2), "n.1", "keep"));
  EXPECT_EQ(kept_.size(), 1u);
}

TEST_F(RequestRouterTest, ANewDocumentWhoseHelloCameFirstIsChallengedAgain) {
  // Its hello and the challenge crossed the navigation: the challenge that
  // went before OnLoadStart is void, and a fresh one follows it.
  Send(main_, requests::kHelloEvent, {String(U16(Token(1)))});
  const std::string stale = LastChallenge(same_site_);
  router_.OnLoadStart(browser_.get(), same_site_.get());
  const std::string fresh = LastChallenge(same_site_);
  ASSERT_FALSE(fresh.empty());
  EXPECT_NE(stale, fresh);
  Send(main_, requests::kProofEvent,
       {String(U16(Token(1))), String(U16(stale))});
  EXPECT_EQ(router_.BoundFrame(Token(1)), nullptr);
  // The refused proof left the token's hello pending: the fresh challenge
  // proves it.
  Send(main_, requests::kProofEvent,
       {String(U16(Token(1))), String(U16(fresh))});
  EXPECT_EQ(router_.BoundFrame(Token(1)).get(), same_site_.get());
}

TEST_F(RequestRouterTest, PendingRequestsAreBoundedPerFrameAndPerBrowser) {
  KeepReplies();
  std::vector<CefRefPtr<FakeFrame>> frames = {main_, same_site_};
  for (int64 id = 13; id < 16; ++id)
    frames.push_back(browser_->AddFrame(id));
  for (size_t i = 0; i < frames.size(); ++i)
    Bind(frames[i], main_, Token(static_cast<int>(i + 1)));
  for (auto& frame : frames)
    Delivered(frame);
  // One frame: its share, then "too-many".
  for (int i = 0; i < requests::kMaxPendingPerFrame; ++i)
    Request(main_, Token(1), "f." + std::to_string(i), "keep");
  EXPECT_TRUE(problems_.empty());
  EXPECT_TRUE(Delivered(frames[0]).empty());
  Request(main_, Token(1), "f.over", "keep");
  ASSERT_EQ(problems_.size(), 1u);
  EXPECT_EQ(problems_[0], RequestProblemKind::kTooMany);
  std::vector<std::string> delivered = Delivered(frames[0]);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_NE(delivered[0].find("\"f.over\",\"error\",\"too-many\""),
            std::string::npos);
  // The browser: the other frames fill the rest of its share.
  problems_.clear();
  int sent = requests::kMaxPendingPerFrame;
  for (size_t f = 1; sent < requests::kMaxPendingPerBrowser; ++f) {
    for (int i = 0; i < requests::kMaxPendingPerFrame &&
                    sent < requests::kMaxPendingPerBrowser;
         ++i, ++sent)
      Request(main_, Token(static_cast<int>(f + 1)), "b." + std::to_string(i),
              "keep");
  }
  EXPECT_TRUE(problems_.empty());
  Request(main_, Token(5), "b.over", "keep");
  EXPECT_EQ(problems_,
            std::vector<RequestProblemKind>{RequestProblemKind::kTooMany});
  EXPECT_EQ(router_.PendingCount(),
            static_cast<size_t>(requests::kMaxPendingPerBrowser));
  // Another browser is not held back by this one.
  problems_.clear();
  Bind(other_main_, other_main_, Token(50));
  Request(other_main_, Token(50), "o.1", "keep");
  EXPECT_TRUE(problems_.empty());
  // Answering frees the share.
  kept_[0].Resolve();
  problems_.clear();
  Request(main_, Token(1), "f.again", "keep");
  EXPECT_TRUE(problems_.empty());
}

TEST_F(RequestRouterTest, ADuplicateIdIsRefused) {
  KeepReplies();
  Bind(main_, main_, Token(1));
  Request(main_, Token(1), "same", "keep");
  Request(main_, Token(1), "same", "keep");
  EXPECT_EQ(kept_.size(), 1u);
  EXPECT_EQ(problems_,
            std::vector<RequestProblemKind>{RequestProblemKind::kDuplicateId});
  const std::string too_long(requests::kMaxRequestIdBytes + 1, 'i');
  problems_.clear();
  Request(main_, Token(1), too_long, "keep");
  EXPECT_EQ(problems_,
            std::vector<RequestProblemKind>{RequestProblemKind::kMalformed});
}

TEST_F(RequestRouterTest, EventsArriveWithTheirFrame) {
  std::vector<int64> senders;
  std::vector<int> values;
  router_.SetEventHandler("moved", [&](const hostkit::Request& event) {
    senders.push_back(event.frame->GetIdentifier());
    values.push_back(event.arguments.GetInt(0));
  });
  Bind(same_site_, main_, Token(1));
  Bind(cross_site_, cross_site_, Token(2));
  Send(main_, requests::kEmitEvent,
       {String(U16(Token(1))), String(u"moved"), Int(1)});
  Send(cross_site_, requests::kEmitEvent,
       {String(U16(Token(2))), String(u"moved"), Int(2)});
  Send(main_, requests::kEmitEvent,
       {String(U16(Token(1))), String(u"unheard"), Int(3)});
  EXPECT_EQ(senders, (std::vector<int64>{11, 12}));
  EXPECT_EQ(values, (std::vector<int>{1, 2}));
  EXPECT_EQ(problems_,
            std::vector<RequestProblemKind>{RequestProblemKind::kUnknownEvent});
}

TEST_F(RequestRouterTest, EarlyEventsWaitForThePageScript) {
  EXPECT_EQ(router_.SendEvent(same_site_.get(), "news", ListOf({Int(1)})), "");
  EXPECT_EQ(router_.SendEvent(same_site_.get(), "bare", nullptr), "");
  EXPECT_TRUE(Delivered(same_site_).empty());
  // Held until the binding, then in order, after the bound event.
  EXPECT_EQ(
      Bind(same_site_, main_, Token(1)),
      (std::vector<std::string>{Call("news", "[1]"), Call("bare", "[]")}));
  // Held as it was sent: the host may change or reuse its list after.
  CefRefPtr<CefListValue> reused = ListOf({Int(5)});
  EXPECT_EQ(router_.SendEvent(cross_site_.get(), "later", reused), "");
  reused->SetInt(0, 6);
  EXPECT_EQ(Bind(cross_site_, cross_site_, Token(2)),
            (std::vector<std::string>{Call("later", "[5]")}));
  // Once bound, at once.
  EXPECT_EQ(router_.SendEvent(same_site_.get(), "news", ListOf({Int(3)})), "");
  EXPECT_EQ(Delivered(same_site_),
            (std::vector<std::string>{Call("news", "[3]")}));
  // The layer's own names are not the host's to send.
  EXPECT_NE(
      router_.SendEvent(same_site_.get(), requests::kAnswerEvent, ListOf({})),
      "");
}

TEST_F(RequestRouterTest, HeldEventsAreBoundedAndDroppedOnNavigation) {
  for (int i = 0; i < requests::kMaxHeldEventsPerFrame; ++i)
    EXPECT_EQ(router_.SendEvent(main_.get(), "e", ListOf({Int(i)})), "");
  EXPECT_NE(router_.SendEvent(main_.get(), "e", ListOf({})), "");
  EXPECT_EQ(problems_, std::vector<RequestProblemKind>{
                           RequestProblemKind::kHeldEventDropped});
  problems_.clear();
  router_.OnLoadStart(browser_.get(), main_.get());
  EXPECT_EQ(problems_.size(),
            static_cast<size_t>(requests::kMaxHeldEventsPerFrame));
  EXPECT_TRUE(Bind(main_, main_, Token(1)).empty());
  // Per browser: the frames together.
  std::vector<CefRefPtr<FakeFrame>> frames;
  for (int64 id = 30; id < 36; ++id)
    frames.push_back(browser_->AddFrame(id));
  int held = 0;
  problems_.clear();
  for (auto& frame : frames) {
    for (int i = 0; i < requests::kMaxHeldEventsPerFrame; ++i) {
      if (router_.SendEvent(frame.get(), "e", ListOf({})).empty())
        ++held;
    }
  }
  EXPECT_EQ(held, requests::kMaxHeldEventsPerBrowser);
  // An event that no page could take is refused at once, not held.
  EXPECT_NE(router_.SendEvent(other_main_.get(), "e", ListOf({Binary("x")})),
            "");
}

}  // namespace
}  // namespace hostkit
