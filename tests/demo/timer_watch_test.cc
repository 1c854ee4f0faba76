// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "demo/timer_watch.h"

#include <string>

#include "gtest/gtest.h"

namespace {

// The watch goes first but never ahead of a byte order mark (the page would
// lose its encoding) or a doctype (a page before it would turn quirks mode
// on), and never on a line of its own, so the page's
// errors keep their line numbers.
TEST(TimerWatchTest, GoesFirstAfterADoctypeOnItsLine) {
  const std::string watch =
      std::string("<script>") + demo::kTimerWatchScript + "</script>";
  struct Case {
    const char* html;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"<!DOCTYPE html>\n<p>", "<!DOCTYPE html>", "\n<p>"},
      {"\n  <!doctype HTML><p>", "\n  <!doctype HTML>", "<p>"},
      {"<p>no doctype</p>", "", "<p>no doctype</p>"},
      {"", "", ""},
      {"<!DOCTYPE", "", "<!DOCTYPE"},
      // A byte order mark decides the page's encoding only while it is
      // first (TextResourceDecoder::CheckForBOM).
      {"\xEF\xBB\xBF<!DOCTYPE html><p>", "\xEF\xBB\xBF<!DOCTYPE html>", "<p>"},
      {"\xEF\xBB\xBF<p>", "\xEF\xBB\xBF", "<p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(demo::WithTimerWatch(c.html), c.before + watch + c.after);
  }
  EXPECT_EQ(std::string(demo::kTimerWatchScript).find('\n'), std::string::npos);
}

}  // namespace
