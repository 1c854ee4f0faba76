// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "fuzz/fuzz_input.h"

#include <cstring>

namespace fuzz {

uint8_t FuzzInput::Byte() {
  return offset_ < size_ ? data_[offset_++] : 0;
}

uint32_t FuzzInput::Below(uint32_t bound) {
  // One byte for small bounds keeps inputs short and mutations local.
  uint32_t raw = Byte();
  if (bound > 256)
    raw = raw << 8 | Byte();
  return raw % bound;
}

uint16_t FuzzInput::Unit() {
  return static_cast<uint16_t>(Byte() << 8 | Byte());
}

double FuzzInput::Double() {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits = bits << 8 | Byte();
  double number;
  std::memcpy(&number, &bits, sizeof(number));
  return number;
}

}  // namespace fuzz
