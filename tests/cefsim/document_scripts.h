// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A read document's scripts as one line of text, for the reader's tests.
#ifndef TESTS_CEFSIM_DOCUMENT_SCRIPTS_H_
#define TESTS_CEFSIM_DOCUMENT_SCRIPTS_H_

#include <string>

#include "cefsim/browser/html_document.h"

namespace page_reader_support {

// Each script as "src:URL" or "inline:CODE@LINE", in order.
inline std::string Scripts(const cefsim::browser::HtmlDocument& document) {
  std::string text;
  for (const auto& script : document.scripts) {
    text += (text.empty() ? "" : " | ") +
            (script.has_src
                 ? "src:" + script.src
                 : "inline:" + script.code + "@" + std::to_string(script.line));
  }
  return text;
}

}  // namespace page_reader_support

#endif  // TESTS_CEFSIM_DOCUMENT_SCRIPTS_H_
