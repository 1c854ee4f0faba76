// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/array_walk.h"

#include "message/bounds.h"

namespace bench {

ArrayWalk::ArrayWalk(const CefV8ValueList& arguments) {
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i]->IsArray())
      Walk(arguments[i], 0);
  }
}

void ArrayWalk::Walk(const CefRefPtr<CefV8Value>& array, int depth) {
  visits_.push_back({array, depth});
  comparisons_ += depth;
  if (depth + 1 >= bridge_bounds::kMaxArrayDepth)
    return;  // Arrays below are stored as null without a comparison.
  const int length = array->GetArrayLength();
  for (int index = 0; index < length; ++index) {
    CefRefPtr<CefV8Value> element = array->GetValue(index);
    if (element && element->IsArray())
      Walk(element, depth + 1);
  }
}

int64_t ArrayWalk::CompareWithEnclosing() const {
  std::vector<CefV8Value*> path;
  int64_t made = 0;
  for (const Visit& visit : visits_) {
    path.resize(visit.depth);
    for (CefV8Value* outer : path) {
      // IsSame takes its argument by CefRefPtr: a reference taken and
      // dropped per comparison, as for any caller.
      made += outer->IsSame(visit.array) ? 0 : 1;
    }
    path.push_back(visit.array.get());
  }
  return made;
}

}  // namespace bench
