// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The round trip over the stand-in's render process in this process.
#include "tests/round_trip/page_connection.h"
#include "tests/round_trip/round_trip_test.h"

namespace round_trip {
namespace {

INSTANTIATE_TEST_SUITE_P(Pages,
                         RoundTripTest,
                         testing::Values(PageKind{"InProcess",
                                                  &CreateInProcessPage}),
                         PageKindName);

}  // namespace
}  // namespace round_trip
