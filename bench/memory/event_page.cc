// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/memory/event_page.h"

namespace bench {

// Each event carries a number, a string, a small array and an object (which
// travels as null): the kinds a chatty page sends.
const char kEventPageScript[] = R"JS(
var answered = 0;
uCef.addEvent('tock', (n, text, list) => { answered = n; });
function raise(first, count) {
  for (let i = first; i < first + count; ++i)
    uCef.triggerEvent('tick', [i, 'frame ' + i, [1, 2.5, 'three'], {x: i}]);
}
)JS";

std::string RaiseEventsScript(int first, int count) {
  return "raise(" + std::to_string(first) + ", " + std::to_string(count) + ");";
}

}  // namespace bench
