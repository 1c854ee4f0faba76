// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The encoding the page reader decodes a document or a script with, in
// Blink's order: TextResourceDecoder::CheckForBOM first, then the
// response's charset (BuildTextResourceDecoder's kEncodingFromHTTPHeader,
// from the Content-Type CEF's MakeResponseHeaders writes and net's
// HttpUtil::ParseContentType reads), then for a document the prescan of
// HTMLMetaCharsetParser::CheckForMetaCharset (with
// EncodingFromMetaAttributes), then the same-origin parent's encoding
// (kEncodingFromParentFrame), then windows-1252, the default; a script
// falls back on its document's. Labels are the Encoding Standard's.
#include <string>

#include "cefsim/browser/text_decoding.h"
#include "gtest/gtest.h"

namespace {

using cefsim::browser::ContentType;
using cefsim::browser::DecodeDocument;
using cefsim::browser::DecodeScript;
using cefsim::browser::EncodingForLabel;
using cefsim::browser::EncodingName;
using cefsim::browser::MetaCharset;
using cefsim::browser::ParseContentType;
using cefsim::browser::TextEncoding;

std::string Label(const std::string& label) {
  TextEncoding encoding;
  return EncodingForLabel(label, &encoding) ? EncodingName(encoding) : "none";
}

std::string Meta(const std::string& bytes) {
  TextEncoding encoding;
  return MetaCharset(bytes, &encoding) ? EncodingName(encoding) : "none";
}

TEST(TextDecodingTest, LabelsAndContentTypesAreReadAsTheStandardsSay) {
  EXPECT_EQ(Label(" UTF8 "), "UTF-8");
  EXPECT_EQ(Label("latin1"), "windows-1252");
  EXPECT_EQ(Label("US-ASCII"), "windows-1252");
  EXPECT_EQ(Label("ISO-8859-1"), "windows-1252");
  EXPECT_EQ(Label("utf-16"), "UTF-16LE");
  EXPECT_EQ(Label("utf-16be"), "UTF-16BE");
  EXPECT_EQ(Label("utf-7"), "none");
  EXPECT_EQ(Label(""), "none");

  const ContentType plain = ParseContentType("Text/HTML");
  EXPECT_EQ(plain.mime_type, "text/html");
  EXPECT_EQ(plain.charset, "");
  const ContentType quoted =
      ParseContentType("text/html; foo=bar; Charset=\"latin1\"; charset=utf-8");
  EXPECT_EQ(quoted.mime_type, "text/html");
  EXPECT_EQ(quoted.charset, "latin1");
  EXPECT_EQ(ParseContentType("text/html;base64").charset, "");
}

TEST(TextDecodingTest, TheMetaPrescanReadsTheHeadAndAtLeast1024Bytes) {
  const std::string filler(1100, 'x');
  struct Case {
    std::string bytes;
    const char* encoding;
  };
  const Case cases[] = {
      {"<meta charset=latin1>", "windows-1252"},
      {"<META CHARSET='utf-8'>", "UTF-8"},
      {"<meta http-equiv=\"Content-Type\" "
       "content=\"text/html; charset=iso-8859-1\">",
       "windows-1252"},
      // content without the pragma declares nothing.
      {"<meta content=\"text/html; charset=iso-8859-1\">", "none"},
      // The first of charset and content counts.
      {"<meta charset=utf-8 http-equiv=content-type content='charset=latin1'>",
       "UTF-8"},
      // A UTF-16 label in a meta means UTF-8.
      {"<meta charset=utf-16le>", "UTF-8"},
      {"<meta charset=bogus><meta charset=latin1>", "windows-1252"},
      // Comments and the text of scripts and titles hide markup.
      {"<!-- <meta charset=latin1> --><meta charset=utf-8>", "UTF-8"},
      {"<script>'<meta charset=latin1>'</script><meta charset=utf-8>", "UTF-8"},
      {"<title><meta charset=latin1></title>", "none"},
      // Head elements keep the scan going past 1024 bytes...
      {"<script>" + filler + "</script><meta charset=latin1>", "windows-1252"},
      // ... a body element stops it there, though not before.
      {"<p>" + filler + "<meta charset=latin1>", "none"},
      {"<p>short<meta charset=latin1>", "windows-1252"},
      {"<body>" + filler + "</body>", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 80));
    EXPECT_EQ(Meta(c.bytes), c.encoding);
  }
}

TEST(TextDecodingTest, ADocumentsEncodingComesInBlinksOrder) {
  const TextEncoding utf8 = TextEncoding::kUtf8;
  const TextEncoding latin = TextEncoding::kWindows1252;
  struct Case {
    const char* name;
    std::string bytes;
    const char* http_charset;
    const TextEncoding* inherited;
    const char* encoding;
    std::string text;
  };
  const Case cases[] = {
      {"nothing: windows-1252", "\xC3\xA9\x80\x81\x9F", "", nullptr,
       "windows-1252", "\xC3\x83\xC2\xA9\xE2\x82\xAC\xC2\x81\xC5\xB8"},
      {"the parent's", "\xC3\xA9", "", &utf8, "UTF-8", "\xC3\xA9"},
      {"a meta before the parent's", "<meta charset=latin1>\xE9", "", &utf8,
       "windows-1252", "<meta charset=latin1>\xC3\xA9"},
      {"the charset before a meta", "<meta charset=latin1>\xC3\xA9", "utf-8",
       nullptr, "UTF-8", "<meta charset=latin1>\xC3\xA9"},
      {"an unknown charset is passed over", "<meta charset=utf-8>\xC3\xA9",
       "x-unknown", &latin, "UTF-8", "<meta charset=utf-8>\xC3\xA9"},
      {"a BOM before all", "\xEF\xBB\xBF\xC3\xA9", "latin1", &latin, "UTF-8",
       "\xC3\xA9"},
      {"a UTF-16 BOM", std::string("\xFF\xFE\xE9\x00<\x00", 6), "utf-8",
       nullptr, "UTF-16LE", "\xC3\xA9<"},
      {"UTF-16BE by charset, odd length", std::string("\x00\xE9\x00", 3),
       "utf-16be", nullptr, "UTF-16BE", "\xC3\xA9\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = DecodeDocument(c.bytes, c.http_charset, c.inherited);
    EXPECT_STREQ(EncodingName(decoded.encoding), c.encoding);
    EXPECT_EQ(decoded.text, c.text);
  }
}

// ScriptResource: a script's own BOM or charset, else its document's
// encoding; a meta in a script means nothing.
TEST(TextDecodingTest, AScriptTakesItsDocumentsEncodingUnlessItHasItsOwn) {
  const std::string text = "'\xC3\xA9' // <meta charset=utf-8>";
  EXPECT_EQ(DecodeScript(text, "", TextEncoding::kWindows1252).text,
            "'\xC3\x83\xC2\xA9' // <meta charset=utf-8>");
  EXPECT_EQ(DecodeScript(text, "utf-8", TextEncoding::kWindows1252).text, text);
  EXPECT_EQ(
      DecodeScript("\xEF\xBB\xBF" + text, "latin1", TextEncoding::kWindows1252)
          .text,
      text);
  EXPECT_EQ(DecodeScript(text, "", TextEncoding::kUtf8).text, text);
}

}  // namespace
