// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "cefsim/browser/parse_cost.h"
#include "cefsim/browser/text_decoding.h"
#include "cefsim/common/ascii_lower.h"

namespace cefsim {
namespace browser {
namespace {

using internal::AsciiLower;

std::string Trimmed(std::string value) {
  const char* kSpace = " \t\n\r\f";
  value.erase(0, value.find_first_not_of(kSpace));
  value.erase(value.find_last_not_of(kSpace) + 1);
  return value;
}

bool IsJavaScriptType(const std::string& type) {
  const std::string value = AsciiLower(Trimmed(type));
  static const char* const kTypes[] = {"application/ecmascript",
                                       "application/javascript",
                                       "application/x-ecmascript",
                                       "application/x-javascript",
                                       "text/ecmascript",
                                       "text/javascript",
                                       "text/javascript1.0",
                                       "text/javascript1.1",
                                       "text/javascript1.2",
                                       "text/javascript1.3",
                                       "text/javascript1.4",
                                       "text/javascript1.5",
                                       "text/jscript",
                                       "text/livescript",
                                       "text/x-ecmascript",
                                       "text/x-javascript"};
  return std::find(std::begin(kTypes), std::end(kTypes), value) !=
         std::end(kTypes);
}

const char* Attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* attribute =
      gumbo_get_attribute(&element.attributes, name);
  return attribute ? attribute->value : nullptr;
}

// HTML's "prepare the script element": a type attribute decides; without
// one a language attribute does ("text/" + it); without both (or with an
// empty type) the script is classic JavaScript.
bool IsClassicScript(const GumboElement& element) {
  const char* type = Attribute(element, "type");
  if (type)
    return Trimmed(type).empty() || IsJavaScriptType(type);
  const char* language = Attribute(element, "language");
  return !language || !*language ||
         IsJavaScriptType(std::string("text/") + language);
}

// An SVG script names its source with href, or xlink:href before it.
const char* ScriptSource(const GumboElement& element) {
  if (element.tag_namespace != GUMBO_NAMESPACE_SVG)
    return Attribute(element, "src");
  const char* plain = nullptr;
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* attribute =
        static_cast<const GumboAttribute*>(element.attributes.data[i]);
    if (std::string(attribute->name) != "href")
      continue;
    if (attribute->attr_namespace == GUMBO_ATTR_NAMESPACE_NONE && !plain)
      plain = attribute->value;
    if (attribute->attr_namespace == GUMBO_ATTR_NAMESPACE_XLINK && !plain)
      return attribute->value;
  }
  return plain;
}

// An element found, by where its start tag is: the parse order.
template <typename Element>
using Placed = std::pair<size_t, Element>;

// The UTF-16 units of UTF-8 |text| between the line break before |offset|
// (the tokenizer's \n, \r or \r\n) and |offset|.
int ColumnAt(const std::string& text, size_t offset) {
  int column = 0;
  for (size_t i = std::min(offset, text.size()); i > 0; --i) {
    const unsigned char c = static_cast<unsigned char>(text[i - 1]);
    if (c == '\n' || c == '\r')
      break;
    if ((c & 0xC0) != 0x80)
      column += c >= 0xF0 ? 2 : 1;
  }
  return column;
}

void ReadScript(const std::string& text,
                const GumboElement& element,
                std::vector<Placed<ScriptElement>>* scripts) {
  // A browser that runs modules skips nomodule classic scripts
  // (ScriptLoader::PrepareScript's "nomodule" step).
  if (!IsClassicScript(element) ||
      (element.tag_namespace == GUMBO_NAMESPACE_HTML &&
       Attribute(element, "nomodule"))) {
    return;
  }
  ScriptElement script;
  if (const char* src = ScriptSource(element)) {
    // An empty src fires error and runs nothing.
    if (!*src)
      return;
    script.has_src = true;
    script.src = src;
    // HTML's defer applies to an HTML script with src that is not async.
    script.deferred = element.tag_namespace == GUMBO_NAMESPACE_HTML &&
                      Attribute(element, "defer") &&
                      !Attribute(element, "async");
  } else {
    script.line = static_cast<int>(element.start_pos.line);
    script.column =
        ColumnAt(text, element.start_pos.offset + element.original_tag.length);
    bool first = true;
    for (unsigned i = 0; i < element.children.length; ++i) {
      const auto* child =
          static_cast<const GumboNode*>(element.children.data[i]);
      if (child->type != GUMBO_NODE_TEXT &&
          child->type != GUMBO_NODE_WHITESPACE &&
          child->type != GUMBO_NODE_CDATA) {
        continue;
      }
      if (first) {
        script.line = static_cast<int>(child->v.text.start_pos.line);
        script.column = ColumnAt(text, child->v.text.start_pos.offset);
      }
      first = false;
      script.code += child->v.text.text;
    }
  }
  scripts->push_back({element.start_pos.offset, std::move(script)});
}

// Where each "</noscript" starts, any case, in order: a noscript's raw
// text ends at the first one after its start tag.
std::vector<size_t> NoscriptEnds(const std::string& text) {
  static const char kEnd[] = "</noscript";
  const size_t size = sizeof(kEnd) - 1;
  std::vector<size_t> ends;
  for (size_t at = text.find("</"); at != std::string::npos;
       at = text.find("</", at + 2)) {
    if (text.size() - at >= size && AsciiLower(text.substr(at, size)) == kEnd)
      ends.push_back(at);
  }
  return ends;
}

struct GumboDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

struct Collected {
  std::vector<Placed<ScriptElement>> scripts;
  std::vector<Placed<IframeElement>> iframes;
  // The source ranges of noscript content.
  std::vector<std::pair<size_t, size_t>> noscript;
};

Collected Collect(const std::string& text) {
  Collected collected;
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // Parse errors are not reported: keep none.
  std::unique_ptr<GumboOutput, GumboDeleter> output(
      gumbo_parse_with_options(&options, text.data(), text.size()));
  if (!output)
    return collected;
  std::vector<size_t> ends;
  bool ends_found = false;
  // Depth-first without recursion: the tree may be deep.
  std::vector<const GumboNode*> pending = {output->document};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    const GumboVector* children = nullptr;
    if (node->type == GUMBO_NODE_DOCUMENT) {
      children = &node->v.document.children;
    } else if (node->type == GUMBO_NODE_ELEMENT ||
               node->type == GUMBO_NODE_TEMPLATE) {
      const GumboElement& element = node->v.element;
      const bool html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
      // Template contents are inert.
      if (html && element.tag == GUMBO_TAG_TEMPLATE)
        continue;
      if (html && element.tag == GUMBO_TAG_NOSCRIPT) {
        if (!ends_found) {
          ends = NoscriptEnds(text);
          ends_found = true;
        }
        const size_t start =
            element.start_pos.offset + element.original_tag.length;
        auto end = std::lower_bound(ends.begin(), ends.end(), start);
        collected.noscript.push_back(
            {start, end == ends.end() ? text.size() : *end});
      }
      if (element.tag == GUMBO_TAG_SCRIPT &&
          element.tag_namespace != GUMBO_NAMESPACE_MATHML) {
        ReadScript(text, element, &collected.scripts);
        continue;
      }
      if (html && element.tag == GUMBO_TAG_IFRAME) {
        const char* src = Attribute(element, "src");
        const char* name = Attribute(element, "name");
        if (src && *src) {
          collected.iframes.push_back(
              {element.start_pos.offset,
               {src, name ? std::string(name) : std::string()}});
        }
        continue;
      }
      children = &element.children;
    }
    if (!children)
      continue;
    for (unsigned i = children->length; i > 0; --i)
      pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
  }
  return collected;
}

// Spaces for [begin, end) of |text| but its line breaks; false when it was
// blank already.
bool Blank(std::string* text, size_t begin, size_t end) {
  bool changed = false;
  for (size_t i = begin; i < end && i < text->size(); ++i) {
    char& c = (*text)[i];
    if (c != ' ' && c != '\n' && c != '\r') {
      c = ' ';
      changed = true;
    }
  }
  return changed;
}

using Ranges = std::vector<std::pair<size_t, size_t>>;

bool IsTagSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// Where the start tag that begins at |at| ends (past its '>'), read as the
// tokenizer reads attributes, so that a '>' in a quoted value does not end
// it; npos when the text ends first.
size_t StartTagEnd(const std::string& text, size_t at) {
  const size_t size = text.size();
  size_t i = at;
  for (;;) {
    while (i < size && (IsTagSpace(text[i]) || text[i] == '/'))
      ++i;
    if (i >= size)
      return std::string::npos;
    if (text[i] == '>')
      return i + 1;
    // An attribute's name: its first character may be anything.
    ++i;
    while (i < size && !IsTagSpace(text[i]) && text[i] != '/' &&
           text[i] != '>' && text[i] != '=') {
      ++i;
    }
    while (i < size && IsTagSpace(text[i]))
      ++i;
    if (i >= size || text[i] != '=')
      continue;
    ++i;
    while (i < size && IsTagSpace(text[i]))
      ++i;
    if (i < size && (text[i] == '"' || text[i] == '\'')) {
      const size_t close = text.find(text[i], i + 1);
      if (close == std::string::npos)
        return std::string::npos;
      i = close + 1;
    } else {
      while (i < size && !IsTagSpace(text[i]) && text[i] != '>')
        ++i;
    }
  }
}

// The noscript content there would be if every "<noscript" tag in |text|
// began a noscript element: raw text from the end of its start tag to the
// next "</noscript", as with scripting enabled. A guess, in order, that
// one parse then checks.
Ranges GuessNoscriptContent(const std::string& text) {
  static const char kStart[] = "<noscript";
  const size_t size = sizeof(kStart) - 1;
  Ranges ranges;
  std::vector<size_t> ends;
  bool ends_found = false;
  for (size_t at = text.find('<'); at != std::string::npos;
       at = text.find('<', at + 1)) {
    if (text.size() - at <= size ||
        AsciiLower(text.substr(at, size)) != kStart ||
        !(IsTagSpace(text[at + size]) || text[at + size] == '/' ||
          text[at + size] == '>')) {
      continue;
    }
    const size_t start = StartTagEnd(text, at + size);
    if (start == std::string::npos)
      break;
    if (!ends_found) {
      ends = NoscriptEnds(text);
      ends_found = true;
    }
    auto end = std::lower_bound(ends.begin(), ends.end(), start);
    ranges.push_back({start, end == ends.end() ? text.size() : *end});
    if (end == ends.end())
      break;
    at = *end;
  }
  return ranges;
}

}  // namespace

HtmlDocument ReadHtmlDocument(const std::string& bytes) {
  return ReadHtmlText(DecodeToUtf8(bytes));
}

HtmlDocument ReadHtmlText(std::string text) {
  HtmlDocument document;
  const uint64_t budget = TreeCostBudget(text.size());
  if (EstimateTreeCost(text, budget) > budget) {
    document.too_deep = true;
    return document;
  }
  // With scripting enabled, as in Chromium, noscript's content is raw text
  // up to the first "</noscript"; Gumbo parses it as markup (scripting
  // disabled), where a comment or a <p> in it can hide or keep elements
  // that follow. So its content is blanked (line breaks kept, offsets
  // unchanged) and the document parsed again, until no noscript has
  // content left; a few rounds, then what starts in one is left out.
  // Most pages' noscripts are where a plain reading of the text puts them:
  // their content is blanked first, and if the one parse finds exactly
  // those noscripts, and no others, it is the last one. Otherwise the text
  // is read again from the start, as above.
  constexpr int kMaxParses = 3;
  Collected collected;
  bool guessed = false;
  if (const Ranges guess = GuessNoscriptContent(text); !guess.empty()) {
    // Blanked in place: only what is blanked is kept to put back.
    std::vector<std::string> kept;
    for (const auto& range : guess) {
      kept.push_back(text.substr(range.first, range.second - range.first));
      Blank(&text, range.first, range.second);
    }
    collected = Collect(text);
    std::sort(collected.noscript.begin(), collected.noscript.end());
    guessed = collected.noscript == guess;
    for (size_t i = 0; !guessed && i < guess.size(); ++i)
      text.replace(guess[i].first, kept[i].size(), kept[i]);
  }
  for (int parse = 1; !guessed; ++parse) {
    collected = Collect(text);
    std::sort(collected.noscript.begin(), collected.noscript.end());
    bool blanked = false;
    if (parse < kMaxParses) {
      // Nested noscripts share their end: each byte is looked at once.
      size_t done = 0;
      for (const auto& range : collected.noscript) {
        blanked |= Blank(&text, std::max(range.first, done), range.second);
        done = std::max(done, range.second);
      }
    }
    if (!blanked)
      break;
  }
  const std::vector<std::pair<size_t, size_t>>& noscript = collected.noscript;
  auto in_noscript = [&noscript](size_t offset) {
    auto after = std::upper_bound(
        noscript.begin(), noscript.end(), offset,
        [](size_t value, const auto& range) { return value < range.first; });
    // Ranges may nest or overlap; the one starting last before |offset|
    // ends no earlier than those it lies in, as all end at a "</noscript".
    return after != noscript.begin() && offset < std::prev(after)->second;
  };
  // Parser-inserted scripts run in the order the parser met them.
  std::stable_sort(
      collected.scripts.begin(), collected.scripts.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  std::stable_sort(
      collected.iframes.begin(), collected.iframes.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& script : collected.scripts) {
    if (!in_noscript(script.first))
      document.scripts.push_back(std::move(script.second));
  }
  // Deferred scripts wait for the parser's end, then run in their order
  // (HTMLParserScriptRunner::ExecuteScriptsWaitingForParsing).
  std::stable_partition(
      document.scripts.begin(), document.scripts.end(),
      [](const ScriptElement& script) { return !script.deferred; });
  for (auto& iframe : collected.iframes) {
    if (!in_noscript(iframe.first))
      document.iframes.push_back(std::move(iframe.second));
  }
  return document;
}

}  // namespace browser
}  // namespace cefsim
