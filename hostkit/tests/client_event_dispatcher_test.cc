/*
 * Drives one ClientEventDispatcher with messages built in the test, through Dispatch for the exact
 * outcome and through OnProcessMessageReceived for the plain handled-or-not answer. The fixture
 * logs what reaches a handler in calls_ and what reaches the problem handler in problems_, and the
 * tests compare both logs with the outcome returned. Together they pin that names match exactly,
 * that an untaken or malformed client event is reported, and that a message under another name
 * passes without a report.
 */
#include "hostkit/client_event_dispatcher.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "hostkit/tests/recording_frame.h"
#include "hostkit/tests/test_values.h"

namespace hostkit {
namespace {

using hostkit_test::ClientEventMessage;
using hostkit_test::Int;
using hostkit_test::Message;
using hostkit_test::String;

class ClientEventDispatcherTest : public testing::Test {
 protected:
  // The problem handler is installed before a test body runs, so an unexpected report also lands
  // in problems_. It captures this, as Recorder's handlers do, so neither may run after the
  // fixture is gone.
  ClientEventDispatcherTest() : frame_(new hostkit_test::RecordingFrame()) {
    dispatcher_.SetProblemHandler(
        [this](CefRefPtr<CefFrame> frame, const DispatchProblem& problem) {
          EXPECT_EQ(frame.get(), frame_.get());
          problems_.push_back(problem);
        });
  }

  // Records each call of the handler as "<handler>:<event>:<first arg>".
  ClientEventDispatcher::Handler Recorder(const std::string& handler_name) {
    // The name is captured by value because the parameter is gone by the time the dispatcher runs
    // the handler.
    return [this, handler_name](CefRefPtr<CefFrame> frame,
                                const ClientEvent& event) {
      EXPECT_EQ(frame.get(), frame_.get());
      std::string first;
      // An event without arguments leaves first empty, so "ping" sent with none is logged as
      // "ping:ping:".
      if (event.arguments->GetSize() > 0)
        first = event.arguments->GetString(0).ToString();
      calls_.push_back(handler_name + ":" + event.name.ToString() + ":" +
                       first);
    };
  }

  CefRefPtr<hostkit_test::RecordingFrame> frame_;
  ClientEventDispatcher dispatcher_;
  std::vector<std::string> calls_;
  std::vector<DispatchProblem> problems_;
};

TEST_F(ClientEventDispatcherTest, HandsEachEventToTheHandlerForItsName) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("chat"));
  dispatcher_.SetHandler(CefString("ping"), Recorder("ping"));

  EXPECT_EQ(dispatcher_.Dispatch(frame_,
                                 ClientEventMessage(u"chat", {String(u"hi")})),
            DispatchOutcome::kHandled);
  // The browser is null here: routing has to work from the message and the frame alone.
  EXPECT_TRUE(dispatcher_.OnProcessMessageReceived(
      nullptr, frame_, PID_RENDERER, ClientEventMessage(u"ping", {})));
  // A second "chat" after "ping" shows that a handler stays registered after it has run.
  EXPECT_EQ(
      dispatcher_.Dispatch(frame_, ClientEventMessage(u"chat", {String(u"2")})),
      DispatchOutcome::kHandled);

  // Comparing whole vectors checks the order of the calls and that no extra one was made, as well
  // as their text.
  EXPECT_EQ(calls_, (std::vector<std::string>{"chat:chat:hi",
                                              "ping:ping:", "chat:chat:2"}));
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ClientEventDispatcherTest, ReportsWhatNoHandlerTakes) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("chat"));

  struct Case {
    const char* label;
    CefRefPtr<CefProcessMessage> message;
    DispatchOutcome outcome;
    std::u16string reported_name;
  };
  // "Chat" differs from the registered name in case and "chat " by a trailing space, so a lookup
  // that folded case or trimmed would fail here. The malformed message announces 3 arguments and
  // carries none; its report has an empty name although the first slot holds "chat".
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
    // Each round adds two reports, one from Dispatch and one from OnProcessMessageReceived, so the
    // log is emptied for the count of one below to cover this Dispatch alone.
    problems_.clear();
    EXPECT_EQ(dispatcher_.Dispatch(frame_, c.message), c.outcome);
    // An assertion that ends the test, because the lines after it index problems_[0].
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_EQ(problems_[0].outcome, c.outcome);
    EXPECT_EQ(problems_[0].event_name.ToString16(), c.reported_name);
    EXPECT_FALSE(problems_[0].detail.empty());
    EXPECT_FALSE(dispatcher_.OnProcessMessageReceived(nullptr, frame_,
                                                      PID_RENDERER, c.message));
  }
  EXPECT_TRUE(calls_.empty());
}

TEST_F(ClientEventDispatcherTest, OtherMessagesAreLeftAloneSilently) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("chat"));
  // The arguments would make a well-formed "chat" event with a count of 0; the message name alone
  // has to keep it from the handler.
  CefRefPtr<CefProcessMessage> other =
      Message("SomethingElse", {String(u"chat"), Int(0)});
  EXPECT_EQ(dispatcher_.Dispatch(frame_, other),
            DispatchOutcome::kNotClientEvent);
  EXPECT_FALSE(dispatcher_.OnProcessMessageReceived(nullptr, frame_,
                                                    PID_RENDERER, other));
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(problems_.empty());
}

TEST_F(ClientEventDispatcherTest, HandlersCanBeReplacedAndRemoved) {
  dispatcher_.SetHandler(CefString("chat"), Recorder("first"));
  dispatcher_.SetHandler(CefString("chat"), Recorder("second"));
  // The outcome is not looked at here; the check on calls_ at the end shows which handler ran.
  dispatcher_.Dispatch(frame_, ClientEventMessage(u"chat", {}));
  dispatcher_.SetHandler(CefString("chat"), nullptr);
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"chat", {})),
            DispatchOutcome::kUnknownEvent);
  // One entry proves two things: the second SetHandler replaced the first instead of adding to it,
  // and the dispatch after the removal ran nothing.
  EXPECT_EQ(calls_, (std::vector<std::string>{"second:chat:"}));
}

TEST_F(ClientEventDispatcherTest, AHandlerMayRemoveItselfWhileRunning) {
  // Grows by the length of the event name, 4 for "once", so the 4 expected below means one run
  // with the name intact; two runs would give 8.
  int runs = 0;
  dispatcher_.SetHandler(
      CefString("once"),
      [this, &runs](CefRefPtr<CefFrame>, const ClientEvent& event) {
        // Removes the table's entry for the very handler that is running, whose captures are still
        // used below.
        dispatcher_.SetHandler(CefString("once"), nullptr);
        // Still usable after the removal: the dispatcher runs a copy.
        runs += static_cast<int>(event.name.length());
      });
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"once", {})),
            DispatchOutcome::kHandled);
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"once", {})),
            DispatchOutcome::kUnknownEvent);
}

// Only a kit compiled with exceptions has something to catch; the same tests
// also run over the kit compiled with CEF's -fno-exceptions.
#if defined(__cpp_exceptions)
TEST_F(ClientEventDispatcherTest, ExceptionsStayInsideTheDispatcher) {
  dispatcher_.SetHandler(CefString("std"),
                         [](CefRefPtr<CefFrame>, const ClientEvent&) {
                           throw std::runtime_error("handler broke");
                         });
  // An int has no what() to quote, so this case needs a catch for arbitrary types and gets the
  // fixed detail text checked below.
  dispatcher_.SetHandler(
      CefString("other"),
      [](CefRefPtr<CefFrame>, const ClientEvent&) { throw 42; });
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"std", {})),
            DispatchOutcome::kHandlerFailed);
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"other", {})),
            DispatchOutcome::kHandlerFailed);
  ASSERT_EQ(problems_.size(), 2u);
  EXPECT_EQ(problems_[0].detail, "handler broke");
  EXPECT_EQ(problems_[0].event_name.ToString(), "std");
  EXPECT_EQ(problems_[1].event_name.ToString(), "other");
  EXPECT_EQ(problems_[1].detail, "unknown exception");

  // Takes the place of the fixture's recorder, so problems_ stops growing from here. The unknown
  // event below triggers a report that throws, and the caller must still get the ordinary outcome.
  dispatcher_.SetProblemHandler(
      [](CefRefPtr<CefFrame>, const DispatchProblem&) {
        throw std::runtime_error("reporter broke");
      });
  EXPECT_EQ(dispatcher_.Dispatch(frame_, ClientEventMessage(u"none", {})),
            DispatchOutcome::kUnknownEvent);
}
#endif  // defined(__cpp_exceptions)

}  // namespace
}  // namespace hostkit
