// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A regular file's bytes, for the demo's inputs and the folder it serves.
#ifndef DEMO_REGULAR_FILE_H_
#define DEMO_REGULAR_FILE_H_

#include <string>

namespace demo {

// False for what is not a regular file (a directory, which an ifstream
// opens and reads nothing from; a FIFO, which would block) or cannot be
// read.
bool ReadRegularFile(const std::string& path, std::string* text);

}  // namespace demo

#endif  // DEMO_REGULAR_FILE_H_
