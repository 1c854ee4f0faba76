// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's include/base/cef_callback.h: base::OnceCallback, run at
// most once as std::move(cb).Run(...), and base::RepeatingCallback, run any
// number of times and copied cheaply, with the members CEF 108 declares
// that hosts use (Run, is_null, operator bool, Reset; a repeating callback
// converts to a once one). Made by base::BindOnce and base::BindRepeating
// (include/base/cef_bind.h).
#ifndef CEF_INCLUDE_BASE_CEF_CALLBACK_H_
#define CEF_INCLUDE_BASE_CEF_CALLBACK_H_

#include <cstddef>
#include <memory>
#include <utility>

#include "include/base/cef_callback_forward.h"
#include "include/base/internal/cef_callback_internal.h"

namespace base {

template <typename R, typename... Args>
class OnceCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);

  OnceCallback() = default;
  OnceCallback(std::nullptr_t) {}
  explicit OnceCallback(
      std::shared_ptr<internal::BindStateBase<R, Args...>> state)
      : state_(std::move(state)) {}
  OnceCallback(const OnceCallback&) = delete;
  OnceCallback& operator=(const OnceCallback&) = delete;
  OnceCallback(OnceCallback&&) noexcept = default;
  OnceCallback& operator=(OnceCallback&&) noexcept = default;
  // As in Chromium, a repeating callback may be handed on as a once one.
  OnceCallback(RepeatingCallback<RunType> other)
      : state_(std::move(other.state_)) {}

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }

  R Run(Args... args) const& {
    static_assert(sizeof...(Args) < 0,
                  "OnceCallback::Run() may only be invoked on a non-const "
                  "rvalue, i.e. std::move(callback).Run().");
  }
  R Run(Args... args) && {
    // Null before it runs: a callback that its own run destroys stays sound.
    std::shared_ptr<internal::BindStateBase<R, Args...>> state =
        std::move(state_);
    return state->Run(state.use_count() == 1, std::forward<Args>(args)...);
  }

 private:
  std::shared_ptr<internal::BindStateBase<R, Args...>> state_;
};

template <typename R, typename... Args>
class RepeatingCallback<R(Args...)> {
 public:
  using ResultType = R;
  using RunType = R(Args...);

  RepeatingCallback() = default;
  RepeatingCallback(std::nullptr_t) {}
  explicit RepeatingCallback(
      std::shared_ptr<internal::BindStateBase<R, Args...>> state)
      : state_(std::move(state)) {}

  bool is_null() const { return !state_; }
  explicit operator bool() const { return !is_null(); }
  void Reset() { state_.reset(); }
  bool operator==(const RepeatingCallback& other) const {
    return state_ == other.state_;
  }
  bool operator!=(const RepeatingCallback& other) const {
    return !(*this == other);
  }

  R Run(Args... args) const& {
    // Kept alive through the run, whatever the run does to this copy.
    std::shared_ptr<internal::BindStateBase<R, Args...>> state = state_;
    return state->Run(false, std::forward<Args>(args)...);
  }
  R Run(Args... args) && {
    std::shared_ptr<internal::BindStateBase<R, Args...>> state =
        std::move(state_);
    return state->Run(state.use_count() == 1, std::forward<Args>(args)...);
  }

 private:
  friend class OnceCallback<R(Args...)>;

  std::shared_ptr<internal::BindStateBase<R, Args...>> state_;
};

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_CALLBACK_H_
