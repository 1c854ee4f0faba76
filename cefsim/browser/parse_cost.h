// A bound on what building a document's tree costs. The HTML tree builder
// looks through the stack of open elements for most start tags ("has a p
// element in button scope"), so a document nesting N elements deep costs
// N * N; Blink spreads that over time slices in the render process, while
// the stand-in reads pages on the browser's UI thread. A cheap scan
// estimates the sum of the stack depth over the tags, and a document
// whose estimate passes a budget linear in its size is not parsed.
#ifndef CEFSIM_BROWSER_PARSE_COST_H_
#define CEFSIM_BROWSER_PARSE_COST_H_

#include <cstdint>
#include <string>

namespace cefsim {
namespace browser {

// The scan's sum of open-element depths over start and end tags. It skips comments
// and the text of raw-text elements, does not count void elements and the
// elements that close their own kind (p, li, td...), and stops once
// |stop_above| is passed.
uint64_t EstimateTreeCost(const std::string& text, uint64_t stop_above);

// What a document of |size| bytes may cost: ordinary pages stay far below
// it (their depth is a few dozen), nesting by the ten thousand passes it.
uint64_t TreeCostBudget(size_t size);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_PARSE_COST_H_
