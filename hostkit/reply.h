// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The answer to one request from a page (hostkit/request_router.h), and the
// state its copies share. The state holds the function that finishes the
// request on the UI thread, so a Reply outlives its router safely and knows
// nothing of it.
#ifndef HOSTKIT_REPLY_H_
#define HOSTKIT_REPLY_H_

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "include/cef_values.h"

namespace hostkit {

struct ReplyState;

// The answer to one request. Copies share it; keep one to answer later, from
// any thread: the answer is posted to the UI thread, where the router runs.
// The first Resolve or Reject answers; later ones do nothing and return
// false. When the last copy goes without an answer the page's promise
// rejects with "unanswered".
class Reply {
 public:
  Reply();
  ~Reply();
  Reply(const Reply&);
  Reply& operator=(const Reply&);
  Reply(Reply&&) noexcept;
  Reply& operator=(Reply&&) noexcept;

  // Settles the page's promise with |values| (null: an empty list). False
  // when the request was already answered or had ended (the page cancelled
  // it, its document or frame went away, its browser closed); an answer
  // that loses the race with such an end is dropped and reported, never
  // delivered to a later document.
  bool Resolve(CefRefPtr<CefListValue> values = nullptr);
  // Rejects with the page's code "failed", |code| as its hostCode, |message|
  // and |details| (null: an empty list).
  bool Reject(const std::string& code,
              const std::string& message,
              CefRefPtr<CefListValue> details = nullptr);
  // True until the request is answered or ends.
  bool IsLive() const;
  // |callback| runs once on the UI thread when the request ends without an
  // answer (cancelled, timed out in the page, document gone, frame detached,
  // browser closed); at once when it has already ended. Replaces any earlier
  // callback.
  void OnCancel(std::function<void()> callback);

 private:
  friend struct ReplyState;
  explicit Reply(std::shared_ptr<ReplyState> state);
  std::shared_ptr<ReplyState> state_;
};

// What a Reply sends to the page.
struct Answer {
  bool ok = true;
  CefRefPtr<CefListValue> values;
  std::string code;  // The page's code when !ok.
  std::string host_code;
  std::string message;
  CefRefPtr<CefListValue> details;
};

// Runs |task| on the UI thread soon; false when it cannot.
using TaskPoster = std::function<bool(std::function<void()> task)>;

// Posts with CefPostTask(TID_UI, ...).
bool PostToUiThread(std::function<void()> task);

// Shared by a request's Reply copies; read and written from any thread. The
// kit's own: hosts use Reply.
struct ReplyState {
  // |finish| runs on the UI thread with the answer, or with "unanswered"
  // when the last Reply goes without one.
  using Finish = std::function<void(Answer answer)>;

  ReplyState(TaskPoster poster, Finish finish);
  ~ReplyState();
  ReplyState(const ReplyState&) = delete;
  ReplyState& operator=(const ReplyState&) = delete;

  static Reply MakeReply(std::shared_ptr<ReplyState> state);

  // The request ended unanswered: runs the cancel callback, here, once; the
  // answers that come later are dropped by the finishing side.
  void End();

  bool Send(Answer answer);
  void Post(Answer answer);

  const TaskPoster poster;
  const Finish finish;
  std::atomic<bool> answered{false};
  std::atomic<bool> live{true};
  std::mutex mutex;
  std::function<void()> on_cancel;  // Under |mutex|.
  bool ended = false;               // Under |mutex|: ended unanswered.
};

}  // namespace hostkit

#endif  // HOSTKIT_REPLY_H_
