// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The bytes of a page or a script as text, in the encoding Blink would pick:
// a byte order mark first, then the response's charset, then (documents
// only) a <meta> of the document's first bytes, then the same-origin
// parent's encoding (documents) or the document's (scripts), then
// windows-1252, Chromium's default (TextResourceDecoder,
// BuildTextResourceDecoder, HTMLMetaCharsetParser, ScriptResource).
#ifndef CEFSIM_BROWSER_TEXT_DECODING_H_
#define CEFSIM_BROWSER_TEXT_DECODING_H_

#include <string>

namespace cefsim {
namespace browser {

// The encodings the stand-in decodes.
enum class TextEncoding { kUtf8, kUtf16Le, kUtf16Be, kWindows1252 };

// The Encoding Standard's name: "UTF-8", "windows-1252", ...
const char* EncodingName(TextEncoding encoding);

// The Encoding Standard's "get an encoding" for the labels of the encodings
// above (spaces around it and case do not count). False for any other
// label, of an encoding the stand-in does not decode or of none.
bool EncodingForLabel(const std::string& label, TextEncoding* encoding);

// A Content-Type value, "text/html; charset=utf-8", as CEF makes it from
// CefResponse's MIME type and charset (MakeContentTypeValue) and net reads
// it (HttpUtil::ParseContentType): the type in lower case, and the charset
// parameter's value, unquoted, or "".
struct ContentType {
  std::string mime_type;
  std::string charset;
};
ContentType ParseContentType(const std::string& value);

// The encoding a <meta charset> or <meta http-equiv=Content-Type content>
// of |bytes| declares, read as Blink's HTMLMetaCharsetParser reads it: up to
// the first tag a head cannot hold, and at least 1024 bytes. A UTF-16 label
// there means UTF-8, as in TextResourceDecoder::SetEncoding.
bool MetaCharset(const std::string& bytes, TextEncoding* encoding);

struct DecodedText {
  std::string text;  // UTF-8, the BOM left out.
  TextEncoding encoding = TextEncoding::kUtf8;
};

// A document's bytes: the BOM, |http_charset|, the meta prescan,
// |inherited| (the same-origin parent's encoding, or null), windows-1252.
DecodedText DecodeDocument(const std::string& bytes,
                           const std::string& http_charset,
                           const TextEncoding* inherited);

// A classic script's bytes: the BOM, |http_charset|, then the encoding of
// the document that loads it.
DecodedText DecodeScript(const std::string& bytes,
                         const std::string& http_charset,
                         TextEncoding document_encoding);

// UTF-8 without its BOM; UTF-16 (either order, BOM first) decoded to UTF-8
// with U+FFFD for lone surrogates and an odd last byte. Other bytes are
// returned as they are: invalid UTF-8 is replaced where it is read.
std::string DecodeToUtf8(const std::string& bytes);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_TEXT_DECODING_H_
