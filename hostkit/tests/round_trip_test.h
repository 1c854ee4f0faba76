// The round trip tests (round_trip_test.cc) are written once over
// PageConnection; each test binary instantiates them as Pages/RoundTripTest.*
// with the connections it can make, named after the connection.
#ifndef HOSTKIT_TESTS_ROUND_TRIP_TEST_H_
#define HOSTKIT_TESTS_ROUND_TRIP_TEST_H_

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "gtest/gtest.h"
#include "hostkit/tests/page_connection.h"

namespace hostkit_test {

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

}  // namespace hostkit_test

#endif  // HOSTKIT_TESTS_ROUND_TRIP_TEST_H_
