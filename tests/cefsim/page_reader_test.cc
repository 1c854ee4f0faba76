// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in browser process's page reader: the two elements it reads,
// how URLs resolve, which site decides a frame's render process, and what
// data: URLs hold. Site rules follow Chromium's SiteInfo
// (content/browser/site_info.cc, GetSiteForURLInternal: file: URLs have no
// host, http(s) ones their registrable domain from
// net/base/registry_controlled_domains/registry_controlled_domain.cc,
// GetDomainAndRegistry) and data: sub-frames staying with their initiator
// (content/browser/renderer_host/render_frame_host_manager.cc,
// CanUseSourceSiteInstance); the local file hosts follow
// net/base/filename_util.cc (FileURLToFilePath on POSIX) with
// net/base/url_util.cc's IsLocalhost; references resolve as
// url/url_canon_relative.cc's DoIsRelativeURL reads them.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "cefsim/browser/html_document.h"
#include "cefsim/browser/page_url.h"
#include "gtest/gtest.h"
#include "tests/cefsim/document_scripts.h"

namespace {

using cefsim::browser::HtmlDocument;
using cefsim::browser::ReadHtmlDocument;

using page_reader_support::Scripts;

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

// Where an inline script's text starts on its line, as Blink's
// TextPosition column counts it: UTF-16 units from the line break (the
// input stream's \n, \r or \r\n) before it.
TEST(PageReaderTest, InlineScriptsKnowTheirColumnInTheDocument) {
  const struct {
    const char* html;
    int line;
    int column;
  } cases[] = {
      {"<script>a()</script>", 1, 8},
      {"<p>text</p><script>a()</script>", 1, 19},
      {"x\n  <SCRIPT type=text/javascript>a()</script>", 2, 31},
      {"x\r\n<script>a()</script>", 2, 8},
      {"x\r<b></b><script>a()</script>", 2, 15},
      // é is one unit, 😀 two.
      {"<p>\xC3\xA9\xF0\x9F\x98\x80</p><script>a()</script>", 1, 18},
      {"<script>\na()</script>", 1, 8},
      {"<script></script>", 1, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    const HtmlDocument document = ReadHtmlDocument(c.html);
    ASSERT_EQ(document.scripts.size(), 1u);
    EXPECT_EQ(document.scripts[0].line, c.line);
    EXPECT_EQ(document.scripts[0].column, c.column);
  }
}

// The order parser-inserted scripts run in: the others as the parser meets
// them, then deferred ones (src and defer, not async) in their order once
// the document is parsed (HTMLParserScriptRunner::
// ExecuteScriptsWaitingForParsing); nomodule classic scripts not at all, a
// browser that runs modules skipping them (ScriptLoader::PrepareScript).
// Defer means nothing to an inline script or an SVG one.
TEST(PageReaderTest, DeferredScriptsRunLastAndNomoduleOnesNever) {
  struct Case {
    const char* html;
    const char* scripts;
  };
  const Case cases[] = {
      {"<script defer src=d1.js></script><script>a()</script>"
       "<script defer src=d2.js></script><script src=b.js></script>",
       "inline:a()@1 | src:b.js | src:d1.js | src:d2.js"},
      {"<script defer>inline()</script><script>a()</script>",
       "inline:inline()@1 | inline:a()@1"},
      {"<script async defer src=x.js></script><script>a()</script>",
       "src:x.js | inline:a()@1"},
      {"<script nomodule>skipped()</script><script nomodule src=n.js>"
       "</script><script NoModule=false src=m.js></script><script>a()</script>",
       "inline:a()@1"},
      {"<svg><script defer href=s.js></script></svg><script>a()</script>",
       "src:s.js | inline:a()@1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(Scripts(ReadHtmlDocument(c.html)), c.scripts);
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
      // The query and fragment stay; reading a file drops them.
      {"file:///a/b/page.html", "./c/./x.js?v=1#top",
       "file:///a/b/c/x.js?v=1#top"},
      {"file:///a/b/page.html?q#f", "#g", "file:///a/b/page.html?q#g"},
      {"file:///a/b/page.html?q#f", "?r", "file:///a/b/page.html?r"},
      {"file:///a/b/page.html#f", "", "file:///a/b/page.html"},
      // The base's own scheme without "//" is relative; with it, absolute.
      {"file:///a/b/page.html", "file:x.js", "file:///a/b/x.js"},
      {"file:///a/b/page.html", "FILE:/x.js", "file:///x.js"},
      {"file:///a/b/page.html", "file://other/x.js", "file://other/x.js"},
      {"https://app.test/a/page.html", "https:x.js", "https://app.test/a/x.js"},
      {"https://app.test/a/page.html", "http:x.js", "http:x.js"},
      // Spaces and controls around it go, tabs and line breaks within it.
      {"file:///a/b/page.html", " \t x.js \n", "file:///a/b/x.js"},
      {"file:///a/b/page.html", "s\tub/\r\nx.js", "file:///a/b/sub/x.js"},
      {"file:///a/b/page.html", "\n file:x.js", "file:///a/b/x.js"},
      {"https://App.Test:8443/a/", "../x.js?v=2",
       "https://app.test:8443/x.js?v=2"},
      {"https://app.test/a/page.html", "//widgets.example/w.html",
       "https://widgets.example/w.html"},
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

// GURL's canonical form of the URLs a host gives CreateBrowser and
// LoadURL (url/url_canon_stdurl.cc, CanonicalizeStandardURL; url_canon_
// path.cc for dot segments; url_canon_fileurl.cc for file:).
TEST(PageReaderTest, UrlsAreCanonicalAsGurlWritesThem) {
  struct Case {
    const char* url;
    const char* canonical;
  };
  const Case cases[] = {
      {"https://app.test", "https://app.test/"},
      {"HTTPS://App.Test:443/A/b", "https://app.test/A/b"},
      {"http://app.test:80", "http://app.test/"},
      {"http://app.test:443/", "http://app.test:443/"},
      {"https://app.test:/x", "https://app.test/x"},
      {"https://User:PW@App.test:8443?q#f",
       "https://User:PW@app.test:8443/?q#f"},
      {"https://app.test/a/./b/../c.html?x=../y",
       "https://app.test/a/c.html?x=../y"},
      {"  https://app.test/\t", "https://app.test/"},
      {"file://localhost/tmp/x.html", "file:///tmp/x.html"},
      {"file:///tmp/a/../x.html", "file:///tmp/x.html"},
      {"data:text/html,<p>A</p>", "data:text/html,<p>A</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(cefsim::browser::CanonicalUrl(c.url), c.canonical);
  }
}

// Two URLs of one site share a render process; a frame of another site
// gets its own. The registrable domain is read from the whole public
// suffix list, private registries included, as SiteInfo::GetSiteForOrigin
// asks net::registry_controlled_domains::GetDomainAndRegistry with
// INCLUDE_PRIVATE_REGISTRIES: its rules, wildcards and exceptions.
TEST(PageReaderTest, SitesAreChromiumsSites) {
  using cefsim::browser::SiteOf;
  struct Case {
    const char* url;
    const char* site;
  };
  const Case cases[] = {
      // Every file: URL is one site, whatever its host.
      {"file:///a/x.html", "file://"},
      {"file://localhost/a/x.html", "file://"},
      {"file://pages.localhost/a", "file://"},
      {"file://server.example/share/x.html", "file://"},
      // http(s): the scheme and the registrable domain, port and user
      // information left out.
      {"https://app.test/", "https://app.test"},
      {"https://sub.app.test/x.html", "https://app.test"},
      {"https://user:pw@deep.sub.App.Test:8443/", "https://app.test"},
      {"http://app.test/", "http://app.test"},
      {"https://widgets.example/", "https://widgets.example"},
      {"https://a.example.co.uk/", "https://example.co.uk"},
      {"https://a.b.example.com/", "https://example.com"},
      {"https://me.github.io/", "https://me.github.io"},
      // A private registry: a.github.io and b.github.io are two sites,
      // a.example.com and b.example.com one.
      {"https://a.github.io/", "https://a.github.io"},
      {"https://x.b.github.io/", "https://b.github.io"},
      {"https://x.co.uk/", "https://x.co.uk"},
      {"https://y.co.uk/", "https://y.co.uk"},
      {"https://b.example.com/", "https://example.com"},
      {"https://w.my-app.appspot.com/", "https://my-app.appspot.com"},
      {"https://x.y.s3.amazonaws.com/", "https://y.s3.amazonaws.com"},
      // A wildcard: every label under ck is a suffix, but the exception
      // www.ck, whose suffix is ck.
      {"https://a.b.ck/", "https://a.b.ck"},
      {"https://a.www.ck/", "https://www.ck"},
      {"https://b.ck/", "https://b.ck"},
      {"https://a.b.kawasaki.jp/", "https://a.b.kawasaki.jp"},
      {"https://x.city.kawasaki.jp/", "https://city.kawasaki.jp"},
      // Under a wildcard of three labels.
      {"https://a.b.eu-west-1.compute.amazonaws.com/",
       "https://b.eu-west-1.compute.amazonaws.com"},
      // A name the list does not know: its last label is the suffix.
      {"https://a.b.unlisted-tld/", "https://b.unlisted-tld"},
      // A host with nothing before its suffix is its own site.
      {"https://co.uk/", "https://co.uk"},
      {"https://github.io/", "https://github.io"},
      {"https://x.ck/", "https://x.ck"},
      {"https://localhost/", "https://localhost"},
      {"https://127.0.0.1:8080/", "https://127.0.0.1"},
      {"https://[::1]:8080/", "https://[::1]"},
      // A trailing dot is kept.
      {"https://www.app.test./", "https://app.test."},
      {"data:text/html,x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(SiteOf(c.url), c.site);
  }
}

TEST(PageReaderTest, LocalhostIsWhatChromiumResolvesWithoutDns) {
  struct Case {
    const char* host;
    bool local;
  };
  const Case cases[] = {
      {"localhost", true},
      {"localhost.", true},
      {"app.localhost", true},
      {"a.b.localhost.", true},
      {"127.0.0.1", true},
      {"127.200.3.4", true},
      {"[::1]", true},
      {"", false},
      {"localhost.example", false},
      {"notlocalhost", false},
      {"128.0.0.1", false},
      {"127.0.0.256", false},
      {".localhost", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(cefsim::browser::IsLocalhost(c.host), c.local);
  }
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
      // Every escaped byte, as DataURL::Parse unescapes
      // (base::UnescapeBinaryURLComponent), not CefURIDecode's rules.
      {"data:,a%0Ab%FF%2F%E2%80%AE", ERR_NONE, "a\nb\xFF/\xE2\x80\xAE"},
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

// Every host that IsLocalhost accepts reads this machine's file; a query
// and a fragment are no part of the path.
TEST(PageReaderTest, LocalFileHostsReadTheSameFile) {
  char directory[] = "/tmp/bramble-page-reader-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string path = std::string(directory) + "/page.html";
  std::ofstream(path) << "<p>here</p>";
  const char* const hosts[] = {
      "", "localhost", "LOCALHOST.", "app.localhost", "127.0.0.1", "[::1]"};
  for (const char* host : hosts) {
    const std::string url = "file://" + std::string(host) + path + "?q=1#top";
    SCOPED_TRACE(url);
    const cefsim::browser::UrlContent content = cefsim::browser::ReadUrl(url);
    EXPECT_EQ(content.error, ERR_NONE);
    EXPECT_EQ(content.text, "<p>here</p>");
  }
  // Another host is not this machine: FileURLLoader's ERR_FAILED.
  EXPECT_EQ(cefsim::browser::ReadUrl("file://10.0.0.1" + path).error,
            ERR_FAILED);
  unlink(path.c_str());
  rmdir(directory);
}

}  // namespace
