// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A fuzz input decoded into calls of the page script: registrations of
// callbacks of every sort under names of every sort, JSON call texts built
// from parts that matter to uCef.callFunction or taken raw from the input,
// and events raised with uCef.triggerEvent. The calls go through the
// harness (page_script_harness.h), which knows what each must do.
#ifndef FUZZ_PAGE_SCRIPT_PROGRAM_H_
#define FUZZ_PAGE_SCRIPT_PROGRAM_H_

#include <string>

#include "fuzz/fuzz_input.h"

namespace fuzz {

// The sizes of the harness's pools NAMES and ARGS.
constexpr int kNamePoolSize = 27;
constexpr int kArgsPoolSize = 16;

// The script for one input; its value is what __fuzz.finish() returns.
std::string DecodePageScriptProgram(FuzzInput& input);

}  // namespace fuzz

#endif  // FUZZ_PAGE_SCRIPT_PROGRAM_H_
