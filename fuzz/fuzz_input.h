// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Reads a fuzz input as a stream of choices. Past the end every read gives
// zero, so any input, however short, decodes to something.
#ifndef FUZZ_FUZZ_INPUT_H_
#define FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return offset_ >= size_; }
  uint8_t Byte();
  // A number in [0, bound); bound must be above zero.
  uint32_t Below(uint32_t bound);
  bool Bool() { return Byte() & 1; }
  uint16_t Unit();
  double Double();

 private:
  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

}  // namespace fuzz

#endif  // FUZZ_FUZZ_INPUT_H_
