#include "cefsim/browser/parse_cost.h"

#include <strings.h>

#include <cctype>
#include <unordered_map>
#include <vector>

#include "cefsim/common/ascii_lower.h"

namespace cefsim {
namespace browser {
namespace {

bool IsTagNameChar(char c) {
  return c != '>' && c != '/' && c != ' ' && c != '\t' && c != '\n' &&
         c != '\r' && c != '\f';
}

bool IsOneOf(const std::string& name, const char* const* names) {
  for (; *names; ++names) {
    if (name == *names)
      return true;
  }
  return false;
}

// Elements that add no level: void ones, and those that the tree builder
// closes when another of their kind (or a sibling kind) starts.
const char* const kFlat[] = {
    "area", "base", "br",    "col",    "embed",    "hr",  "img",    "input",
    "link", "meta", "param", "source", "track",    "wbr", "keygen", "p",
    "li",   "dd",   "dt",    "option", "optgroup", "tr",  "td",     "th",
    "rb",   "rt",   "rp",    "rtc",    nullptr};
// Elements whose text is no markup.
const char* const kRawText[] = {"script",   "style",  "textarea", "title",
                                "xmp",      "iframe", "noembed",  "noframes",
                                "noscript", nullptr};

// Where "</name" starts at or after |from|, any case; the end of |text|
// when it does not.
size_t FindEndTag(const std::string& text,
                  size_t from,
                  const std::string& name) {
  for (size_t at = text.find("</", from); at != std::string::npos;
       at = text.find("</", at + 2)) {
    if (text.size() - at - 2 >= name.size() &&
        strncasecmp(text.c_str() + at + 2, name.c_str(), name.size()) == 0) {
      return at;
    }
  }
  return text.size();
}

}  // namespace

uint64_t EstimateTreeCost(const std::string& text, uint64_t stop_above) {
  std::vector<std::string> open;
  std::unordered_map<std::string, size_t> open_count;
  uint64_t cost = 0;
  size_t i = 0;
  while (cost <= stop_above && (i = text.find('<', i)) != std::string::npos) {
    if (text.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i + 4);
      i = end == std::string::npos ? text.size() : end + 3;
      continue;
    }
    const bool end_tag = i + 1 < text.size() && text[i + 1] == '/';
    size_t name_begin = i + (end_tag ? 2 : 1);
    if (name_begin >= text.size() ||
        !std::isalpha(static_cast<unsigned char>(text[name_begin]))) {
      i = name_begin;
      continue;
    }
    size_t name_end = name_begin;
    while (name_end < text.size() && IsTagNameChar(text[name_end]))
      ++name_end;
    const std::string name =
        internal::AsciiLower(text.substr(name_begin, name_end - name_begin));
    // The tag's end, quotes aside: close enough for an estimate.
    size_t close = text.find('>', name_end);
    if (close == std::string::npos)
      break;
    i = close + 1;
    if (end_tag) {
      // Matched or not, an end tag looks through the open elements.
      cost += open.size() + 1;
      auto it = open_count.find(name);
      if (it == open_count.end() || it->second == 0)
        continue;
      // Each element is pushed once and popped once: linear overall.
      while (!open.empty()) {
        const std::string top = std::move(open.back());
        open.pop_back();
        --open_count[top];
        if (top == name)
          break;
      }
      continue;
    }
    cost += open.size() + 1;
    if (name == "plaintext")
      break;
    if (IsOneOf(name, kRawText)) {
      i = FindEndTag(text, i, name);
      continue;
    }
    if (close > name_end && text[close - 1] == '/')
      continue;
    if (IsOneOf(name, kFlat))
      continue;
    open.push_back(name);
    ++open_count[name];
  }
  return cost;
}

uint64_t TreeCostBudget(size_t size) {
  return (uint64_t{1} << 24) + 16 * static_cast<uint64_t>(size);
}

}  // namespace browser
}  // namespace cefsim
