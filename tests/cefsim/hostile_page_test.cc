// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What a hostile or broken page gives the stand-in's browser process: a
// document parsed as Chromium's HTML5 parser does (scripting enabled), the
// files it may read (regular ones, bounded), and the URLs it refuses as
// Chromium's loaders do: FileURLToFilePath (net/base/filename_util.cc),
// DataURL::Parse (net/base/data_url.cc) and url::kMaxURLChars
// (navigation_controller_impl.cc). None of these may hang or crash the UI
// thread that reads them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "cefsim/browser/html_document.h"
#include "cefsim/browser/local_file.h"
#include "cefsim/browser/page_url.h"
#include "cefsim/channel/channel.h"
#include "gtest/gtest.h"
#include "tests/cefsim/document_scripts.h"

namespace {

using cefsim::browser::HtmlDocument;
using cefsim::browser::ReadHtmlDocument;
using cefsim::browser::ReadUrl;

using page_reader_support::Scripts;

// HTML's tokenizer and tree builder decide what is a script: text in
// RCDATA and RAWTEXT elements, attribute values, comments and bogus
// comments is none; template contents are inert; with scripting enabled
// noscript's content is raw text.
TEST(HostilePageTest, OnlyScriptsThatChromiumRunsAreRead) {
  struct Case {
    std::string html;
    std::string scripts;
  };
  const Case cases[] = {
      {"<p title=\"<script>a()</script>\">x</p><script>b()</script>",
       "inline:b()@1"},
      {"<textarea><script>a()</script></textarea><script>b()</script>",
       "inline:b()@1"},
      {"<title><script>a()</script></title>", ""},
      {"<style><script>a()</script></style>", ""},
      {"<xmp><script>a()</script></xmp>", ""},
      {"<noscript><script>a()</script></noscript><script>b()</script>",
       "inline:b()@1"},
      {"<body><noscript><p><script>a()</script></noscript><script>b()</script>",
       "inline:b()@1"},
      // Raw text ends at the first </noscript, wherever it stands.
      {"<noscript><!-- </noscript><script>b()</script> -->", "inline:b()@1"},
      {"<template><script>a()</script></template>", ""},
      // Outside foreign content both are bogus comments, to the first '>'.
      {"<![CDATA[<script>a()</script>]]>", ""},
      {"<![CDATA[ x ]]><script>b()</script>", "inline:b()@1"},
      {"<?php <script>a()</script> ?>", ""},
      {"<? x ><script>b()</script>", "inline:b()@1"},
      // A script's text ends at </script followed by space, / or >.
      {"<script>a('</scripty>'); b()</script>",
       "inline:a('</scripty>'); b()@1"},
      // <!--> is an empty comment; what follows is markup.
      {"<!--><script>b()</script>", "inline:b()@1"},
      {"<!---><script>b()</script>-->", "inline:b()@1"},
      // SVG scripts run (href names their source); MathML has none.
      {"<svg><script><![CDATA[s()]]></script></svg>", "inline:s()@1"},
      {"<svg><script href=s.js></script></svg>", "src:s.js"},
      {"<math><script>m()</script></math>", ""},
      // An empty src runs nothing; language counts when type is absent.
      {"<script src=\"\">a()</script><script language=vbscript>b()</script>"
       "<script language=javascript1.5>c()</script>",
       "inline:c()@1"},
      {"<table><script>t()</script><tr><td>x</table>", "inline:t()@1"},
      {"a\r\nb\rc\n<script>\r\nd()</script>", "inline:\nd()@4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Scripts(ReadHtmlDocument(c.html)), c.scripts);
  }
}

// A BOM decides a document's encoding before anything else (Blink's
// TextResourceDecoder); NUL in script text becomes U+FFFD.
TEST(HostilePageTest, BytesAreDecodedAsChromiumDecodesThem) {
  struct Case {
    std::string bytes;
    std::string scripts;
  };
  auto utf16 = [](const std::string& ascii, bool little) {
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : ascii) {
      out += little ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return out;
  };
  const Case cases[] = {
      {utf16("<script>a()</script>", true), "inline:a()@1"},
      {utf16("<script>b()</script>", false), "inline:b()@1"},
      // U+00E9 in UTF-16LE, then an odd last byte.
      {std::string("\xFF\xFE<\0s\0c\0r\0i\0p\0t\0>\0\xE9\0", 20) + "\x01",
       "inline:\xC3\xA9\xEF\xBF\xBD@1"},
      {"\xEF\xBB\xBF<script>c()</script>", "inline:c()@1"},
      {std::string("<script>a\0b</script>", 21),
       "inline:a\xEF\xBF\xBD"
       "b@1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(Scripts(ReadHtmlDocument(c.bytes)), c.scripts);
  }
}

std::string Repeat(const std::string& unit, size_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (size_t i = 0; i < count; ++i)
    out += unit;
  return out;
}

// Tree building costs the depth of open elements for each start tag: a
// document nesting by the hundred thousand is refused rather than parsed
// for minutes, while as many elements side by side, or unclosed ones that
// close themselves, are read.
TEST(HostilePageTest, DeepNestingIsRefusedAndWideDocumentsAreRead) {
  const std::string script = "<script>s()</script>";
  struct Case {
    std::string html;
    bool too_deep;
  };
  const Case cases[] = {
      {Repeat("<div>", 200000) + script, true},
      {Repeat("<span><b>", 100000) + script, true},
      {Repeat("<div></div>", 200000) + script, false},
      {Repeat("<p>x", 200000) + script, false},
      {Repeat("<li>x<td>y<br><img src=a>", 100000) + script, false},
      {Repeat("<div>", 100) + Repeat("<i></i>", 100000) + script, false},
      // Markup inside comments and raw text adds no depth.
      {"<!--" + Repeat("<div>", 200000) + "-->" + script, false},
      {"<textarea>" + Repeat("<div>", 200000) + "</textarea>" + script, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html.substr(0, 40));
    const HtmlDocument document = ReadHtmlDocument(c.html);
    EXPECT_EQ(document.too_deep, c.too_deep);
    EXPECT_EQ(Scripts(document), c.too_deep ? "" : "inline:s()@1");
  }
}

// Each noscript's raw text ends at the first "</noscript" after it, however
// many there are.
TEST(HostilePageTest, ManyNoscriptsEndWhereTheirRawTextEnds) {
  const std::string script = "<script>s()</script>";
  EXPECT_EQ(Scripts(ReadHtmlDocument(Repeat("<noscript>", 20000) + script)),
            "");
  EXPECT_EQ(Scripts(ReadHtmlDocument(Repeat("<noscript>", 20000) +
                                     "</noscript>" + script)),
            "inline:s()@1");
  EXPECT_EQ(
      Scripts(ReadHtmlDocument(
          Repeat("<noscript><script>n()</script></noscript>", 20000) + script)),
      "inline:s()@1");
}

// A noscript is what the tree builder makes one, wherever "<noscript"
// appears in the text: not in a comment, an attribute, a script's text or
// SVG (where it is an SVG element and its scripts run); its start tag ends
// at the tokenizer's '>', past quoted attribute values; "/>" does not close
// it, and its raw text may run to the end.
TEST(HostilePageTest, NoscriptsAreTheTreeBuildersNotTheTexts) {
  struct Case {
    std::string html;
    std::string scripts;
  };
  const Case cases[] = {
      {"<noscript title=\"a>b\" x='>'><script>a()</script></noscript>"
       "<script>b()</script>",
       "inline:b()@1"},
      {"<NoScript a=1 b = '2'c=3/>x<script>a()</script></NOSCRIPT >"
       "<script>b()</script>",
       "inline:b()@1"},
      {"<script>w('<noscript>')</script><script>b()</script></noscript>",
       "inline:w('<noscript>')@1 | inline:b()@1"},
      {"<!-- <noscript> --><script>b()</script></noscript>", "inline:b()@1"},
      {"<p title='<noscript>'><script>b()</script></noscript>", "inline:b()@1"},
      {"<svg><noscript><script>s()</script></noscript></svg>", "inline:s()@1"},
      {"<noscripts><script>b()</script></noscript>", "inline:b()@1"},
      {"<noscript><script>a()</script>", ""},
      {"<noscript>\n<script>a()</script>\n</noscript>\n<noscript>x</noscript>"
       "\n<script>b()</script>",
       "inline:b()@5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Scripts(ReadHtmlDocument(c.html)), c.scripts);
  }
}

class HostileFileTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hostile-page-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string dir_;
};

// Only regular files are read, and only up to a size: a FIFO would block
// open() for ever and a device read without end.
TEST_F(HostileFileTest, OnlyRegularFilesUpToTheLimitAreRead) {
  using cefsim::browser::ReadLocalFile;
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  std::ofstream(dir_ + "/small") << "12345";
  symlink("/dev/zero", (dir_ + "/zero-link").c_str());
  symlink("small", (dir_ + "/small-link").c_str());
  struct Case {
    std::string path;
    size_t limit;
    cef_errorcode_t error;
    std::string bytes;
  };
  const Case cases[] = {
      {dir_ + "/small", 5, ERR_NONE, "12345"},
      {dir_ + "/small-link", 5, ERR_NONE, "12345"},
      {dir_ + "/small", 4, ERR_FILE_TOO_BIG, ""},
      {dir_ + "/fifo", 1 << 20, ERR_FILE_NOT_FOUND, ""},
      {"/dev/zero", 1 << 20, ERR_FILE_NOT_FOUND, ""},
      {dir_ + "/zero-link", 1 << 20, ERR_FILE_NOT_FOUND, ""},
      {dir_, 1 << 20, ERR_FILE_NOT_FOUND, ""},
      {dir_ + "/none", 1 << 20, ERR_FILE_NOT_FOUND, ""},
      {dir_ + "/small/below", 1 << 20, ERR_FILE_NOT_FOUND, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string bytes = "stale";
    EXPECT_EQ(ReadLocalFile(c.path, c.limit, &bytes), c.error);
    EXPECT_EQ(bytes, c.bytes);
  }
  // The same through a file: URL, as a page or a script is read.
  EXPECT_EQ(ReadUrl("file://" + dir_ + "/fifo").error, ERR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadUrl("file:///dev/zero").error, ERR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadUrl("file://" + dir_ + "/small").text, "12345");
}

TEST(HostilePageTest, UrlsAreReadAsChromiumsLoadersReadThem) {
  struct Case {
    std::string url;
    cef_errorcode_t error;
    std::string text;
  };
  const Case cases[] = {
      // An encoded '/' or NUL in a file: path fails FileURLToFilePath.
      {"file:///etc%2Fhostname", ERR_FAILED, ""},
      {"file:///etc%2fhostname", ERR_FAILED, ""},
      {"file:///etc/hostname%00.html", ERR_FAILED, ""},
      {"file://server.example/etc/hostname", ERR_FAILED, ""},
      // A data: URL's fragment is not its content.
      {"data:text/html,<p>a</p>#<script>x()</script>", ERR_NONE, "<p>a</p>"},
      {"data:text/html;base64,PHA+#PHA+", ERR_NONE, "<p>"},
      // Forgiving base64: whitespace and padding as WHATWG has it.
      {"data:;base64,QQ", ERR_NONE, "A"},
      {"data:;base64,QQ==", ERR_NONE, "A"},
      {"data:;base64,Q%20Q%3D%3D", ERR_NONE, "A"},
      {"data:;base64,QUJD", ERR_NONE, "ABC"},
      {"data:;BASE64;charset=utf-8,QUJD", ERR_NONE, "ABC"},
      {"data:;base64,QQ=", ERR_INVALID_URL, ""},
      {"data:;base64,Q===", ERR_INVALID_URL, ""},
      {"data:;base64,QQ==QQ==", ERR_INVALID_URL, ""},
      {"data:;base64,Q", ERR_INVALID_URL, ""},
      {"data:;base64,QUJDR", ERR_INVALID_URL, ""},
      // URL parsing drops tabs and line breaks.
      {"data:text/html,a\tb\nc\rd", ERR_NONE, "abcd"},
      // Longer than url::kMaxURLChars: refused.
      {"data:text/html," + std::string(cefsim::browser::kMaxUrlChars, 'a'),
       ERR_INVALID_URL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 60));
    const cefsim::browser::UrlContent content = ReadUrl(c.url);
    EXPECT_EQ(content.error, c.error);
    EXPECT_EQ(content.text, c.text);
  }
  const std::string longest =
      "data:text/html," + std::string(cefsim::browser::kMaxUrlChars - 15, 'a');
  EXPECT_EQ(ReadUrl(longest).error, ERR_NONE);
}

// The browser fits a page's scripts into one channel message by these
// sizes: they are the encoded request's, byte for byte.
TEST(HostilePageTest, LoadPageSizesAreTheEncodedOnes) {
  using cefsim::channel::PageScript;
  cefsim::channel::LoadPage page{7, u"file:///p\u00e9.html", {}};
  page.scripts.push_back(PageScript{u"a()", u"file:///a.js"});
  page.scripts.push_back(PageScript{std::u16string(1000, u'x'), u""});
  size_t expected = cefsim::channel::LoadPageBaseSize(page.url);
  for (const PageScript& script : page.scripts)
    expected += cefsim::channel::PageScriptSize(script);
  std::string bytes;
  std::string error;
  ASSERT_TRUE(cefsim::channel::EncodeHostFrame(
      cefsim::channel::Request{42, page}, &bytes, &error))
      << error;
  EXPECT_EQ(bytes.size() - cefsim::channel::kHeaderSize, expected);
}

}  // namespace
