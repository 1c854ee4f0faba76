// The browser process's name for the common AsciiLower.
#ifndef CEFSIM_BROWSER_ASCII_LOWER_H_
#define CEFSIM_BROWSER_ASCII_LOWER_H_

#include "cefsim/src/common/ascii_lower.h"

namespace cefsim {
namespace browser {

using internal::AsciiLower;

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_ASCII_LOWER_H_
