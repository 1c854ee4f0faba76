// The stand-in browser process's page reader: the two elements it reads,
// how URLs resolve, which site decides a frame's render process, and what
// data: URLs hold. Site rules follow Chromium's SiteInfo for these schemes
// (content/browser/site_info.cc) and data: sub-frames staying with their
// initiator (content/browser/renderer_host/render_frame_host_manager.cc,
// CanUseSourceSiteInstance); the local file hosts follow
// net/base/filename_util.cc (FileURLToFilePath on POSIX).
#include <string>
#include <vector>

#include "cefsim/browser/html_document.h"
#include "cefsim/browser/page_url.h"
#include "gtest/gtest.h"

namespace {

using cefsim::browser::HtmlDocument;
using cefsim::browser::ReadHtmlDocument;

// Each script as "src:URL" or "inline:CODE@LINE", in order.
std::string Scripts(const HtmlDocument& document) {
  std::string text;
  for (const auto& script : document.scripts) {
    text += (text.empty() ? "" : " | ") +
            (script.has_src
                 ? "src:" + script.src
                 : "inline:" + script.code + "@" + std::to_string(script.line));
  }
  return text;
}

std::string Iframes(const HtmlDocument& document) {
  std::string text;
  for (const auto& iframe : document.iframes)
    text += (text.empty() ? "" : " | ") + iframe.src + "#" + iframe.name;
  return text;
}

TEST(PageReaderTest, ReadsScriptsAndIframesInDocumentOrderOnly) {
  struct Case {
    const char* html;
    const char* scripts;
    const char* iframes;
  };
  const Case cases[] = {
      {"<script>a()</script><script src=b.js></script>",
       "inline:a()@1 | src:b.js", ""},
      {"<SCRIPT Src='x.js'>ignored()</SCRIPT>", "src:x.js", ""},
      {"\n\n<script>\nc()</script>", "inline:\nc()@3", ""},
      // The script's text ends at the first </script, whatever it holds.
      {"<script>let s = '<b>';</script >", "inline:let s = '<b>';@1", ""},
      {"<!-- <script>hidden()</script> --><script>shown()</script>",
       "inline:shown()@1", ""},
      {"<script type=module>m()</script><script type='text/template'>t"
       "</script><script type=\" Text/JavaScript \">j()</script>",
       "inline:j()@1", ""},
      {"<iframe src=a.html></iframe><iframe name=\"x&amp;y\" "
       "src='b.html?q=1&amp;r'>"
       "<iframe src=\"\"></iframe><iframe name=none>",
       "", "a.html# | b.html?q=1&r#x&y"},
      {"<p>text <b>bold</b></p><div src=no.js></div>", "", ""},
      {"<script src=\"&#x61;.js\" src=second.js></script>", "src:a.js", ""},
      {"<script>unterminated()", "inline:unterminated()@1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    const HtmlDocument document = ReadHtmlDocument(c.html);
    EXPECT_EQ(Scripts(document), c.scripts);
    EXPECT_EQ(Iframes(document), c.iframes);
  }
}

TEST(PageReaderTest, UrlsResolveAgainstTheDocument) {
  struct Case {
    const char* base;
    const char* reference;
    const char* resolved;
  };
  const Case cases[] = {
      {"file:///a/b/page.html", "x.js", "file:///a/b/x.js"},
      {"file:///a/b/page.html", "../x.js", "file:///a/x.js"},
      {"file:///a/b/page.html", "../../../../x.js", "file:///x.js"},
      {"file:///a/b/page.html", "./c/./x.js?v=1#top", "file:///a/b/c/x.js"},
      {"file:///a/b/page.html", "/x.js", "file:///x.js"},
      {"file:///a/b/page.html", "//pages.localhost/a/x.html",
       "file://pages.localhost/a/x.html"},
      {"file://app.localhost/a/page.html", "x.js",
       "file://app.localhost/a/x.js"},
      {"file:///a/page.html", "data:text/html,hi", "data:text/html,hi"},
      // No scheme starts with a digit: a relative reference.
      {"file:///a/page.html", "1x:y.js", "file:///a/1x:y.js"},
      // A data: URL is no base for relative references.
      {"data:text/html,<p>", "x.js", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.reference);
    EXPECT_EQ(cefsim::browser::ResolveUrl(c.base, c.reference), c.resolved);
  }
}

TEST(PageReaderTest, AFileUrlsSiteIsItsHost) {
  using cefsim::browser::SiteOf;
  EXPECT_EQ(SiteOf("file:///a/x.html"), SiteOf("file:///b/y.html"));
  EXPECT_EQ(SiteOf("file:///a/x.html"), SiteOf("file://localhost/a/x.html"));
  EXPECT_EQ(SiteOf("file://LOCALHOST/a"), SiteOf("file:///b"));
  EXPECT_NE(SiteOf("file:///a/x.html"), SiteOf("file://pages.localhost/a"));
  EXPECT_EQ(SiteOf("file://pages.localhost/a"),
            SiteOf("file://Pages.Localhost/b"));
  EXPECT_EQ(SiteOf("data:text/html,x"), "");
}

TEST(PageReaderTest, DataUrlsDecodeAndOtherSchemesDoNotLoad) {
  using cefsim::browser::ReadUrl;
  struct Case {
    const char* url;
    cef_errorcode_t error;
    const char* text;
  };
  const Case cases[] = {
      {"data:text/html,%3Cscript%3Ea()%3C/script%3E", ERR_NONE,
       "<script>a()</script>"},
      {"data:text/html;charset=utf-8;base64,PHA+aGk8L3A+", ERR_NONE,
       "<p>hi</p>"},
      {"data:,plain%", ERR_NONE, "plain%"},
      {"data:;base64,***", ERR_INVALID_URL, ""},
      {"data:no-comma", ERR_INVALID_URL, ""},
      {"https://example.test/", ERR_UNKNOWN_URL_SCHEME, ""},
      // Only local hosts are read from this machine; FileURLLoader answers
      // others with ERR_FAILED.
      {"file://server.example/etc/hostname", ERR_FAILED, ""},
      {"file:///nonexistent/page.html", ERR_FILE_NOT_FOUND, ""},
      {"file:///tmp", ERR_FILE_NOT_FOUND, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const cefsim::browser::UrlContent content = ReadUrl(c.url);
    EXPECT_EQ(content.error, c.error);
    EXPECT_EQ(content.text, c.text);
  }
}

}  // namespace
