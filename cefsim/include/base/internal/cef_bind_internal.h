// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What base::BindOnce and base::BindRepeating build: the signature left
// once the bound arguments are taken, and the state that runs the function
// with them. Not for direct use (include/base/cef_bind.h).
#ifndef CEF_INCLUDE_BASE_INTERNAL_CEF_BIND_INTERNAL_H_
#define CEF_INCLUDE_BASE_INTERNAL_CEF_BIND_INTERNAL_H_

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "include/base/internal/cef_callback_internal.h"

namespace base {
namespace internal {

template <typename... Types>
struct TypeList {};

// The run type of a function pointer, a method pointer (its receiver
// first) or a lambda that captures nothing.
template <typename Functor, typename = void>
struct FunctorTraits;

template <typename R, typename... Params>
struct FunctorTraits<R (*)(Params...)> {
  using ReturnType = R;
  using Parameters = TypeList<Params...>;
};

template <typename R, typename C, typename... Params>
struct FunctorTraits<R (C::*)(Params...)> {
  using ReturnType = R;
  using Parameters = TypeList<C*, Params...>;
};

template <typename R, typename C, typename... Params>
struct FunctorTraits<R (C::*)(Params...) const> {
  using ReturnType = R;
  using Parameters = TypeList<const C*, Params...>;
};

template <typename Method>
struct LambdaTraits;

template <typename R, typename C, typename... Params>
struct LambdaTraits<R (C::*)(Params...) const> {
  using ReturnType = R;
  using Parameters = TypeList<Params...>;
};

template <typename R, typename C, typename... Params>
struct LambdaTraits<R (C::*)(Params...)> {
  using ReturnType = R;
  using Parameters = TypeList<Params...>;
};

template <typename Functor>
struct FunctorTraits<Functor, std::void_t<decltype(&Functor::operator())>> {
  // Chromium refuses state in a bound functor: bind the values instead.
  static_assert(std::is_empty<Functor>::value,
                "Capturing lambdas and stateful lambdas are intentionally "
                "not supported. Please use base::Bind{Once,Repeating} "
                "directly to bind arguments.");
  using ReturnType =
      typename LambdaTraits<decltype(&Functor::operator())>::ReturnType;
  using Parameters =
      typename LambdaTraits<decltype(&Functor::operator())>::Parameters;
};

// The parameters after the first |count|.
template <size_t count, typename List, typename = void>
struct DropTypes {
  using Type = List;
};

template <size_t count, typename First, typename... Rest>
struct DropTypes<count,
                 TypeList<First, Rest...>,
                 std::enable_if_t<(count > 0)>> {
  using Type = typename DropTypes<count - 1, TypeList<Rest...>>::Type;
};

template <typename R, typename List>
struct RunTypeOf;

template <typename R, typename... Params>
struct RunTypeOf<R, TypeList<Params...>> {
  using Type = R(Params...);
};

template <typename Functor, typename... BoundArgs>
using MakeUnboundRunType = typename RunTypeOf<
    typename FunctorTraits<std::decay_t<Functor>>::ReturnType,
    typename DropTypes<
        sizeof...(BoundArgs),
        typename FunctorTraits<std::decay_t<Functor>>::Parameters>::Type>::Type;

template <typename T>
class UnretainedWrapper {
 public:
  explicit UnretainedWrapper(T* object) : object_(object) {}
  T* get() const { return object_; }

 private:
  T* object_;
};

template <typename T>
struct IsUnretained : std::false_type {};
template <typename T>
struct IsUnretained<UnretainedWrapper<T>> : std::true_type {};

// A bound argument as the function takes it.
template <typename T>
decltype(auto) Unwrap(T&& value) {
  if constexpr (IsUnretained<std::decay_t<T>>::value)
    return value.get();
  else
    return std::forward<T>(value);
}

// |kOnce|: made by BindOnce, so it runs once and moves its arguments out;
// one made by BindRepeating moves them only at a last run.
template <bool kOnce,
          typename Functor,
          typename BoundTuple,
          typename R,
          typename... Args>
class BindState : public BindStateBase<R, Args...> {
 public:
  template <typename F, typename... Bound>
  explicit BindState(F&& functor, Bound&&... bound)
      : functor_(std::forward<F>(functor)),
        bound_(std::forward<Bound>(bound)...) {}

  R Run(bool once, Args&&... args) override {
    constexpr size_t kBound = std::tuple_size<BoundTuple>::value;
    if constexpr (!kOnce) {
      if (!once) {
        return RunWith(bound_, std::make_index_sequence<kBound>(),
                       std::forward<Args>(args)...);
      }
    }
    return RunWith(std::move(bound_), std::make_index_sequence<kBound>(),
                   std::forward<Args>(args)...);
  }

 private:
  template <typename Tuple, size_t... index>
  R RunWith(Tuple&& bound, std::index_sequence<index...>, Args&&... args) {
    return std::invoke(functor_,
                       Unwrap(std::get<index>(std::forward<Tuple>(bound)))...,
                       std::forward<Args>(args)...);
  }

  Functor functor_;
  BoundTuple bound_;
};

template <bool kOnce, typename Functor, typename BoundTuple, typename RunType>
struct BindStateFor;

template <bool kOnce,
          typename Functor,
          typename BoundTuple,
          typename R,
          typename... Args>
struct BindStateFor<kOnce, Functor, BoundTuple, R(Args...)> {
  using Type = BindState<kOnce, Functor, BoundTuple, R, Args...>;
};

}  // namespace internal
}  // namespace base

#endif  // CEF_INCLUDE_BASE_INTERNAL_CEF_BIND_INTERNAL_H_
