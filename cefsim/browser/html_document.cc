#include "cefsim/browser/html_document.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/utf.h"

namespace cefsim {
namespace browser {
namespace {

using internal::AsciiLower;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Attribute values: the named entities a URL or name holds most often, and
// numeric ones; anything else stays as written.
std::string DecodeEntities(const std::string& text) {
  static const std::map<std::string, std::string> kNamed = {
      {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"lt", "<"}, {"gt", ">"}};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
    if (end == std::string::npos || end - i > 10) {
      out.push_back(text[i]);
      continue;
    }
    const std::string entity = text.substr(i + 1, end - i - 1);
    if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      const std::string digits = entity.substr(hex ? 2 : 1);
      char* stop = nullptr;
      unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      if (!digits.empty() && *stop == '\0') {
        // What HTML's parser makes of a code point that is no character.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
          code = 0xFFFD;
        internal::AppendUtf8(static_cast<char32_t>(code), &out);
        i = end;
        continue;
      }
    } else if (auto it = kNamed.find(entity); it != kNamed.end()) {
      out += it->second;
      i = end;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// Reads the attributes of a start tag from |pos| (after its name) to its
// '>'; |pos| ends after it.
std::map<std::string, std::string> ReadAttributes(const std::string& text,
                                                  size_t* pos) {
  std::map<std::string, std::string> attributes;
  size_t i = *pos;
  while (i < text.size() && text[i] != '>') {
    if (IsSpace(text[i]) || text[i] == '/') {
      ++i;
      continue;
    }
    const size_t name_start = i;
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '=' &&
           text[i] != '>' && text[i] != '/') {
      ++i;
    }
    const std::string name =
        AsciiLower(text.substr(name_start, i - name_start));
    while (i < text.size() && IsSpace(text[i]))
      ++i;
    std::string value;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && IsSpace(text[i]))
        ++i;
      if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        const char quote = text[i++];
        const size_t end = text.find(quote, i);
        const size_t stop = end == std::string::npos ? text.size() : end;
        value = text.substr(i, stop - i);
        i = end == std::string::npos ? stop : end + 1;
      } else {
        const size_t value_start = i;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '>')
          ++i;
        value = text.substr(value_start, i - value_start);
      }
    }
    // The first of a repeated attribute counts, as in HTML's parser.
    attributes.emplace(name, DecodeEntities(value));
  }
  *pos = i < text.size() ? i + 1 : i;
  return attributes;
}

bool IsClassicScript(const std::map<std::string, std::string>& attributes) {
  auto type = attributes.find("type");
  if (type == attributes.end())
    return true;
  std::string value = AsciiLower(type->second);
  value.erase(0, value.find_first_not_of(" \t\n\r\f"));
  value.erase(value.find_last_not_of(" \t\n\r\f") + 1);
  return value.empty() || value == "text/javascript" ||
         value == "application/javascript" || value == "text/ecmascript" ||
         value == "application/ecmascript" || value == "text/jscript";
}

}  // namespace

HtmlDocument ReadHtmlDocument(const std::string& text) {
  HtmlDocument document;
  const std::string lower = AsciiLower(text);
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string::npos) {
    if (lower.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i + 4);
      if (end == std::string::npos)
        break;
      i = end + 3;
      continue;
    }
    size_t name_end = i + 1;
    while (name_end < text.size() &&
           std::isalnum(static_cast<unsigned char>(text[name_end]))) {
      ++name_end;
    }
    const std::string tag = lower.substr(i + 1, name_end - i - 1);
    size_t pos = name_end;
    if (tag == "script") {
      const auto attributes = ReadAttributes(text, &pos);
      const size_t end = lower.find("</script", pos);
      const size_t stop = end == std::string::npos ? text.size() : end;
      ScriptElement script;
      auto src = attributes.find("src");
      script.has_src = src != attributes.end();
      if (script.has_src)
        script.src = src->second;
      else
        script.code = text.substr(pos, stop - pos);
      script.line = 1 + static_cast<int>(
                            std::count(text.begin(), text.begin() + pos, '\n'));
      if (IsClassicScript(attributes))
        document.scripts.push_back(script);
      i = stop;
      continue;
    }
    if (tag == "iframe") {
      const auto attributes = ReadAttributes(text, &pos);
      auto src = attributes.find("src");
      if (src != attributes.end() && !src->second.empty()) {
        auto name = attributes.find("name");
        document.iframes.push_back(
            {src->second, name == attributes.end() ? "" : name->second});
      }
      i = pos;
      continue;
    }
    i = name_end;
  }
  return document;
}

}  // namespace browser
}  // namespace cefsim
