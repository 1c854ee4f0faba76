// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/common/io_thread_mark.h"

#include <atomic>
#include <thread>

namespace cefsim {
namespace internal {
namespace {

std::atomic<std::thread::id> g_io_thread{std::thread::id()};

}  // namespace

void SetIoThread() {
  g_io_thread = std::this_thread::get_id();
}

void ClearIoThread() {
  g_io_thread = std::thread::id();
}

bool OnIoThread() {
  return g_io_thread.load() == std::this_thread::get_id();
}

}  // namespace internal
}  // namespace cefsim
