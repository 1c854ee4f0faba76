/*
 * Turns the raw bytes of a page or script into UTF-8 text, with the leading bytes alone choosing
 * the decoding.
 */
#include "cefsim/browser/text_decoding.h"

#include "cefsim/common/utf.h"

namespace cefsim {
namespace browser {

std::string DecodeToUtf8(const std::string& bytes) {
  auto starts = [&bytes](const char* bom, size_t size) {
    return bytes.size() >= size && bytes.compare(0, size, bom, size) == 0;
  };
  if (starts("\xEF\xBB\xBF", 3))
    return bytes.substr(3);
  const bool little = starts("\xFF\xFE", 2);
  if (!little && !starts("\xFE\xFF", 2))
    return bytes;
  internal::String16 units;
  units.reserve(bytes.size() / 2);
  // Starts after the two BOM bytes and leaves out an unpaired last byte: FF FE 41 00 42 gives one
  // unit, 0x0041, then U+FFFD for the odd size.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned char a = static_cast<unsigned char>(bytes[i]);
    const unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16>(little ? a | (b << 8) : (a << 8) | b));
  }
  std::string text;
  internal::Utf16ToUtf8(units.data(), units.size(), &text);
  if (bytes.size() % 2 != 0)
    internal::AppendUtf8(0xFFFD, &text);
  return text;
}

}  // namespace browser
}  // namespace cefsim
