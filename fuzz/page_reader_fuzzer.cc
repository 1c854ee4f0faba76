// Documents and data: URLs fed to the stand-in browser's page reader, which
// runs on the browser's UI thread: it must end (libFuzzer's timeout is the
// hang check), crash on nothing, and keep what holds for any input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cefsim/browser/html_document.h"
#include "cefsim/browser/page_url.h"
#include "cefsim/common/url_parse.h"

namespace {

constexpr size_t kMaxInputSize = 64 * 1024;

void Check(bool ok, const char* what) {
  if (ok)
    return;
  std::fprintf(stderr, "page reader check failed: %s\n", what);
  std::abort();
}

std::string Base64(const std::string& bytes) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : bytes) {
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out.push_back(kDigits[(bits >> count) & 63]);
    }
  }
  if (count > 0)
    out.push_back(kDigits[(bits << (6 - count)) & 63]);
  while (out.size() % 4 != 0)
    out.push_back('=');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInputSize)
    return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  using cefsim::browser::ReadHtmlDocument;
  using cefsim::browser::ReadUrl;

  const cefsim::browser::HtmlDocument document = ReadHtmlDocument(input);
  Check(!document.too_deep ||
            (document.scripts.empty() && document.iframes.empty()),
        "a document too deep to parse has elements");
  int line = 0;
  for (const auto& script : document.scripts) {
    Check(!script.has_src || !script.src.empty(), "a script with src=\"\"");
    Check(script.has_src || script.line >= line, "inline scripts out of order");
    if (!script.has_src)
      line = script.line;
  }
  for (const auto& iframe : document.iframes)
    Check(!iframe.src.empty(), "an iframe without src");

  // The same bytes as a data: URL's payload come back whole through base64,
  // and a percent-encoded or broken one is read without failing otherwise.
  const cefsim::browser::UrlContent decoded =
      ReadUrl("data:text/html;base64," + Base64(input));
  Check(decoded.error == ERR_NONE && decoded.text == input,
        "base64 data: URL did not give its bytes back");
  const cefsim::browser::UrlContent raw = ReadUrl("data:" + input);
  Check(raw.error == ERR_NONE || raw.error == ERR_INVALID_URL,
        "a data: URL gave neither its content nor ERR_INVALID_URL");

  // A relative reference against a file: page resolves to a file: URL
  // whose path has no dot segments left (its query and fragment, kept as
  // Chromium keeps them, may hold anything).
  if (cefsim::internal::SchemeOf(input).empty() &&
      input.compare(0, 2, "//") != 0) {
    const std::string resolved =
        cefsim::browser::ResolveUrl("file:///a/b/page.html", input);
    Check(resolved.compare(0, 8, "file:///") == 0,
          "a relative reference left the page's scheme");
    const std::string path =
        resolved.substr(7, resolved.find_first_of("?#") - 7) + "/";
    Check(path.find("/../") == std::string::npos &&
              path.find("/./") == std::string::npos,
          "a resolved path kept a dot segment");
  }
  return 0;
}
