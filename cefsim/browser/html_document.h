// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's reader of HTML documents. An HTML5 parser (Google's Gumbo)
// builds the tree, and two elements are read from it, nothing else:
// <script> (inline text, or src; classic scripts only) and <iframe src>
// (with its name). No layout, no CSS, no DOM: the page's scripts see only
// what the stand-in's script engine gives them.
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
  // And on that line: UTF-16 units before it, as Blink's TextPosition
  // counts its zero-based column.
  int column = 0;
  // A parser-inserted script with src and defer but not async: it runs
  // once the document is parsed, after the others.
  bool deferred = false;
};

struct IframeElement {
  std::string src;
  std::string name;
};

struct HtmlDocument {
  // In the order they run: document order, deferred ones last.
  std::vector<ScriptElement> scripts;
  std::vector<IframeElement> iframes;  // In document order.
  // The document nests too deeply to be parsed in bounded time (see
  // parse_cost.h); it has no scripts and no iframes then.
  bool too_deep = false;
};

// |text|, a document decoded to UTF-8, parsed as HTML5 with scripting
// enabled, as Chromium parses a page. Scripts are those that
// would run: HTML and SVG script elements outside <template> and
// <noscript>, whose type (or language) names JavaScript, that are not
// nomodule, and whose src, when present, is not empty. Iframes are HTML ones
// with a src, outside <template> and <noscript>.
HtmlDocument ReadHtmlText(std::string text);
// The same for |bytes| decoded by their BOM (UTF-8 without one).
HtmlDocument ReadHtmlDocument(const std::string& bytes);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_HTML_DOCUMENT_H_
