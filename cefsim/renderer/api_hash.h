// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's libcef reports the headers' API hash; a test makes it play
// a library of another build. Empty goes back to the headers' hash.
#ifndef CEFSIM_RENDERER_API_HASH_H_
#define CEFSIM_RENDERER_API_HASH_H_

#include <string>

namespace cefsim {

void SetLibcefApiHash(const std::string& platform_hash);

}  // namespace cefsim

#endif  // CEFSIM_RENDERER_API_HASH_H_
