// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefProcessMessage: a name and an argument list, which sending takes away.
#include "cefsim/common/process_message_impl.h"
#include "cefsim/common/ref_counted.h"
#include "cefsim/common/values_impl.h"
#include "include/cef_process_message.h"

namespace cefsim {
namespace internal {
namespace {

class ProcessMessageImpl : public CefProcessMessage, public LiveObject {
 public:
  ProcessMessageImpl(const CefString& name, CefRefPtr<ListValueImpl> arguments)
      : name_(name), arguments_(arguments) {}

  bool IsValid() override { return arguments_->IsValid(); }
  bool IsReadOnly() override { return arguments_->IsReadOnly(); }
  CefRefPtr<CefProcessMessage> Copy() override {
    if (!IsValid())
      return nullptr;
    return new ProcessMessageImpl(name_, arguments_->CopyOwned());
  }
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override {
    return arguments_.get();
  }
  CefRefPtr<CefSharedMemoryRegion> GetSharedMemoryRegion() override {
    return nullptr;
  }

  // The arguments for the receiving side; this message is invalid after.
  std::shared_ptr<ListData> TakeArguments() {
    std::shared_ptr<ListData> data = arguments_->TakeData();
    return data ? MoveToNewContainers(*data) : nullptr;
  }

 private:
  ~ProcessMessageImpl() override = default;

  const CefString name_;
  const CefRefPtr<ListValueImpl> arguments_;

  CEFSIM_IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace

CefRefPtr<CefProcessMessage> TakeForSending(
    CefRefPtr<CefProcessMessage> message) {
  auto* sent = dynamic_cast<ProcessMessageImpl*>(message.get());
  if (!sent || !sent->IsValid())
    return nullptr;
  std::shared_ptr<ListData> arguments = sent->TakeArguments();
  if (!arguments)
    return nullptr;
  // Messages that arrive in a process are read-only in CEF.
  return new ProcessMessageImpl(
      sent->GetName(),
      new ListValueImpl(DataHolder<ListData>::Owner(std::move(arguments)),
                        /*read_only=*/true));
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new cefsim::internal::ProcessMessageImpl(name,
                                                  cefsim::internal::NewList());
}
