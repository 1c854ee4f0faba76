// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Non-ASCII text in a script file served with no charset: its code points
// show which charset the script was decoded with.
probe.fact(
    'charset script',
    [...'é中😀'].map((c) => c.codePointAt(0).toString(16)).join(' '));
