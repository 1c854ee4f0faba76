// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Live-object accounting behind LiveObjectCount().
#include <atomic>

#include "cefsim/common/counters.h"
#include "cefsim/common/ref_counted.h"

namespace cefsim {
namespace {

std::atomic<int> g_live_objects{0};

}  // namespace

LiveObject::LiveObject() {
  g_live_objects.fetch_add(1, std::memory_order_relaxed);
}

LiveObject::~LiveObject() {
  g_live_objects.fetch_sub(1, std::memory_order_relaxed);
}

int LiveObjectCount() {
  return g_live_objects.load(std::memory_order_acquire);
}

}  // namespace cefsim
