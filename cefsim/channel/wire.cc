// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/channel/wire.h"

#include <cstring>
#include <limits>

namespace cefsim {
namespace channel {
namespace {

// Shifting instead of copying memory gives the same bytes on any host: 300 in four bytes goes out
// as 2C 01 00 00. Callers reserve the room first, since nothing is checked here.
void PutLittleEndian(std::string* out, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i)
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

WireWriter::WireWriter(size_t limit) : limit_(limit) {}

// Failure is sticky, so no later field can land after a gap. With a limit of 10 and 8 bytes
// written, a U32 is refused (4 > 2), and so is a U8 after it, though one byte would fit. Comparing
// with the room left avoids a sum that could wrap.
bool WireWriter::Reserve(size_t size) {
  if (overflowed_ || size > limit_ - payload_.size()) {
    overflowed_ = true;
    return false;
  }
  return true;
}

void WireWriter::U8(uint8_t value) {
  if (Reserve(1))
    payload_.push_back(static_cast<char>(value));
}

void WireWriter::U32(uint32_t value) {
  if (Reserve(4))
    PutLittleEndian(&payload_, value, 4);
}

void WireWriter::I32(int32_t value) {
  U32(static_cast<uint32_t>(value));
}

void WireWriter::I64(int64_t value) {
  if (Reserve(8))
    PutLittleEndian(&payload_, static_cast<uint64_t>(value), 8);
}

void WireWriter::F64(double value) {
  uint64_t bits = 0;
  static_assert(sizeof(bits) == sizeof(value), "IEEE-754 doubles");
  // Copies the bit pattern, so negative zero and NaN payloads survive.
  std::memcpy(&bits, &value, sizeof(bits));
  if (Reserve(8))
    PutLittleEndian(&payload_, bits, 8);
}

void WireWriter::String16(const char16_t* units, size_t count) {
  // Count and units are reserved together, so a count never goes out without its units. A count
  // too big for its 32-bit prefix never reaches Reserve, hence the flag set below.
  if (count > std::numeric_limits<uint32_t>::max() || !Reserve(4 + 2 * count)) {
    overflowed_ = true;
    return;
  }
  PutLittleEndian(&payload_, count, 4);
  // Sized once and filled in place: a string of megabytes a unit at a time
  // was the channel's slowest step.
  const size_t at = payload_.size();
  payload_.resize(at + 2 * count);
  char* out = &payload_[at];
  for (size_t i = 0; i < count; ++i) {
    out[2 * i] = static_cast<char>(units[i] & 0xff);
    out[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
}

void WireWriter::Bytes(const void* data, size_t size) {
  if (size > std::numeric_limits<uint32_t>::max() || !Reserve(4 + size)) {
    overflowed_ = true;
    return;
  }
  PutLittleEndian(&payload_, size, 4);
  payload_.append(static_cast<const char*>(data), size);
}

// Hands out a pointer into the payload, not a copy, so it is good only while the caller's buffer
// lives. offset_ never passes size_, which keeps remaining() from wrapping.
bool WireReader::Take(size_t size, const uint8_t** bytes) {
  if (size > remaining())
    return false;
  *bytes = data_ + offset_;
  offset_ += size;
  return true;
}

bool WireReader::LittleEndian(size_t size, uint64_t* value) {
  const uint8_t* bytes = nullptr;
  if (!Take(size, &bytes))
    return false;
  // Each byte is widened to 64 bits before its shift; as an int, it could not be shifted by 32 or
  // more.
  uint64_t result = 0;
  for (size_t i = 0; i < size; ++i)
    result |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  *value = result;
  return true;
}

bool WireReader::U8(uint8_t* value) {
  uint64_t raw = 0;
  if (!LittleEndian(1, &raw))
    return false;
  *value = static_cast<uint8_t>(raw);
  return true;
}

bool WireReader::U32(uint32_t* value) {
  uint64_t raw = 0;
  if (!LittleEndian(4, &raw))
    return false;
  *value = static_cast<uint32_t>(raw);
  return true;
}

bool WireReader::I32(int32_t* value) {
  uint32_t raw = 0;
  if (!U32(&raw))
    return false;
  *value = static_cast<int32_t>(raw);
  return true;
}

bool WireReader::I64(int64_t* value) {
  uint64_t raw = 0;
  if (!LittleEndian(8, &raw))
    return false;
  *value = static_cast<int64_t>(raw);
  return true;
}

bool WireReader::F64(double* value) {
  uint64_t bits = 0;
  if (!LittleEndian(8, &bits))
    return false;
  std::memcpy(value, &bits, sizeof(bits));
  return true;
}

bool WireReader::String16(std::u16string* text) {
  // Reading the count moves offset_, so a failure after it has to rewind to here for the read to
  // leave the position unchanged.
  const size_t start = offset_;
  uint32_t count = 0;
  const uint8_t* units = nullptr;
  // The count is checked against what is left before anything is allocated.
  if (!U32(&count) || count > remaining() / 2 ||
      !Take(2 * size_t{count}, &units)) {
    offset_ = start;
    return false;
  }
  text->resize(count);
  char16_t* out = &(*text)[0];
  for (size_t i = 0; i < count; ++i)
    out[i] = static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
  return true;
}

bool WireReader::Bytes(std::string* bytes) {
  const size_t start = offset_;
  uint32_t size = 0;
  const uint8_t* data = nullptr;
  if (!U32(&size) || !Take(size, &data)) {
    // Undoes the size prefix too; |bytes| is still untouched at this point.
    offset_ = start;
    return false;
  }
  bytes->assign(reinterpret_cast<const char*>(data), size);
  return true;
}

// Shares the layout of Bytes and does not check that the bytes are well-formed UTF-8.
bool WireReader::Utf8(std::string* text) {
  return Bytes(text);
}

}  // namespace channel
}  // namespace cefsim
