// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// How the demo learns that a page still has timers to run: Chromium tells a
// host nothing of a frame's timers, so a small script wraps the frame's
// setTimeout and setInterval and counts what is pending. It must run before
// the page's own scripts to see their timers: the demo puts it at the start
// of the documents it makes or serves, and runs it again in every frame
// once loaded (a file: page, which the demo does not serve), where it
// counts the timer ids used before it.
#ifndef DEMO_TIMER_WATCH_H_
#define DEMO_TIMER_WATCH_H_

#include <string>

namespace demo {

// Installs the watch once per document; run again, it does nothing.
extern const char kTimerWatchScript[];

// The expression a frame evaluates for its report: a list of the pending
// one-shot timers, the running intervals, and the timer ids used before
// the watch started (those timers cannot be seen); [-1, 0, 0] without one.
extern const char kTimerWatchReport[];

// |html| with the watch as its first script, after a leading UTF-8 byte
// order mark and doctype and on its line, so the page's line numbers stay as
// they are.
std::string WithTimerWatch(const std::string& html);

}  // namespace demo

#endif  // DEMO_TIMER_WATCH_H_
