// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Reference counting and live-object accounting shared by every object that
// the stand-in makes.
#ifndef CEFSIM_COMMON_REF_COUNTED_H_
#define CEFSIM_COMMON_REF_COUNTED_H_

#include <atomic>

namespace cefsim {

// Base of every stand-in object; counted by LiveObjectCount() (counters.h).
class LiveObject {
 public:
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;

 protected:
  LiveObject();
  ~LiveObject();
};

}  // namespace cefsim

// IMPLEMENT_REFCOUNTING with a readable count, so tests can check how many
// references the product holds.
#define CEFSIM_IMPLEMENT_REFCOUNTING(ClassName)                    \
 public:                                                           \
  void AddRef() const override {                                   \
    ref_count_.fetch_add(1, std::memory_order_relaxed);            \
  }                                                                \
  bool Release() const override {                                  \
    if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) { \
      delete static_cast<const ClassName*>(this);                  \
      return true;                                                 \
    }                                                              \
    return false;                                                  \
  }                                                                \
  bool HasOneRef() const override {                                \
    return ref_count_.load(std::memory_order_acquire) == 1;        \
  }                                                                \
  bool HasAtLeastOneRef() const override {                         \
    return ref_count_.load(std::memory_order_acquire) > 0;         \
  }                                                                \
  int ref_count() const {                                          \
    return ref_count_.load(std::memory_order_acquire);             \
  }                                                                \
                                                                   \
 private:                                                          \
  mutable std::atomic<int> ref_count_ {                            \
    0                                                              \
  }

#endif  // CEFSIM_COMMON_REF_COUNTED_H_
