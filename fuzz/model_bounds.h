// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The bridge's bounds as the fuzz model applies them: a copy of
// message/bounds.h, on purpose. The harnesses check the product's messages
// against the model; a model that read the product's figures would pass a
// wrong figure there as right. Changing a bound changes it in both places.
#ifndef FUZZ_MODEL_BOUNDS_H_
#define FUZZ_MODEL_BOUNDS_H_

#include <cstdint>

namespace fuzz {
namespace model_bounds {

// Arrays below this many levels arrive as null.
inline constexpr int kMaxArrayDepth = 100;
// Array elements of one event, holes and nested elements included.
inline constexpr int64_t kMaxEventElements = int64_t{1} << 20;
// Bytes an element takes on the wire.
inline constexpr int64_t kElementSlotBytes = 16;
// Bytes of one event: UTF-8 of every string, the name included, and the
// elements' slots.
inline constexpr int64_t kMaxEventBytes = int64_t{64} << 20;

}  // namespace model_bounds
}  // namespace fuzz

#endif  // FUZZ_MODEL_BOUNDS_H_
