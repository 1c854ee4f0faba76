// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefSharedProcessMessageBuilder, its messages and their regions, as
// CEF 108's process_message_smr_impl.cc behaves: memory written once, then
// read-only; a message has no argument list, and no copy.
#include <memory>
#include <utility>
#include <vector>

#include "cefsim/common/ref_counted.h"
#include "include/cef_shared_memory_region.h"
#include "include/cef_shared_process_message_builder.h"

namespace cefsim {
namespace internal {
namespace {

using Bytes = std::shared_ptr<const std::vector<unsigned char>>;

class SharedMemoryRegionImpl : public CefSharedMemoryRegion, public LiveObject {
 public:
  explicit SharedMemoryRegionImpl(Bytes bytes) : bytes_(std::move(bytes)) {}

  bool IsValid() override { return bytes_ != nullptr; }
  size_t Size() override { return bytes_ ? bytes_->size() : 0; }
  const void* Memory() override { return bytes_ ? bytes_->data() : nullptr; }

 private:
  ~SharedMemoryRegionImpl() override = default;

  // Each mapping keeps the memory, as a mapping outlives its message.
  const Bytes bytes_;

  CEFSIM_IMPLEMENT_REFCOUNTING(SharedMemoryRegionImpl);
};

class SharedProcessMessage : public CefProcessMessage, public LiveObject {
 public:
  SharedProcessMessage(const CefString& name, Bytes bytes)
      : name_(name), bytes_(std::move(bytes)) {}

  bool IsValid() override { return bytes_ != nullptr; }
  bool IsReadOnly() override { return true; }
  CefRefPtr<CefProcessMessage> Copy() override { return nullptr; }
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override { return nullptr; }
  CefRefPtr<CefSharedMemoryRegion> GetSharedMemoryRegion() override {
    return new SharedMemoryRegionImpl(bytes_);
  }

 private:
  ~SharedProcessMessage() override = default;

  const CefString name_;
  const Bytes bytes_;

  CEFSIM_IMPLEMENT_REFCOUNTING(SharedProcessMessage);
};

class SharedProcessMessageBuilder : public CefSharedProcessMessageBuilder,
                                    public LiveObject {
 public:
  SharedProcessMessageBuilder(const CefString& name, size_t byte_size)
      : name_(name) {
    // Chromium makes no region of 0 bytes.
    if (byte_size > 0)
      bytes_ = std::make_shared<std::vector<unsigned char>>(byte_size);
  }

  bool IsValid() override { return bytes_ != nullptr; }
  size_t Size() override { return bytes_ ? bytes_->size() : 0; }
  void* Memory() override { return bytes_ ? bytes_->data() : nullptr; }
  CefRefPtr<CefProcessMessage> Build() override {
    if (!bytes_)
      return nullptr;
    return new SharedProcessMessage(name_, std::move(bytes_));
  }

 private:
  ~SharedProcessMessageBuilder() override = default;

  const CefString name_;
  std::shared_ptr<std::vector<unsigned char>> bytes_;

  CEFSIM_IMPLEMENT_REFCOUNTING(SharedProcessMessageBuilder);
};

}  // namespace
}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefSharedProcessMessageBuilder>
CefSharedProcessMessageBuilder::Create(const CefString& name,
                                       size_t byte_size) {
  return new cefsim::internal::SharedProcessMessageBuilder(name, byte_size);
}
