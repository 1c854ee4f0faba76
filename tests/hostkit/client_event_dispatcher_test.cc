// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/client_event_dispatcher.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/hostkit/recording_frame.h"
#include "tests/hostkit/test_values.h"

namespace hostkit {
namespace {

using hostkit_test::ClientEventMessage;
using hostkit_test::Int;
using hostkit_test::Message;
using hostkit_test::String;

// The dispatcher under test reports to |problems_|, and the handlers made by Recorder() write to
// |calls_|, so a test can check both who ran and what was reported. Both sides also compare the
// frame they get with |frame_|, so tests that use them must dispatch with that frame.
class ClientEventDispatcherTest : public testing::Test {
 protected:
  ClientEventDispatcherTest() : frame_(new hostkit_test::RecordingFrame()) {
    dispatcher_.SetProblemHandler(
        [this](CefRefPtr<CefFrame> frame, const DispatchProblem& problem) {
          EXPECT_EQ(frame.get(), frame_.get());
          problems_.push_back(problem);
        });
  }

  // Records each call of the handler as "<handler>:<event>:<first arg>".
  ClientEventDispatcher::Handler Recorder(const std::string& handler_name) {
    // |handler_name| is captured by value: the caller's string is usually a temporary that is gone
    // when the handler runs.
    return [this, handler_name](CefRefPtr<CefFrame> frame,
                                const ClientEvent& event) {
      EXPECT_EQ(frame.get(), frame_.get());
      std::string first;
      // Without arguments |first| stays empty, and the record ends in a colon, as in "ping:ping:".
      if (event.arguments->GetSize() > 0)
        first = event.arguments->GetString(0).ToString();
      calls_.push_back(handler_name + ":" + event.name.ToString() + ":" +
                       first);
    };
  }

  CefRefPtr<hostkit_test::RecordingFrame> frame_;
  ClientEventDispatcher dispatcher_;
  // In call order, so comparing the whole vector also checks the sequence.
  std::vector<std::string> calls_;
  std::vector<DispatchProblem> problems_;
};

TEST_F(ClientEventDispatcherTest, HandsEachEventToTheHandlerForItsName) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("chat"));
  dispatcher_.SetHandler(CefString("ping"), Recorder("ping"));

  EXPECT_EQ(dispatcher_.Dispatch(frame_,
                                 ClientEventMessage(u"chat", {String(u"hi")})),
            DispatchOutcome::kHandled);
  // The same dispatch through the signature of CefClient, where the outcome shrinks to a bool:
  // true for a handled event.
  EXPECT_TRUE(dispatcher_.OnProcessMessageReceived(
      nullptr, frame_, PID_RENDERER, ClientEventMessage(u"ping", {})));
  EXPECT_EQ(
      dispatcher_.Dispatch(frame_, ClientEventMessage(u"chat", {String(u"2")})),
      DispatchOutcome::kHandled);

  EXPECT_EQ(calls_, (std::vector<std::string>{"chat:chat:hi",
                                              "ping:ping:", "chat:chat:2"}));
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ClientEventDispatcherTest, ReportsWhatNoHandlerTakes) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("chat"));

  struct Case {
    const char* label;
    // Dispatched twice below, once through each entry point.
    CefRefPtr<CefProcessMessage> message;
    DispatchOutcome outcome;
    // Empty for the malformed message, although its first entry is a readable "chat": a name is
    // reported only for an event that decoded.
    std::u16string reported_name;
  };
  // Names match exactly, so neither the capital C nor the trailing space finds the handler for
  // "chat".
  const Case cases[] = {
      {"unknown name", ClientEventMessage(u"Chat", {}),
       DispatchOutcome::kUnknownEvent, u"Chat"},
      {"name with a space", ClientEventMessage(u"chat ", {}),
       DispatchOutcome::kUnknownEvent, u"chat "},
      {"malformed", Message("TriggerClientEvent", {String(u"chat"), Int(3)}),
       DispatchOutcome::kMalformed, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Drops what the previous case left, including anything reported by its last call, so that the
    // size of 1 counts this Dispatch alone.
    problems_.clear();
    EXPECT_EQ(dispatcher_.Dispatch(frame_, c.message), c.outcome);
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_EQ(problems_[0].outcome, c.outcome);
    EXPECT_EQ(problems_[0].event_name.ToString16(), c.reported_name);
    EXPECT_FALSE(problems_[0].detail.empty());
    // False tells the caller that the message was not handled, even though it carried the client
    // event's name.
    EXPECT_FALSE(dispatcher_.OnProcessMessageReceived(nullptr, frame_,
                                                      PID_RENDERER, c.message));
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ClientEventDispatcherTest, OtherMessagesAreLeftAloneSilently) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("chat"));
  // The entries would make a valid "chat" event with no arguments, so it is the message name that
  // keeps the handler from running.
  CefRefPtr<CefProcessMessage> other =
      Message("SomethingElse", {String(u"chat"), Int(0)});
  EXPECT_EQ(dispatcher_.Dispatch(frame_, other),
            DispatchOutcome::kNotClientEvent);
  EXPECT_FALSE(dispatcher_.OnProcessMessageReceived(nullptr, frame_,
                                                    PID_RENDERER, other));
  EXPECT_TRUE(calls_.empty());
  // Unlike an unknown event, a message of another name is no problem to report: it may belong to
  // some other part of the client.
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ClientEventDispatcherTest, HandlersCanBeReplacedAndRemoved) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("first"));
  // A name has one handler, so the second call replaces the first and does not add to it.
  dispatcher_.SetHandler(CefString("chat"), Recorder("second"));
  dispatcher_.Dispatch(frame_, ClientEventMessage(u"chat", {}));
  // A null handler removes the entry, and the name becomes unknown again.
  dispatcher_.SetHandler(CefString("chat"), nullptr);
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"chat", {})),
            DispatchOutcome::kUnknownEvent);
  // A single record shows that "first" never ran and that the event after the removal reached
  // nobody.
  EXPECT_EQ(calls_, (std::vector<std::string>{"second:chat:"}));
}

TEST_F(ClientEventDispatcherTest, AHandlerMayRemoveItselfWhileRunning) {
  int runs = 0;
  dispatcher_.SetHandler(
      CefString("once"),
      [this, &runs](CefRefPtr<CefFrame>, const ClientEvent& event) {
        // Clears the dispatcher's own entry for the handler that is executing at this moment.
        dispatcher_.SetHandler(CefString("once"), nullptr);
        // Still usable after the removal: the dispatcher runs a copy.
        runs += static_cast<int>(event.name.length());
      });
  // The outcome belongs to the handler that ran, not to what is registered when it returns.
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"once", {})),
            DispatchOutcome::kHandled);
  // "once" has 4 units and each run adds them, so 4 means one run; a second would give 8.
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"once", {})),
            DispatchOutcome::kUnknownEvent);
}

// Every handler the dispatcher calls may replace or clear any handler, its
// own included, or add one, while it runs. The one running keeps what it
// captured until it returns (a label on the heap here, so that a handler
// destroyed in place shows under ASan and as a wrong label in release).
class HandlerChangeTest : public testing::Test {
 public:  // For the changes the cases make.
  using Change = std::function<void(HandlerChangeTest&)>;

  // Makes a handler that applies |change| first and records afterwards. The order is the point of
  // the test: the record reads |label| and |this| when the dispatcher's entry may already be
  // replaced or gone.
  ClientEventDispatcher::Handler EventHandler(const std::string& name,
                                              Change change = nullptr) {
    const std::string label = name + " (long enough to live on the heap)";
    return
        [this, label, change](CefRefPtr<CefFrame>, const ClientEvent& event) {
          // An empty std::function is false here; calling it would throw std::bad_function_call.
          if (change)
            change(*this);
          Record(label, event.name);
        };
  }
  // The counterpart for problems, with the same order of change and record, logging the name of
  // the event that nobody took.
  ClientEventDispatcher::ProblemHandler ProblemHandler(
      const std::string& name,
      Change change = nullptr) {
    const std::string label = name + " (long enough to live on the heap)";
    return [this, label, change](CefRefPtr<CefFrame>,
                                 const DispatchProblem& problem) {
      if (change)
        change(*this);
      Record(label, problem.event_name);
    };
  }

  void Record(const std::string& label, const CefString& event_name) {
    // Cuts the label at its first space, so "chat-1 (long enough...)" with event "chat" gives
    // "chat-1:chat".
    log_.push_back(label.substr(0, label.find(' ')) + ":" +
                   event_name.ToString());
  }

  ClientEventDispatcher dispatcher_;
  std::vector<std::string> log_;
};

// Each case runs in two rounds. The first sends the event that makes the changing handler run and
// checks that this handler finished as itself; the second sends "chat" and "nobody" to see what is
// registered afterwards.
TEST_F(HandlerChangeTest, AnyHandlerMayChangeAnyHandlerWhileItRuns) {
  struct Case {
    const char* label;
    const char* changer;  // "chat": the event handler; "problem": the other.
    // Takes the fixture as a parameter, so the lambdas in the table need no capture. It runs
    // whenever its handler does, so it may be applied again in the second round.
    Change change;
    std::vector<std::string> after;  // Then "chat" and "nobody" once more.
  };
  const Case cases[] = {
      {"event handler clears itself",
       "chat",
       [](HandlerChangeTest& t) {
         // In the second round "chat" has no handler left and goes to the problem handler, hence
         // "problem-1:chat".
         t.dispatcher_.SetHandler(CefString("chat"), nullptr);
       },
       {"problem-1:chat", "problem-1:nobody"}},
      {"event handler replaces itself",
       "chat",
       [](HandlerChangeTest& t) {
         t.dispatcher_.SetHandler(CefString("chat"), t.EventHandler("chat-2"));
       },
       {"chat-2:chat", "problem-1:nobody"}},
      {"event handler replaces the problem handler",
       "chat",
       [](HandlerChangeTest& t) {
         // chat-1 itself stays, so in the second round it sets problem-2 once more before "nobody"
         // is reported to it.
         t.dispatcher_.SetProblemHandler(t.ProblemHandler("problem-2"));
       },
       {"chat-1:chat", "problem-2:nobody"}},
      {"event handler clears the problem handler",
       "chat",
       [](HandlerChangeTest& t) { t.dispatcher_.SetProblemHandler(nullptr); },
       {"chat-1:chat"}},
      {"event handler adds a handler",
       "chat",
       [](HandlerChangeTest& t) {
         // Turns a name that was unknown into a known one, so the second round reports no problem
         // at all.
         t.dispatcher_.SetHandler(CefString("nobody"),
                                  t.EventHandler("nobody-2"));
       },
       {"chat-1:chat", "nobody-2:nobody"}},
      {"problem handler clears itself",
       "problem",
       [](HandlerChangeTest& t) { t.dispatcher_.SetProblemHandler(nullptr); },
       {"chat-1:chat"}},
      {"problem handler replaces itself",
       "problem",
       [](HandlerChangeTest& t) {
         // problem-1 still records the first "nobody"; its replacement takes over with the next
         // one.
         t.dispatcher_.SetProblemHandler(t.ProblemHandler("problem-2"));
       },
       {"chat-1:chat", "problem-2:nobody"}},
      {"problem handler replaces an event handler",
       "problem",
       [](HandlerChangeTest& t) {
         // The first event is "nobody". Its report installs chat-2, which then takes the "chat" of
         // the second round, while problem-1 remains for "nobody".
         t.dispatcher_.SetHandler(CefString("chat"), t.EventHandler("chat-2"));
       },
       {"chat-2:chat", "problem-1:nobody"}},
      {"problem handler adds the missing handler",
       "problem",
       [](HandlerChangeTest& t) {
         // The event that caused the report is not tried again: the first round logs only
         // "problem-1:nobody", and nobody-2 gets the next one.
         t.dispatcher_.SetHandler(CefString("nobody"),
                                  t.EventHandler("nobody-2"));
       },
       {"chat-1:chat", "nobody-2:nobody"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Compared as std::string, since == on two char pointers would compare addresses.
    const bool event_changes = std::string(c.changer) == "chat";
    // The cases share one dispatcher, so all three slots are set anew each time; otherwise a
    // handler left by an earlier case would answer in this one.
    dispatcher_.SetHandler(
        CefString("chat"),
        EventHandler("chat-1", event_changes ? c.change : nullptr));
    // Needed after the cases that add "nobody-2", because "nobody" must start out unknown.
    dispatcher_.SetHandler(CefString("nobody"), nullptr);
    dispatcher_.SetProblemHandler(
        ProblemHandler("problem-1", event_changes ? nullptr : c.change));
    log_.clear();

    // Picks the event that reaches the changing handler: "chat" has an event handler, and "nobody"
    // ends at the problem handler.
    const char16_t* first = event_changes ? u"chat" : u"nobody";
    // The frame may be null here because these handlers ignore it. The outcome must stay the same
    // even when the handler has just removed itself.
    EXPECT_EQ(dispatcher_.Dispatch(nullptr, ClientEventMessage(first, {})),
              event_changes ? DispatchOutcome::kHandled
                            : DispatchOutcome::kUnknownEvent);
    // One entry means that a handler installed during the dispatch did not also get the same
    // event.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0], event_changes ? "chat-1:chat" : "problem-1:nobody");

    log_.clear();
    dispatcher_.Dispatch(nullptr, ClientEventMessage(u"chat", {}));
    // With the problem handler cleared, an unknown event leaves no trace in the log, so those
    // cases expect a single entry.
    dispatcher_.Dispatch(nullptr, ClientEventMessage(u"nobody", {}));
    EXPECT_EQ(log_, c.after);
  }
}

// Only a kit compiled with exceptions has something to catch; the same tests
// also run over the kit compiled with CEF's -fno-exceptions.
#if defined(__cpp_exceptions)
TEST_F(ClientEventDispatcherTest, ExceptionsStayInsideTheDispatcher) {
  // For an exception derived from std::exception, the problem's detail is the text of what().
  dispatcher_.SetHandler(CefString("std"),
                         [](CefRefPtr<CefFrame>, const ClientEvent&) {
                           throw std::runtime_error("handler broke");
                         });
  // An int has no what(), so this one must end in the fixed text "unknown exception".
  dispatcher_.SetHandler(
      CefString("other"),
      [](CefRefPtr<CefFrame>, const ClientEvent&) { throw 42; });
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"std", {})),
            DispatchOutcome::kHandlerFailed);
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"other", {})),
            DispatchOutcome::kHandlerFailed);
  // Each failure is reported once, with the name of the event whose handler threw.
  ASSERT_EQ(problems_.size(), 2u);
  EXPECT_EQ(problems_[0].detail, "handler broke");
  EXPECT_EQ(problems_[0].event_name.ToString(), "std");
  EXPECT_EQ(problems_[1].event_name.ToString(), "other");
  EXPECT_EQ(problems_[1].detail, "unknown exception");

  // Replaces the fixture's handler, so this last problem is not added to |problems_|.
  dispatcher_.SetProblemHandler(
      [](CefRefPtr<CefFrame>, const DispatchProblem&) {
        throw std::runtime_error("reporter broke");
      });
  // The exception from the problem handler must not reach the caller, and it does not change the
  // outcome: the event is still unknown, not kHandlerFailed.
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"none", {})),
            DispatchOutcome::kUnknownEvent);
}
#endif  // defined(__cpp_exceptions)

}  // namespace
}  // namespace hostkit
