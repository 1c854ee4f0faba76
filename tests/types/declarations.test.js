// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The page author's declarations: a sample page compiles under --strict, and
// every misuse in misuse.ts is refused (tsc fails on an unused
// @ts-expect-error).

const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const path = require('node:path');
const {test} = require('node:test');

test('sample page compiles and misuses are refused by tsc --strict', () => {
  const tsc = require.resolve('typescript/bin/tsc');
  const project = path.join(__dirname, 'tsconfig.json');
  const result = spawnSync(
      process.execPath, [tsc, '--noEmit', '--strict', '-p', project],
      {encoding: 'utf8'});
  assert.equal(result.error, undefined);
  assert.equal(result.status, 0, result.stdout + result.stderr);
});
