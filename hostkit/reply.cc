// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/reply.h"

#include <utility>

#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "message/requests.h"

namespace hostkit {

namespace {

// Carries an answer from whichever thread holds a Reply to the function that finishes the request
// on the UI thread. Resolve and Reject fill an Answer for Send, which lets the first one through
// to Post; dropping the last copy posts an "unanswered" one instead. End marks a request over from
// the router's side. |answered| and |live| are atomics for the race between the two, while |mutex|
// orders End against OnCancel.
void RunTask(std::function<void()> task) {
  if (task)
    task();
}

}  // namespace

bool PostToUiThread(std::function<void()> task) {
  return CefPostTask(TID_UI, base::BindOnce(&RunTask, std::move(task)));
}

// ReplyState

ReplyState::ReplyState(TaskPoster poster, Finish finish)
    : poster(std::move(poster)), finish(std::move(finish)) {}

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

Reply ReplyState::MakeReply(std::shared_ptr<ReplyState> state) {
  return Reply(std::move(state));
}

void ReplyState::End() {
  std::function<void()> callback;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (ended || answered)
      return;
    ended = true;
    // Moved out under the lock and run after it, so a callback that calls OnCancel on the same
    // request does not wait on a lock its own thread holds.
    callback = std::move(on_cancel);
  }
  live = false;
  if (callback)
    callback();
}

bool ReplyState::Send(Answer answer) {
  if (answered.exchange(true))
    return false;
  // After End |live| is already false: the answer is still posted, for the finishing side to drop,
  // but the caller gets false.
  const bool was_live = live.exchange(false);
  Post(std::move(answer));
  return was_live;
}

void ReplyState::Post(Answer answer) {
  if (!finish)
    return;
  if (CefCurrentlyOn(TID_UI)) {
    finish(std::move(answer));
    return;
  }
  if (poster) {
    // Copies, not |this|: the destructor posts through here too, so the state may be gone when the
    // task runs.
    Finish run = finish;
    poster([run, answer] { run(answer); });
  }
}

// Reply

Reply::Reply() = default;
Reply::~Reply() = default;
Reply::Reply(const Reply&) = default;
Reply& Reply::operator=(const Reply&) = default;
Reply::Reply(Reply&&) noexcept = default;
Reply& Reply::operator=(Reply&&) noexcept = default;
Reply::Reply(std::shared_ptr<ReplyState> state) : state_(std::move(state)) {}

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
  answer.code = requests::kCodeFailed;
  answer.host_code = code;
  answer.message = message;
  answer.details = details;
  return state_->Send(std::move(answer));
}

bool Reply::IsLive() const {
  return state_ && state_->live && !state_->answered;
}

void Reply::OnCancel(std::function<void()> callback) {
  if (!state_ || !callback)
    return;
  {
    // One lock spans the check and the store: either End finds the callback, or |ended| is seen
    // here and it runs below.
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

}  // namespace hostkit
