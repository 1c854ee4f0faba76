// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The host kit's page connection over the real executable: the page runs in
// a render process of its own, and the host reaches it over the channel.
#ifndef TESTS_E2E_EXECUTABLE_PAGE_H_
#define TESTS_E2E_EXECUTABLE_PAGE_H_

#include <memory>

#include "tests/round_trip/page_connection.h"

namespace e2e {

// A loaded main frame in a new renderer; test failures on the way are
// reported through GoogleTest.
std::unique_ptr<round_trip::PageConnection> CreateExecutablePage();

}  // namespace e2e

#endif  // TESTS_E2E_EXECUTABLE_PAGE_H_
