// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What the events in progress on the render thread may still take: one
// budget of elements and bytes (message/bounds.h), shared by an event and
// every event a page raises while it is converted (from an array getter),
// so that re-entry cannot multiply what the process holds at once.
#ifndef V8HELPERS_EVENT_BUDGET_H_
#define V8HELPERS_EVENT_BUDGET_H_

#include <cstddef>

#include "include/cef_base.h"
#include "message/bounds.h"

namespace V8Helpers {

struct EventBudget {
  int elements = bridge_bounds::kMaxEventElements;
  size_t bytes = bridge_bounds::kMaxEventBytes;

  // Whether |count| more elements and their slots fit.
  bool CanTakeElements(int count) const;
  // Takes |count| elements and their slots, or nothing and false when they
  // do not fit.
  bool TakeElements(int count);
  // Takes |size| bytes, or nothing and false when they do not fit.
  bool TakeBytes(size_t size);
};

// The budget of the events in progress on this thread: the outermost scope
// opens a full one, scopes inside it (events raised while it converts) draw
// on the same, and it is full again once the outermost scope ends.
class ScopedEventBudget {
 public:
  ScopedEventBudget();
  ~ScopedEventBudget();
  ScopedEventBudget(const ScopedEventBudget&) = delete;
  ScopedEventBudget& operator=(const ScopedEventBudget&) = delete;

  EventBudget& budget() { return *budget_; }

 private:
  EventBudget own_;
  EventBudget* budget_;
  bool outermost_;
};

// The UTF-8 size of |text|, as CEF stores it (a lone surrogate as the three
// bytes of U+FFFD), without converting it.
size_t Utf8Size(const CefString& text);

}  // namespace V8Helpers

#endif  // V8HELPERS_EVENT_BUDGET_H_
