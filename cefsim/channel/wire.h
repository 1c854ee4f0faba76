// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Bounds-checked reading and size-capped writing of the channel's fields.
#ifndef CEFSIM_CHANNEL_WIRE_H_
#define CEFSIM_CHANNEL_WIRE_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace cefsim {
namespace channel {

// Appends fields to a payload. Once the payload would pass |limit| it stops
// growing and overflowed() turns true, so a huge value costs no huge buffer.
class WireWriter {
 public:
  explicit WireWriter(size_t limit);

  void U8(uint8_t value);
  void U32(uint32_t value);
  void I32(int32_t value);
  void I64(int64_t value);
  void F64(double value);
  // A unit count, then the units.
  void String16(const char16_t* units, size_t count);
  void String16(const std::u16string& text) {
    String16(text.data(), text.size());
  }
  // A byte count, then the bytes.
  void Bytes(const void* data, size_t size);
  void Utf8(const std::string& text) { Bytes(text.data(), text.size()); }

  bool overflowed() const { return overflowed_; }
  std::string& payload() { return payload_; }

 private:
  // Room for |size| more bytes, or false (and overflowed) when there is none.
  bool Reserve(size_t size);

  const size_t limit_;
  bool overflowed_ = false;
  std::string payload_;
};

// Reads fields from one payload and never past its end. Each read fails,
// without moving, when the payload holds too few bytes for it.
class WireReader {
 public:
  WireReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool U8(uint8_t* value);
  bool U32(uint32_t* value);
  bool I32(int32_t* value);
  bool I64(int64_t* value);
  bool F64(double* value);
  bool String16(std::u16string* text);
  bool Utf8(std::string* text);
  bool Bytes(std::string* bytes);

  size_t remaining() const { return size_ - offset_; }
  bool at_end() const { return offset_ == size_; }

 private:
  bool Take(size_t size, const uint8_t** bytes);
  bool LittleEndian(size_t size, uint64_t* value);

  const uint8_t* const data_;
  const size_t size_;
  size_t offset_ = 0;
};

}  // namespace channel
}  // namespace cefsim

#endif  // CEFSIM_CHANNEL_WIRE_H_
