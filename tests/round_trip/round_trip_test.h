// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The round trip tests (round_trip_test.cc) are written once over
// PageConnection; each test binary instantiates them as Pages/RoundTripTest.*
// with the connections it can make, named after the connection.
#ifndef TESTS_ROUND_TRIP_ROUND_TRIP_TEST_H_
#define TESTS_ROUND_TRIP_ROUND_TRIP_TEST_H_

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "gtest/gtest.h"
#include "tests/round_trip/page_connection.h"

namespace round_trip {

struct PageKind {
  const char* name;  // Ends the test's name: a letters-and-digits word.
  std::function<std::unique_ptr<PageConnection>()> create;
};

inline void PrintTo(const PageKind& kind, std::ostream* out) {
  *out << kind.name;
}

inline std::string PageKindName(const testing::TestParamInfo<PageKind>& info) {
  return info.param.name;
}

class RoundTripTest : public testing::TestWithParam<PageKind> {};

}  // namespace round_trip

#endif  // TESTS_ROUND_TRIP_ROUND_TRIP_TEST_H_
