// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The page-side half of the page script fuzzer: a script that a fuzz input's
// program runs against. It drives uCef, predicts from its own model of
// the registry and the JSON call text what each call must do, and keeps the
// first difference.
#ifndef FUZZ_PAGE_SCRIPT_HARNESS_H_
#define FUZZ_PAGE_SCRIPT_HARNESS_H_

namespace fuzz {

// Installs the global __fuzz once per script context. Its operations:
//   reset()                   an empty registry, as a new page has
//   addEvent(name, callback)  callback: {kind, tag, name, inner, value}
//   call(text)                uCef.callFunction(text)
//   trigger(name, args)       uCef.triggerEvent(name, args)
//   finish()                  "mismatch: ..." or "sent:<argc>,<argc>,..."
// Names and argument lists are taken from the pools NAMES and ARGS.
extern const char kPageScriptHarness[];

}  // namespace fuzz

#endif  // FUZZ_PAGE_SCRIPT_HARNESS_H_
