// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Blink's unique names of a main frame's children, which CEF gives as
// CefFrame::GetName() for a frame without a name of its own.
#include "cefsim/common/unique_name.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace cefsim_test {
namespace {

// UniqueNameHelper::GenerateNameForNewChildFrame for frames the parser
// makes: CalculateNameInternal keeps a name that is unique and not
// "_blank", else GenerateCandidate's frame path, counted by the siblings
// before the frame, and AppendUniqueSuffix's position when that is taken
// too (a main frame's child has an empty position list).
TEST(UniqueNameTest, NamesAreKeptUnlessTakenOrBlank) {
  const struct {
    const char16_t* assigned;
    const char16_t* unique;
  } kFrames[] = {
      {u"a", u"a"},
      {u"", u"<!--framePath //<!--frame1-->-->"},
      {u"_blank", u"<!--framePath //<!--frame2-->-->"},
      {u"a", u"<!--framePath //<!--frame3-->-->"},
      {u"<!--framePath //<!--frame5-->-->",
       u"<!--framePath //<!--frame5-->-->"},
      {u"", u"<!--framePath //<!--frame5-->--><!--framePosition/0-->"},
      {u"é 😀", u"é 😀"},
  };
  std::vector<std::u16string> assigned;
  for (const auto& frame : kFrames)
    assigned.push_back(frame.assigned);
  const std::vector<std::u16string> unique =
      cefsim::UniqueNamesOfMainFrameChildren(assigned);
  ASSERT_EQ(unique.size(), assigned.size());
  for (size_t i = 0; i < unique.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(unique[i], kFrames[i].unique);
  }
  EXPECT_TRUE(cefsim::UniqueNamesOfMainFrameChildren({}).empty());
}

}  // namespace
}  // namespace cefsim_test
