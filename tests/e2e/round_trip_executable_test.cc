// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The host kit's round trip through the real executable: the page runs in a
// render process of its own, and the kit's answers go back over the channel.
#include "tests/e2e/executable_page.h"
#include "tests/round_trip/round_trip_test.h"

namespace e2e {
namespace {

using round_trip::PageKind;
using round_trip::PageKindName;
using round_trip::RoundTripTest;

INSTANTIATE_TEST_SUITE_P(Pages,
                         RoundTripTest,
                         testing::Values(PageKind{"Executable",
                                                  &CreateExecutablePage}),
                         PageKindName);

}  // namespace
}  // namespace e2e
