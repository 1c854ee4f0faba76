// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Lambdas as one overload set, for std::visit over the channel's variants:
// a kind that no lambda takes does not compile.
#ifndef CEFSIM_COMMON_OVERLOADED_H_
#define CEFSIM_COMMON_OVERLOADED_H_

namespace cefsim {

template <typename... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace cefsim

#endif  // CEFSIM_COMMON_OVERLOADED_H_
