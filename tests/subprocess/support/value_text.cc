// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/subprocess/support/value_text.h"

#include "hostkit/value_text.h"

namespace testing_support {

std::string ValueText(CefRefPtr<CefValue> value) {
  return hostkit::DescribeValue(value);
}

std::string MessageText(CefRefPtr<CefProcessMessage> message) {
  if (!message)
    return "no message";
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  std::string text = message->GetName().ToString() + " [";
  for (size_t i = 0; i < arguments->GetSize(); ++i) {
    text += (i ? ", " : "") + hostkit::DescribeValue(arguments->GetValue(i));
  }
  return text + "]";
}

}  // namespace testing_support
