// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The globals a page has: every own property name of globalThis with its
// typeof, read once the frame's scripts have run.
{
  for (const name of Object.getOwnPropertyNames(globalThis)) {
    let type;
    try {
      type = typeof globalThis[name];
    } catch (error) {
      type = probe.showError(error);
    }
    probe.fact(`global ${name}`, type);
  }
}
