// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <string>

#include "cefsim/renderer/api_hash.h"
#include "include/cef_api_hash.h"

namespace cefsim {
namespace {

std::string& PlatformHash() {
  static std::string* hash = new std::string(CEF_API_HASH_PLATFORM);
  return *hash;
}

}  // namespace

void SetLibcefApiHash(const std::string& platform_hash) {
  PlatformHash() =
      platform_hash.empty() ? CEF_API_HASH_PLATFORM : platform_hash;
}

}  // namespace cefsim

const char* cef_api_hash(int entry) {
  return entry == 1 ? CEF_API_HASH_UNIVERSAL : cefsim::PlatformHash().c_str();
}
