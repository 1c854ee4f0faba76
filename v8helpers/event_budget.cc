// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "v8helpers/event_budget.h"

namespace V8Helpers {

namespace {

// CEF runs V8 handlers on the render thread only; the budget is per thread
// so that it never needs a lock.
thread_local EventBudget* g_budget_in_progress = nullptr;

}  // namespace

bool EventBudget::CanTakeElements(int count) const {
  return count >= 0 && count <= elements &&
         static_cast<size_t>(count) <= bytes / bridge_bounds::kElementSlotBytes;
}

bool EventBudget::TakeElements(int count) {
  if (!CanTakeElements(count))
    return false;
  elements -= count;
  bytes -= static_cast<size_t>(count) * bridge_bounds::kElementSlotBytes;
  return true;
}

bool EventBudget::TakeBytes(size_t size) {
  if (size > bytes)
    return false;
  bytes -= size;
  return true;
}

ScopedEventBudget::ScopedEventBudget()
    : budget_(g_budget_in_progress ? g_budget_in_progress : &own_),
      outermost_(!g_budget_in_progress) {
  g_budget_in_progress = budget_;
}

ScopedEventBudget::~ScopedEventBudget() {
  if (outermost_)
    g_budget_in_progress = nullptr;
}

size_t Utf8Size(const CefString& text) {
  const auto* units = text.c_str();
  const size_t length = text.length();
  size_t size = 0;
  for (size_t i = 0; i < length; ++i) {
    const unsigned unit = static_cast<unsigned>(units[i]) & 0xFFFF;
    if (unit < 0x80) {
      size += 1;
    } else if (unit < 0x800) {
      size += 2;
    } else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length &&
               (static_cast<unsigned>(units[i + 1]) & 0xFC00) == 0xDC00) {
      size += 4;  // A surrogate pair.
      ++i;
    } else {
      size += 3;  // Also a lone surrogate, as U+FFFD.
    }
  }
  return size;
}

}  // namespace V8Helpers
