// The host kit's round trip through the real executable: the page runs in a
// render process of its own, and the kit's answers go back over the channel.
#include "hostkit/tests/round_trip_test.h"
#include "tests/e2e/executable_page.h"

namespace e2e {
namespace {

using hostkit_test::PageKind;
using hostkit_test::PageKindName;
using hostkit_test::RoundTripTest;

INSTANTIATE_TEST_SUITE_P(Pages,
                         RoundTripTest,
                         testing::Values(PageKind{"Executable",
                                                  &CreateExecutablePage}),
                         PageKindName);

}  // namespace
}  // namespace e2e
