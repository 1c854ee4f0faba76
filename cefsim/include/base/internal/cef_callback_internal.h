// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What a callback holds: the bound function and its arguments, run through
// one virtual call. Not for direct use (include/base/cef_callback.h).
#ifndef CEF_INCLUDE_BASE_INTERNAL_CEF_CALLBACK_INTERNAL_H_
#define CEF_INCLUDE_BASE_INTERNAL_CEF_CALLBACK_INTERNAL_H_

namespace base {
namespace internal {

template <typename R, typename... Args>
class BindStateBase {
 public:
  virtual ~BindStateBase() = default;
  // |once|: the last run, which may move the bound arguments out.
  virtual R Run(bool once, Args&&... args) = 0;
};

}  // namespace internal
}  // namespace base

#endif  // CEF_INCLUDE_BASE_INTERNAL_CEF_CALLBACK_INTERNAL_H_
