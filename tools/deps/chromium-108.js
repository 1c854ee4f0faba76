// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// Unpacks the headless Chromium 108 of the pinned npm package
// @sparticuz/chromium into build/chromium-108: bin/chromium.br is the
// executable, bin/swiftshader.tar.br the software GL it loads from its own
// folder; both are brotli. bin/aws.tar.br holds Amazon Linux's libraries,
// which Debian provides itself (tools/deps/apt-chromium-108.txt). Does nothing
// when the stamp names the package version already unpacked.
//   node tools/deps/chromium-108.js

const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const root = path.resolve(__dirname, '..', '..');
const pkgDir = path.join(root, 'node_modules', '@sparticuz', 'chromium');
const dest = path.join(root, 'build', 'chromium-108');
const stamp = path.join(dest, '.unpacked');

function main() {
  const version =
      JSON.parse(fs.readFileSync(path.join(pkgDir, 'package.json'))).version;
  if (!version.startsWith('108.')) {
    throw new Error(`@sparticuz/chromium is ${version}; 108 is the reference`);
  }
  try {
    if (fs.readFileSync(stamp, 'utf8') === version)
      return;
  } catch {
    // Not unpacked yet.
  }
  // Unpack beside, then swap, so a run cut short leaves no half browser.
  const work = `${dest}.partial`;
  fs.rmSync(work, {recursive: true, force: true});
  fs.mkdirSync(work, {recursive: true});
  const bin = path.join(pkgDir, 'bin');
  fs.writeFileSync(
      path.join(work, 'chromium'),
      zlib.brotliDecompressSync(fs.readFileSync(path.join(bin, 'chromium.br'))),
      {mode: 0o755});
  childProcess.execFileSync('tar', ['-x', '--no-same-owner', '-C', work], {
    input: zlib.brotliDecompressSync(
        fs.readFileSync(path.join(bin, 'swiftshader.tar.br'))),
    maxBuffer: 1 << 30,
  });
  fs.writeFileSync(path.join(work, '.unpacked'), version);
  fs.rmSync(dest, {recursive: true, force: true});
  fs.renameSync(work, dest);
  console.log(
      `unpacked @sparticuz/chromium ${version} into build/chromium-108`);
}

main();
