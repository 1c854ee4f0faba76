// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's include/base/cef_bind.h: base::BindOnce and
// base::BindRepeating bind the first arguments of a function, a method
// (its receiver first: a CefRefPtr keeps the object alive, base::Unretained
// does not) or a lambda that captures nothing, as CEF 108 declares them.
#ifndef CEF_INCLUDE_BASE_CEF_BIND_H_
#define CEF_INCLUDE_BASE_CEF_BIND_H_

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "include/base/cef_callback.h"
#include "include/base/internal/cef_bind_internal.h"

namespace base {

template <typename Functor, typename... Args>
inline OnceCallback<internal::MakeUnboundRunType<Functor, Args...>> BindOnce(
    Functor&& functor,
    Args&&... args) {
  using RunType = internal::MakeUnboundRunType<Functor, Args...>;
  using State =
      typename internal::BindStateFor<true, std::decay_t<Functor>,
                                      std::tuple<std::decay_t<Args>...>,
                                      RunType>::Type;
  return OnceCallback<RunType>(std::make_shared<State>(
      std::forward<Functor>(functor), std::forward<Args>(args)...));
}

template <typename Functor, typename... Args>
inline RepeatingCallback<internal::MakeUnboundRunType<Functor, Args...>>
BindRepeating(Functor&& functor, Args&&... args) {
  using RunType = internal::MakeUnboundRunType<Functor, Args...>;
  using State =
      typename internal::BindStateFor<false, std::decay_t<Functor>,
                                      std::tuple<std::decay_t<Args>...>,
                                      RunType>::Type;
  return RepeatingCallback<RunType>(std::make_shared<State>(
      std::forward<Functor>(functor), std::forward<Args>(args)...));
}

template <typename Signature>
OnceCallback<Signature> BindOnce(OnceCallback<Signature> callback) {
  return callback;
}

template <typename Signature>
OnceCallback<Signature> BindOnce(RepeatingCallback<Signature> callback) {
  return callback;
}

template <typename Signature>
RepeatingCallback<Signature> BindRepeating(
    RepeatingCallback<Signature> callback) {
  return callback;
}

template <typename T>
inline internal::UnretainedWrapper<T> Unretained(T* o) {
  return internal::UnretainedWrapper<T>(o);
}

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_BIND_H_
