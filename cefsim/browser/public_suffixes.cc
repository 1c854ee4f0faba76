// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/public_suffixes.h"

#include <fstream>
#include <unordered_set>
#include <vector>

#include "cefsim/common/ascii_lower.h"
#include "include/base/cef_logging.h"

namespace cefsim {
namespace browser {
namespace {

struct Rules {
  std::unordered_set<std::string> plain;       // "co.uk"
  std::unordered_set<std::string> wildcards;   // "ck" of "*.ck"
  std::unordered_set<std::string> exceptions;  // "www.ck" of "!www.ck"
};

// One rule a line, its first run of non-space characters; "//" starts a
// comment. Rules that are not ASCII are left out: hosts reach here in
// their ASCII (punycode) form, and the list writes those rules in Unicode.
Rules ReadRules() {
  Rules rules;
  std::ifstream in(kPublicSuffixListPath);
  if (!in) {
    LOG(ERROR) << "the public suffix list " << kPublicSuffixListPath
               << " cannot be read (Debian's publicsuffix package holds it; "
                  "tools/install-deps.sh installs it): every host name's "
                  "last label is taken as its suffix";
    return rules;
  }
  std::string line;
  while (std::getline(in, line)) {
    const size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos || line.compare(begin, 2, "//") == 0)
      continue;
    const size_t end = line.find_first_of(" \t\r", begin);
    std::string rule = internal::AsciiLower(line.substr(begin, end - begin));
    bool ascii = true;
    for (const char c : rule)
      ascii &= static_cast<unsigned char>(c) < 0x80;
    if (!ascii)
      continue;
    if (rule[0] == '!')
      rules.exceptions.insert(rule.substr(1));
    else if (rule.compare(0, 2, "*.") == 0)
      rules.wildcards.insert(rule.substr(2));
    else
      rules.plain.insert(rule);
  }
  return rules;
}

const Rules& TheRules() {
  static const Rules* const rules = new Rules(ReadRules());
  return *rules;
}

}  // namespace

size_t PublicSuffixLength(const std::string& name) {
  const Rules& rules = TheRules();
  // The name's suffixes at each label, longest first.
  std::vector<size_t> starts{0};
  for (size_t dot = name.find('.'); dot != std::string::npos;
       dot = name.find('.', dot + 1)) {
    starts.push_back(dot + 1);
  }
  // An exception prevails over any other rule that matches.
  for (size_t i = 0; i + 1 < starts.size(); ++i) {
    if (rules.exceptions.count(name.substr(starts[i])))
      return name.size() - starts[i + 1];
  }
  // Otherwise the rule of the most labels: "*.ck" matches "a.ck" as a rule
  // of two labels.
  for (size_t i = 0; i < starts.size(); ++i) {
    const std::string suffix = name.substr(starts[i]);
    if (rules.plain.count(suffix) ||
        (i + 1 < starts.size() &&
         rules.wildcards.count(name.substr(starts[i + 1])))) {
      return suffix.size();
    }
  }
  return name.size() - starts.back();
}

}  // namespace browser
}  // namespace cefsim
