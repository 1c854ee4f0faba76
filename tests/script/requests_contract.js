// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The request layer's names and bounds as message/requests.h states them,
// for the page script's tests.

const fs = require('node:fs');
const path = require('node:path');

const kHeader =
    path.resolve(__dirname, '..', '..', 'message', 'requests.h');

// `inline constexpr <type> kName[] = "text";` as strings, and integer
// constants (numbers, products of constants named above) as numbers.
function readRequestsHeader() {
  const text = fs.readFileSync(kHeader, 'utf8');
  const constants = {};
  const pattern = /inline constexpr [\w: ]+?(k\w+)(?:\[\])? =\s*([^;]+);/g;
  for (const [, name, value] of text.matchAll(pattern)) {
    const literal = value.match(/^"([^"\\]*)"$/);
    if (literal) {
      constants[name] = literal[1];
      continue;
    }
    const expression = value.replace(/\bk\w+\b/g, (k) => {
      if (typeof constants[k] !== 'number')
        throw new Error(`requests.h: ${k} is not a number above ${name}`);
      return String(constants[k]);
    });
    if (!/^[\d\s*+]+$/.test(expression))
      throw new Error(`requests.h: cannot read ${name} = ${value}`);
    constants[name] = Function(`return (${expression});`)();
  }
  return constants;
}

module.exports = readRequestsHeader();
