// CEF values as readable, typed text for a host's logs: the one notation of
// the demo's output and of the tests' expectations:
//   null, bool true, int -3, double 0.1, double -0, string "h\u00e9",
//   binary 3 bytes 01 02 ff, list [double 1, list []],
//   dictionary {"key": string "value"}.
// Strings show as UTF-8; quotes, backslashes, control characters, lone
// surrogates and U+2028/U+2029 are escaped, so one value stays on one line.
#ifndef HOSTKIT_VALUE_TEXT_H_
#define HOSTKIT_VALUE_TEXT_H_

#include <cstddef>
#include <string>

#include "include/cef_values.h"

namespace hostkit {

std::string QuoteText(const std::u16string& text);
// The same escapes without the quotes (and quotes left as they are): for
// page text in a log line, so a page cannot start a line of its own.
std::string EscapeText(const std::u16string& text);

// The whole tree; "null" for no value at all.
std::string DescribeValue(CefRefPtr<CefValue> value);

// Entries from |first| on, separated by ", ", as a log line shows them:
// lists and dictionaries deeper than 16 levels show as "list [...]".
std::string DescribeEntries(CefRefPtr<CefListValue> list, size_t first);

}  // namespace hostkit

#endif  // HOSTKIT_VALUE_TEXT_H_
