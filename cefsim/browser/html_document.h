// The stand-in's reader of HTML documents. It reads exactly two elements,
// nothing else: <script> (inline text, or src; classic scripts only) and
// <iframe src> (with its name). No layout, no CSS, no DOM: the page's
// scripts see only what the stand-in's script engine gives them.
#ifndef CEFSIM_BROWSER_HTML_DOCUMENT_H_
#define CEFSIM_BROWSER_HTML_DOCUMENT_H_

#include <string>
#include <vector>

namespace cefsim {
namespace browser {

struct ScriptElement {
  bool has_src = false;
  std::string src;   // As written, entities decoded.
  std::string code;  // The inline text, when there is no src.
  int line = 1;      // Where the inline text starts in the document.
};

struct IframeElement {
  std::string src;
  std::string name;
};

struct HtmlDocument {
  std::vector<ScriptElement> scripts;  // In document order.
  std::vector<IframeElement> iframes;  // In document order.
};

// Tags and attribute names are read case-insensitively; comments are
// skipped; a <script> whose type is neither absent, empty nor a JavaScript
// MIME type is not a classic script and is left out, as browsers leave it
// unrun; an <iframe> without src is left out (it would hold an empty page).
HtmlDocument ReadHtmlDocument(const std::string& text);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_HTML_DOCUMENT_H_
