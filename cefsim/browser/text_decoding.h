// The bytes of a page or a script as text: the byte order mark decides the
// encoding, as in Blink's TextResourceDecoder, which honours a BOM before
// any charset; without one the stand-in reads UTF-8.
#ifndef CEFSIM_BROWSER_TEXT_DECODING_H_
#define CEFSIM_BROWSER_TEXT_DECODING_H_

#include <string>

namespace cefsim {
namespace browser {

// UTF-8 without its BOM; UTF-16 (either order, BOM first) decoded to UTF-8
// with U+FFFD for lone surrogates and an odd last byte. Other bytes are
// returned as they are: invalid UTF-8 is replaced where it is read.
std::string DecodeToUtf8(const std::string& bytes);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_TEXT_DECODING_H_
