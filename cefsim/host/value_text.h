// CEF values as readable, typed text for the host's output:
//   null, bool true, int -3, double 0.1, double -0, string "h\u00e9",
//   binary 3 bytes 01 02 ff, list [double 1, list []],
//   dictionary {"key": string "value"}.
// Strings show as UTF-8; quotes, backslashes, control characters, lone
// surrogates and U+2028/U+2029 are escaped, so one value stays on one line.
#ifndef CEFSIM_HOST_VALUE_TEXT_H_
#define CEFSIM_HOST_VALUE_TEXT_H_

#include <cstddef>
#include <string>

#include "include/cef_values.h"

namespace host {

std::string QuoteText(const std::u16string& text);

// Entry |index| of |list|.
std::string DescribeEntry(CefRefPtr<CefListValue> list, size_t index);

// Entries from |first| on, separated by ", ".
std::string DescribeEntries(CefRefPtr<CefListValue> list, size_t first);

}  // namespace host

#endif  // CEFSIM_HOST_VALUE_TEXT_H_
