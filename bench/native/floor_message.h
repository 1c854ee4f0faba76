// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The floor of the native path: the same "TriggerClientEvent" message built
// straight from C++ data, with no script value in between.
#ifndef BENCH_NATIVE_FLOOR_MESSAGE_H_
#define BENCH_NATIVE_FLOOR_MESSAGE_H_

#include <string>
#include <vector>

#include "bench/native/payload.h"
#include "include/cef_process_message.h"

namespace bench {

CefRefPtr<CefProcessMessage> BuildFloorMessage(
    const std::string& event_name,
    const std::vector<Datum>& arguments);

}  // namespace bench

#endif  // BENCH_NATIVE_FLOOR_MESSAGE_H_
