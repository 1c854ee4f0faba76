// The round trip over the stand-in's render process in this process.
#include "hostkit/tests/page_connection.h"
#include "hostkit/tests/round_trip_test.h"

namespace hostkit_test {
namespace {

INSTANTIATE_TEST_SUITE_P(Pages,
                         RoundTripTest,
                         testing::Values(PageKind{"InProcess",
                                                  &CreateInProcessPage}),
                         PageKindName);

}  // namespace
}  // namespace hostkit_test
