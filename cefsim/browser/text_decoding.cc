// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/text_decoding.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/utf.h"

namespace cefsim {
namespace browser {
namespace {

using internal::AsciiLower;

// IsSpace lists the same five characters. The two must agree, since Trimmed uses this string and
// the scanners use IsSpace.
constexpr char kSpaces[] = " \t\n\r\f";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Strips space from both ends only. A value of nothing but space gives an empty string, and the
// early return matters there, because substr throws when its start is npos.
std::string Trimmed(const std::string& value) {
  const size_t begin = value.find_first_not_of(kSpaces);
  if (begin == std::string::npos)
    return std::string();
  // A character that is no space exists by now, so find_last_not_of cannot miss. For " a b " the
  // first is at 1 and the last at 3, so 3 + 1 - 1 = 3 characters are kept.
  return value.substr(begin, value.find_last_not_of(kSpaces) + 1 - begin);
}

// The Encoding Standard's labels of the encodings decoded here.
struct Label {
  const char* label;
  TextEncoding encoding;
};
// Every label is in lower case because EncodingForLabel lowers its input and compares exactly; an
// entry with a capital would never match. The ASCII and Latin-1 labels all mean windows-1252, and
// UTF-16 without a byte order means little-endian.
constexpr Label kLabels[] = {
    {"unicode-1-1-utf-8", TextEncoding::kUtf8},
    {"unicode11utf8", TextEncoding::kUtf8},
    {"unicode20utf8", TextEncoding::kUtf8},
    {"utf-8", TextEncoding::kUtf8},
    {"utf8", TextEncoding::kUtf8},
    {"x-unicode20utf8", TextEncoding::kUtf8},
    {"ansi_x3.4-1968", TextEncoding::kWindows1252},
    {"ascii", TextEncoding::kWindows1252},
    {"cp1252", TextEncoding::kWindows1252},
    {"cp819", TextEncoding::kWindows1252},
    {"csisolatin1", TextEncoding::kWindows1252},
    {"ibm819", TextEncoding::kWindows1252},
    {"iso-8859-1", TextEncoding::kWindows1252},
    {"iso-ir-100", TextEncoding::kWindows1252},
    {"iso8859-1", TextEncoding::kWindows1252},
    {"iso88591", TextEncoding::kWindows1252},
    {"iso_8859-1", TextEncoding::kWindows1252},
    {"iso_8859-1:1987", TextEncoding::kWindows1252},
    {"l1", TextEncoding::kWindows1252},
    {"latin1", TextEncoding::kWindows1252},
    {"us-ascii", TextEncoding::kWindows1252},
    {"windows-1252", TextEncoding::kWindows1252},
    {"x-cp1252", TextEncoding::kWindows1252},
    {"unicodefffe", TextEncoding::kUtf16Be},
    {"utf-16be", TextEncoding::kUtf16Be},
    {"csunicode", TextEncoding::kUtf16Le},
    {"iso-10646-ucs-2", TextEncoding::kUtf16Le},
    {"ucs-2", TextEncoding::kUtf16Le},
    {"unicode", TextEncoding::kUtf16Le},
    {"unicodefeff", TextEncoding::kUtf16Le},
    {"utf-16", TextEncoding::kUtf16Le},
    {"utf-16le", TextEncoding::kUtf16Le},
};

// windows-1252's bytes 0x80 to 0x9F (the Encoding Standard's index); the
// five it leaves unassigned are the C1 controls of the same value.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool StartsWith(const std::string& bytes, const char* prefix, size_t size) {
  return bytes.size() >= size && bytes.compare(0, size, prefix, size) == 0;
}

// TextResourceDecoder::CheckForBOM: the BOM's encoding and its length.
size_t BomOf(const std::string& bytes, TextEncoding* encoding) {
  if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
    *encoding = TextEncoding::kUtf8;
    return 3;
  }
  if (StartsWith(bytes, "\xFE\xFF", 2)) {
    *encoding = TextEncoding::kUtf16Be;
    return 2;
  }
  if (StartsWith(bytes, "\xFF\xFE", 2)) {
    *encoding = TextEncoding::kUtf16Le;
    return 2;
  }
  // |*encoding| stays as the caller set it, which DecodeToUtf8 relies on for its UTF-8 default.
  return 0;
}

// Turns the bytes from |start| on into UTF-8. |start| must not exceed the size, or the
// subtractions below would wrap; callers pass BomOf's result, the length of a prefix that was
// found.
std::string DecodeFrom(const std::string& bytes,
                       size_t start,
                       TextEncoding encoding) {
  std::string text;
  switch (encoding) {
    case TextEncoding::kUtf8:
      // Copied without a check, so a malformed sequence stays in the text as it came.
      return bytes.substr(start);
    case TextEncoding::kWindows1252:
      text.reserve(bytes.size() - start);
      for (size_t i = start; i < bytes.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative, pass the ASCII test below
        // and never reach the table.
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        // Three ranges: ASCII is kept, 0x80 to 0x9F goes through the table, and from 0xA0 up the
        // byte is its own code point. Byte 0x93 takes entry 0x13 (19), U+201C; byte 0xE9 becomes
        // U+00E9.
        if (byte < 0x80)
          text.push_back(static_cast<char>(byte));
        else if (byte < 0xA0)
          internal::AppendUtf8(k1252High[byte - 0x80], &text);
        else
          internal::AppendUtf8(byte, &text);
      }
      return text;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: {
      const bool little = encoding == TextEncoding::kUtf16Le;
      internal::String16 units;
      units.reserve((bytes.size() - start) / 2);
      // Needs both bytes of a unit, so an odd last byte is left for the check after the loop.
      for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        const unsigned char a = static_cast<unsigned char>(bytes[i]);
        const unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
        // The letter A is 41 00 in little-endian and 00 41 in big-endian; both give 0x0041.
        units.push_back(
            static_cast<char16>(little ? a | (b << 8) : (a << 8) | b));
      }
      internal::Utf16ToUtf8(units.data(), units.size(), &text);
      // Half a unit at the end becomes one U+FFFD. Five bytes after a two-byte BOM are three to
      // decode: one unit and one replacement character.
      if ((bytes.size() - start) % 2 != 0)
        internal::AppendUtf8(0xFFFD, &text);
      return text;
    }
  }
  return text;
}

// The HTML tokenizer's reading of a tag's attributes from |*at|, up to and
// past its '>': names in lower case, the first of a name kept, character
// references left as written.
std::vector<std::pair<std::string, std::string>> ReadAttributes(
    const std::string& text,
    size_t* at) {
  std::vector<std::pair<std::string, std::string>> attributes;
  // For <meta charset="utf-8"> the caller passes 5, just past the tag's name. The value is read
  // from 15 to 20, the '>' stands at 21, and |*at| leaves as 22.
  size_t i = *at;
  const size_t n = text.size();
  while (i < n) {
    // A slash between attributes separates them just as space does.
    while (i < n && (IsSpace(text[i]) || text[i] == '/'))
      ++i;
    if (i >= n || text[i] == '>')
      break;
    const size_t name_start = i++;  // A first '=' belongs to the name.
    while (i < n && !IsSpace(text[i]) && text[i] != '/' && text[i] != '>' &&
           text[i] != '=') {
      ++i;
    }
    const std::string name =
        AsciiLower(text.substr(name_start, i - name_start));
    while (i < n && IsSpace(text[i]))
      ++i;
    // Stays empty for an attribute with no '=', which is still recorded by name.
    std::string value;
    if (i < n && text[i] == '=') {
      ++i;
      while (i < n && IsSpace(text[i]))
        ++i;
      if (i < n && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i++];
        // Inside quotes, space and '>' belong to the value. A quote never closed takes the rest of
        // the text: find gives npos, which min turns into |n|.
        const size_t end = std::min(text.find(quote, i), n);
        value = text.substr(i, end - i);
        i = end < n ? end + 1 : n;
      } else {
        // Without quotes only space or '>' ends the value, so a slash just before the '>' becomes
        // part of it.
        const size_t start = i;
        while (i < n && !IsSpace(text[i]) && text[i] != '>')
          ++i;
        value = text.substr(start, i - start);
      }
    }
    const bool seen = std::any_of(
        attributes.begin(), attributes.end(),
        [&name](const auto& attribute) { return attribute.first == name; });
    if (!seen)
      attributes.push_back({name, value});
  }
  *at = i < n ? i + 1 : n;
  return attributes;
}

// HTML's "extracting a character encoding from a meta element", as Blink's
// ExtractCharset reads a content attribute.
std::string CharsetOfMetaContent(const std::string& content) {
  // Only for searching. Offsets found here also index |content|, so the two must stay equal in
  // length, and the value returned keeps its case.
  const std::string lower = AsciiLower(content);
  for (size_t at = lower.find("charset"); at != std::string::npos;
       at = lower.find("charset", at)) {
    // In "text/html; charset=utf-8" the word is found at 11, the '=' at 18, and the value starts
    // at 19.
    size_t i = at + 7;
    while (i < lower.size() && IsSpace(lower[i]))
      ++i;
    if (i >= lower.size() || lower[i] != '=') {
      // The word without a '=' is no declaration. The search goes on from here, past the word, so
      // it moves forward and can find a later "charset=".
      at = i;
      continue;
    }
    ++i;
    while (i < lower.size() && IsSpace(lower[i]))
      ++i;
    if (i < lower.size() && (lower[i] == '"' || lower[i] == '\'')) {
      const char quote = lower[i++];
      const size_t end = content.find(quote, i);
      // An opening quote with no partner declares nothing, rather than the rest of the content.
      if (end == std::string::npos)
        return std::string();
      return content.substr(i, end - i);
    }
    const size_t start = i;
    while (i < lower.size() && !IsSpace(lower[i]) && lower[i] != ';')
      ++i;
    return content.substr(start, i - start);
  }
  return std::string();
}

// Blink's EncodingFromMetaAttributes: charset, or content beside an
// http-equiv of content-type, whichever comes first.
bool MetaDeclares(
    const std::vector<std::pair<std::string, std::string>>& attributes,
    TextEncoding* encoding) {
  // Judged only after the loop, because http-equiv may stand after the content attribute it gives
  // meaning to.
  bool got_pragma = false;
  bool from_charset = false;
  std::string charset;
  for (const auto& attribute : attributes) {
    if (attribute.first == "http-equiv") {
      if (AsciiLower(Trimmed(attribute.second)) == "content-type")
        got_pragma = true;
    } else if (charset.empty() && attribute.first == "charset") {
      charset = attribute.second;
      from_charset = true;
    } else if (charset.empty() && attribute.first == "content") {
      charset = CharsetOfMetaContent(attribute.second);
    }
  }
  if (charset.empty() || !(from_charset || got_pragma))
    return false;
  if (!EncodingForLabel(charset, encoding))
    return false;
  // The prescan found this tag by reading single ASCII bytes, which UTF-16 text would not have
  // matched, so such a declaration is taken to mean UTF-8.
  if (*encoding == TextEncoding::kUtf16Le ||
      *encoding == TextEncoding::kUtf16Be) {
    *encoding = TextEncoding::kUtf8;
  }
  return true;
}

// Tags after which HTMLMetaCharsetParser still counts itself in the head.
bool KeepsHead(const std::string& tag, bool end) {
  static const char* const kHeadTags[] = {
      "script", "noscript", "style", "link", "meta", "object", "title", "base"};
  if (std::find_if(std::begin(kHeadTags), std::end(kHeadTags),
                   [&tag](const char* name) { return tag == name; }) !=
      std::end(kHeadTags)) {
    return true;
  }
  // Only the start tags of these two keep the head: </head> ends it, as does any tag not listed,
  // such as <body>.
  return !end && (tag == "html" || tag == "head");
}

// The tokenizer's text states that a start tag switches to
// (HTMLTokenizer::UpdateStateFor, scripting off as in the prescan's).
bool StartsRawText(const std::string& tag) {
  static const char* const kTags[] = {"script", "style",    "xmp",
                                      "iframe", "noembed",  "noframes",
                                      "title",  "textarea", "plaintext"};
  return std::find_if(std::begin(kTags), std::end(kTags),
                      [&tag](const char* name) { return tag == name; }) !=
         std::end(kTags);
}

// Where raw text of |tag| starting at |at| ends: at its end tag.
size_t RawTextEnd(const std::string& lower, size_t at, const std::string& tag) {
  // Nothing ends plaintext, not even its own end tag.
  if (tag == "plaintext")
    return lower.size();
  const std::string end_tag = "</" + tag;
  for (size_t found = lower.find(end_tag, at); found != std::string::npos;
       found = lower.find(end_tag, found + 1)) {
    // The name must end here as well: "</scripts>" does not close a script.
    const size_t after = found + end_tag.size();
    if (after >= lower.size() || IsSpace(lower[after]) || lower[after] == '/' ||
        lower[after] == '>') {
      return found;
    }
  }
  // Never closed, so the rest of the document is raw text and a meta tag within it is not seen.
  return lower.size();
}

}  // namespace

const char* EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8:
      return "UTF-8";
    case TextEncoding::kUtf16Le:
      return "UTF-16LE";
    case TextEncoding::kUtf16Be:
      return "UTF-16BE";
    case TextEncoding::kWindows1252:
      return "windows-1252";
  }
  return "UTF-8";
}

// Ignores case and surrounding space. |*encoding| is written only on a match, so callers can try
// one source after another on the same variable.
bool EncodingForLabel(const std::string& label, TextEncoding* encoding) {
  const std::string name = AsciiLower(Trimmed(label));
  for (const Label& known : kLabels) {
    if (name == known.label) {
      *encoding = known.encoding;
      return true;
    }
  }
  return false;
}

// Splits the value at its semicolons: "Text/HTML; Charset="UTF-8"" gives the type text/html and
// the charset UTF-8. The type is lowered, the charset keeps its case for EncodingForLabel to
// handle.
ContentType ParseContentType(const std::string& value) {
  ContentType type;
  const size_t semicolon = value.find(';');
  type.mime_type = AsciiLower(Trimmed(value.substr(0, semicolon)));
  for (size_t at = semicolon; at != std::string::npos;) {
    const size_t next = value.find(';', at + 1);
    const std::string parameter = value.substr(
        at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    // Moved on before the continue below, or a parameter other than charset would be read forever.
    at = next;
    const size_t equals = parameter.find('=');
    if (equals == std::string::npos ||
        AsciiLower(Trimmed(parameter.substr(0, equals))) != "charset") {
      continue;
    }
    std::string charset = Trimmed(parameter.substr(equals + 1));
    // The size test keeps a lone quote, which is both front and back, from being taken for a pair.
    if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"')
      charset = charset.substr(1, charset.size() - 2);
    // The first charset parameter counts.
    if (type.charset.empty())
      type.charset = charset;
  }
  return type;
}

// Steps through the markup token by token, so that a meta tag inside a comment, a quoted attribute
// or raw text does not count. The first meta tag that names a known encoding wins; when none does,
// |*encoding| is untouched.
bool MetaCharset(const std::string& bytes, TextEncoding* encoding) {
  // Binds only once the head is over. While only head tags have been met, the scan runs on to the
  // end of the bytes.
  constexpr size_t kBytesToCheckUnconditionally = 1024;
  // Bytes as Latin-1 characters, as the prescan reads them.
  const std::string lower = AsciiLower(bytes);
  const size_t n = bytes.size();
  bool in_head = true;
  size_t i = 0;
  while (i < n) {
    if (bytes[i] != '<') {
      i = std::min(bytes.find('<', i), n);
    } else if (StartsWith(bytes.substr(i, 4), "<!--", 4)) {
      // "<!-->" and "<!--->" end at once.
      size_t end = bytes.find("-->", i + 2);
      // "<!-->" has its "-->" at 2, since the search starts on the opening dashes, and the scan
      // resumes at 5. An unclosed comment takes the rest.
      i = end == std::string::npos ? n : end + 3;
    } else if (i + 1 < n && (bytes[i + 1] == '!' || bytes[i + 1] == '?')) {
      // With no '>' left, min picks n - 1 and the sum is |n|, which ends the loop.
      i = std::min(bytes.find('>', i), n - 1) + 1;
    } else if (i + 2 < n && bytes[i + 1] == '/' && IsAsciiAlpha(bytes[i + 2])) {
      size_t at = i + 2;
      while (at < n && !IsSpace(bytes[at]) && bytes[at] != '/' &&
             bytes[at] != '>') {
        ++at;
      }
      const std::string tag = lower.substr(i + 2, at - i - 2);
      // The attributes are dropped; the call is made to find the tag's real end, past any '>' in
      // quotes.
      ReadAttributes(bytes, &at);
      i = at;
      if (!KeepsHead(tag, true))
        in_head = false;
    } else if (i + 1 < n && IsAsciiAlpha(bytes[i + 1])) {
      size_t at = i + 1;
      while (at < n && !IsSpace(bytes[at]) && bytes[at] != '/' &&
             bytes[at] != '>') {
        ++at;
      }
      const std::string tag = lower.substr(i + 1, at - i - 1);
      const auto attributes = ReadAttributes(bytes, &at);
      i = at;
      // A meta tag with an unknown label does not stop the scan, and a later one may still decide.
      if (tag == "meta" && MetaDeclares(attributes, encoding))
        return true;
      if (!KeepsHead(tag, false))
        in_head = false;
      if (StartsRawText(tag)) {
        // The raw text is one token, the end tag the next.
        i = RawTextEnd(lower, i, tag);
      }
    } else {
      // A '<' that opens no tag is plain text.
      ++i;
    }
    // Tested between tokens, so one that begins before the limit is still read whole.
    if (!in_head && i >= kBytesToCheckUnconditionally)
      return false;
  }
  return false;
}

DecodedText DecodeDocument(const std::string& bytes,
                           const std::string& http_charset,
                           const TextEncoding* inherited) {
  DecodedText decoded;
  const size_t bom = BomOf(bytes, &decoded.encoding);
  // The order is the precedence: BOM, HTTP charset, meta tag. Each test runs only if those before
  // it failed, so a weaker source cannot overwrite a stronger one. An empty or unknown HTTP
  // charset falls through to the meta tag.
  if (!bom && !EncodingForLabel(http_charset, &decoded.encoding) &&
      !MetaCharset(bytes, &decoded.encoding)) {
    decoded.encoding = inherited ? *inherited : TextEncoding::kWindows1252;
  }
  // |bom| is also the offset to start from, so the mark itself never enters the text.
  decoded.text = DecodeFrom(bytes, bom, decoded.encoding);
  return decoded;
}

DecodedText DecodeScript(const std::string& bytes,
                         const std::string& http_charset,
                         TextEncoding document_encoding) {
  DecodedText decoded;
  const size_t bom = BomOf(bytes, &decoded.encoding);
  // A script has no meta tag to consult, so after the BOM and HTTP charset its document's encoding
  // decides.
  if (!bom && !EncodingForLabel(http_charset, &decoded.encoding))
    decoded.encoding = document_encoding;
  decoded.text = DecodeFrom(bytes, bom, decoded.encoding);
  return decoded;
}

// For bytes with no declared charset: a BOM may select UTF-16, and anything else is taken as
// UTF-8.
std::string DecodeToUtf8(const std::string& bytes) {
  TextEncoding encoding = TextEncoding::kUtf8;
  const size_t bom = BomOf(bytes, &encoding);
  return DecodeFrom(bytes, bom, encoding);
}

}  // namespace browser
}  // namespace cefsim
