// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The shape of the script that carries a host's answer, compiled and run
// in V8 as a frame runs it, for answers of 1 KB, 64 KB and 1 MB:
//   literal:  uCef.callFunction("<call text>"), the call text as the kit's
//             printable-ASCII string literal, which the page's JSON.parse
//             reads (the shape the kit's guide gives);
//   raw:      the same with non-ASCII units left as they are;
//   object:   the call as an object literal, which V8's parser reads
//             straight into values and no JSON.parse follows.
// Each script is a fresh text, as each answer is, so V8's compile cache
// does not hide the compile.
//
//   node bench/page/answer_shape_bench.js [--quick] [--json=<file>]

const fs = require('node:fs');
const vm = require('node:vm');

const quick = process.argv.includes('--quick');
const jsonArg = process.argv.find((a) => a.startsWith('--json='));

// The kit's literal rule (hostkit/script_string_literal.h).
function asciiLiteral(text) {
  let out = '"';
  for (let i = 0; i < text.length; ++i) {
    const unit = text.charCodeAt(i);
    const c = text[i];
    if (unit >= 0x20 && unit < 0x7f && c !== '<' && c !== '>' && c !== '&') {
      out += c === '"' || c === '\\' ? '\\' + c : c;
    } else {
      out += '\\u' + unit.toString(16).padStart(4, '0');
    }
  }
  return out + '"';
}

function rawLiteral(text) {
  return JSON.stringify(text).replace(/\u2028/g, '\\u2028')
      .replace(/\u2029/g, '\\u2029');
}

// An answer of about |bytes|: strings with some non-ASCII, and numbers.
function answerOf(bytes) {
  const items = [];
  let size = 0;
  for (let i = 0; size < bytes; ++i) {
    const item = i % 2 ? 'item ' + i + ' été' : i * 1.5;
    items.push(item);
    size += JSON.stringify(item).length + 1;
  }
  return {method: '__uCefHost.answer', args: ['id-1', 'ok', items]};
}

function median(values) {
  values.sort((a, b) => a - b);
  return values[values.length >> 1];
}

const context = vm.createContext({
  sink: null,
  uCef: {callFunction: null},
});
vm.runInContext(
    'uCef.callFunction = (text) => { const c = typeof text === "string" ? ' +
        'JSON.parse(text) : text; sink = c.args; };',
    context);

const rounds = quick ? 5 : 31;
const results = [];
for (const [name, bytes] of [['1 KB', 1 << 10], ['64 KB', 1 << 16],
                             ['1 MB', 1 << 20]]) {
  const call = answerOf(bytes);
  const text = JSON.stringify(call);
  const shapes = {
    literal: (n) => `uCef.callFunction(${asciiLiteral(text)});//${n}`,
    raw: (n) => `uCef.callFunction(${rawLiteral(text)});//${n}`,
    object: (n) => `uCef.callFunction(${text});//${n}`,
  };
  const row = {size: name, text_bytes: text.length};
  for (const [shape, make] of Object.entries(shapes)) {
    const times = [];
    for (let r = 0; r < rounds; ++r) {
      const code = make(r + Math.random());
      const start = process.hrtime.bigint();
      new vm.Script(code).runInContext(context);
      times.push(Number(process.hrtime.bigint() - start) / 1e3);
    }
    row[`${shape}_us`] = median(times);
  }
  results.push(row);
  console.log(`${name}: literal ${row.literal_us.toFixed(1)} µs, raw ` +
              `${row.raw_us.toFixed(1)} µs, object ` +
              `${row.object_us.toFixed(1)} µs`);
}
if (jsonArg) {
  fs.writeFileSync(jsonArg.slice(7), JSON.stringify(
      {node: process.version, v8: process.versions.v8, results}, null, 2));
}
