// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "fuzz/page_script_program.h"

#include <cstdio>
#include <iterator>

namespace fuzz {

namespace {

// The bounds are inclusive: they are drawn with Below(bound + 1), so a program has 0 to 24 calls.
constexpr int kMaxCalls = 24;
constexpr int kMaxRawText = 96;
constexpr int kMaxArrayItems = 6;
constexpr int kMaxArrayDepth = 3;
// These index the script's own pools, so a size that differs from the script's would leave entries
// unused or produce undefined.
constexpr int kNames = kNamePoolSize;
constexpr int kArgs = kArgsPoolSize;

// Each entry is JSON source, quotes included, so "5" and "\"5\"" are a number and a string that
// reach the same key. [1,2] and {} turn into '1,2' and '[object Object]', which NAMES also holds,
// while "x" matches no name in the pool.
const char* const kMethods[] = {R"("chat")",
                                R"("a")",
                                R"("")",
                                R"("5")",
                                "5",
                                R"("__proto__")",
                                R"("constructor")",
                                R"("toString")",
                                "null",
                                "true",
                                R"("undefined")",
                                R"("\u00e9")",
                                R"("\ud800")",
                                "[1,2]",
                                "{}",
                                R"("x")",
                                "1.5",
                                "-0",
                                R"("NaN")",
                                R"("[object Object]")"};

// The first four are falsy and mean no arguments; 5, true, {} and {"length":2} cannot be spread
// and must give a TypeError. The string spreads by code point, to three arguments.
const char* const kFixedArgs[] = {"null",
                                  "false",
                                  "0",
                                  R"("")",
                                  "[]",
                                  R"("ab\ud83d\ude00")",
                                  "5",
                                  "true",
                                  "{}",
                                  R"({"length":2})",
                                  "[[1,[2,[3]]]]"};

// Characters JSON is made of, and a few it is not.
const char kRawAlphabet[] =
    "{}[]\":,0123456789.-+eE truefalsnul\\/bu\x01\t\nabcdmethodargs";

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (unsigned char c : text) {
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
        (c >= 'A' && c <= 'Z') || c == ' ' || c == ':' || c == ',') {
      out.push_back(static_cast<char>(c));
    } else {
      // Six characters and the terminator fit, as c is unsigned and stays within two hex digits.
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x", c);
      out += escape;
    }
  }
  return out + "'";
}

std::string JsonArray(FuzzInput& input, int depth) {
  std::string out = "[";
  const int count = input.Below(kMaxArrayItems + 1);
  for (int i = 0; i < count; ++i) {
    if (i)
      out += ",";
    // Nesting is the seventh choice and is not offered at kMaxArrayDepth. Starting from depth 0,
    // arrays are thus at most four levels deep and the recursion ends.
    switch (input.Below(depth < kMaxArrayDepth ? 7 : 6)) {
      case 0:
        // The cast gives negative numbers too: 65535 becomes -1.
        out += std::to_string(static_cast<int16_t>(input.Unit()));
        break;
      case 1:
        out += "\"s" + std::to_string(input.Below(100)) + "\"";
        break;
      case 2:
        out += input.Bool() ? "true" : "false";
        break;
      case 3:
        out += "null";
        break;
      case 4:
        out += "{\"k\":" + std::to_string(input.Below(10)) + "}";
        break;
      case 5:
        out += "1e308";
        break;
      default:
        out += JsonArray(input, depth + 1);
        break;
    }
  }
  return out + "]";
}

std::string CallText(FuzzInput& input) {
  // One text in six is raw characters, mostly to reach the parse errors; the others are
  // well-formed objects.
  if (input.Below(6) == 0) {
    std::string raw;
    const int length = input.Below(kMaxRawText + 1);
    for (int i = 0; i < length; ++i)
      raw.push_back(kRawAlphabet[input.Below(sizeof(kRawAlphabet) - 1)]);
    return raw;
  }
  std::string method;
  if (input.Below(8) != 0)
    method =
        "\"method\":" + std::string(kMethods[input.Below(std::size(kMethods))]);
  std::string args;
  // Of the 15 choices, 0 to 10 take a fixed text, 11 to 13 build an array and 14 leaves args out.
  const uint32_t args_choice = input.Below(std::size(kFixedArgs) + 4);
  if (args_choice < std::size(kFixedArgs))
    args = "\"args\":" + std::string(kFixedArgs[args_choice]);
  else if (args_choice < std::size(kFixedArgs) + 3)
    args = "\"args\":" + JsonArray(input, 0);
  std::string members[] = {method, args,
                           input.Below(4) == 0 ? "\"extra\":1" : ""};
  std::string text = "{";
  bool first = true;
  const bool args_first = input.Bool();
  // Members 0 and 1 swap places, the extra one stays last, and those left empty are skipped
  // together with their comma.
  for (int i : {args_first ? 1 : 0, args_first ? 0 : 1, 2}) {
    if (members[i].empty())
      continue;
    if (!first)
      text += ",";
    text += members[i];
    first = false;
  }
  return text + "}";
}

// Writes the description that the harness's make() and expectCall read. A nested callback draws
// only from the first four kinds, so 'add' never contains another 'add'.
std::string Callback(FuzzInput& input, int tag, bool nested) {
  static const char* const kKinds[] = {"rec",     "rec",   "throw",
                                       "trigger", "value", "add"};
  const char* kind = kKinds[input.Below(nested ? 4 : 6)];
  std::string d =
      std::string("{kind: '") + kind + "', tag: 't" + std::to_string(tag) + "'";
  if (std::string(kind) == "value") {
    // None of these is a function: registering one must succeed, and the call that reaches it must
    // throw a TypeError.
    static const char* const kValues[] = {"5", "null", "{}", "'text'"};
    d += std::string(", value: ") + kValues[input.Below(4)];
  } else if (std::string(kind) == "add") {
    // Outer tags stay below kMaxCalls, so adding 1000 keeps inner tags distinct in the log.
    d += ", name: " + std::to_string(input.Below(kNames)) +
         ", inner: " + Callback(input, tag + 1000, true);
  }
  return d + "}";
}

// Refers to the pool entry instead of spelling the value out, so that the symbol is the same one
// at each use.
std::string Name(FuzzInput& input) {
  return "NAMES[" + std::to_string(input.Below(kNames)) + "]";
}

}  // namespace

// Half of the choices register callbacks, so that later calls find something to run. The loop
// index is the callback's tag.
std::string DecodePageScriptProgram(FuzzInput& input) {
  std::string script;
  const int calls = input.Below(kMaxCalls + 1);
  for (int i = 0; i < calls; ++i) {
    switch (input.Below(4)) {
      case 0:
      case 1:
        script += "__fuzz.addEvent(" + Name(input) + ", " +
                  Callback(input, i, false) + ");\n";
        break;
      case 2:
        script += "__fuzz.call(" + Quote(CallText(input)) + ");\n";
        break;
      default:
        script += "__fuzz.trigger(" + Name(input) + ", ARGS[" +
                  std::to_string(input.Below(kArgs)) + "]);\n";
        break;
    }
  }
  // The script's value is that of its last statement, so finish() has to come last.
  return script + "__fuzz.finish();\n";
}

}  // namespace fuzz
