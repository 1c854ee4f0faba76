// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Builds a process message whose content is one block of memory, written
// in place, instead of an argument list. The stand-in's channel does not
// carry such messages between processes.
#ifndef CEF_INCLUDE_CEF_SHARED_PROCESS_MESSAGE_BUILDER_H_
#define CEF_INCLUDE_CEF_SHARED_PROCESS_MESSAGE_BUILDER_H_

#include <cstddef>

#include "include/cef_process_message.h"

class CefSharedProcessMessageBuilder : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefSharedProcessMessageBuilder> Create(const CefString& name,
                                                          size_t byte_size);

  virtual bool IsValid() = 0;
  // 0 for an invalid builder.
  virtual size_t Size() = 0;
  // The memory to write; null for an invalid builder.
  virtual void* Memory() = 0;
  // The message, read-only, with the memory written so far; null for an
  // invalid builder, which it is after.
  virtual CefRefPtr<CefProcessMessage> Build() = 0;
};

#endif  // CEF_INCLUDE_CEF_SHARED_PROCESS_MESSAGE_BUILDER_H_
