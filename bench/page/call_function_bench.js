// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// Page side of a host event in V8: uCef.callFunction with one and with ten
// callbacks registered for the event, against JSON.parse of the same JSON
// call text alone, for texts of 1 KB, 64 KB and 1 MB. Both loops run inside
// the page's own context, so they pay the same for the call into it.
//
// Prints a table, and with --json=<file> writes the figures for the results
// file. --quick runs fewer rounds (for a smoke run). Run with --expose-gc so
// that every timed batch starts from a collected heap.

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const kScriptPath =
    path.resolve(__dirname, '..', '..', 'script', 'page_event_script.js');
const kPageScript = new vm.Script(
    fs.readFileSync(kScriptPath, 'utf8'), {filename: kScriptPath});

// Timed inside the context: |count| calls of |call| on |text|, nanoseconds.
const kTimer = new vm.Script(`
  (function timeCalls(call, text, count) {
    let last;
    const start = now();
    for (let i = 0; i < count; ++i) last = call(text);
    const elapsed = Number(now() - start);
    sink = last;
    return elapsed;
  })`);

function makePage(callbackCount) {
  const context = vm.createContext({now: process.hrtime.bigint, sink: null});
  kPageScript.runInContext(context);
  // What a page callback typically does with an event: keep its data. Kept
  // in a closure: the global of a node vm context is slow to write.
  vm.runInContext(`
    var kept = {data: null};
    for (let i = 0; i < ${callbackCount}; ++i)
      uCef.addEvent('tick', (tag, data) => { kept.data = data; });
    var parseOnly = (text) => JSON.parse(text);
    var dispatch = (text) => uCef.callFunction(text);
  `, context);
  const timeCalls = kTimer.runInContext(context);
  return {
    context,
    time(which, text, count) {
      return timeCalls(context[which], text, count);
    },
    // Dispatch must reach the callbacks, or the figure means nothing.
    check(text) {
      context.kept.data = null;
      context.dispatch(text);
      const data = context.kept.data;
      if (data === null || !Array.isArray(data.records))
        throw new Error('callFunction did not reach the callbacks');
    },
  };
}

// {"method":"tick","args":["frame",{"records":[...]}]} of about |bytes|.
function callText(bytes) {
  const records = [];
  const call = {method: 'tick', args: ['frame', {records}]};
  let size = JSON.stringify(call).length;
  for (let i = 0; size < bytes; ++i) {
    const record = {id: i, name: `item-${i}`, x: i * 0.25, on: i % 2 === 0};
    size += JSON.stringify(record).length + 1;
    records.push(record);
  }
  return JSON.stringify(call);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] :
                             (sorted[mid - 1] + sorted[mid]) / 2;
}

// Rounds of parse and dispatch interleaved, each round long enough to be
// well above the timer's resolution; the median round gives the figure.
function measure(page, text, rounds) {
  const perRound = Math.max(1, Math.round(4e6 / text.length));
  for (let i = 0; i < 3; ++i) {  // Warm-up: let V8 optimise both.
    page.time('parseOnly', text, perRound);
    page.time('dispatch', text, perRound);
  }
  const parse = [];
  const dispatch = [];
  const collect = globalThis.gc || (() => {});
  for (let round = 0; round < rounds; ++round) {
    collect();
    parse.push(page.time('parseOnly', text, perRound) / perRound);
    collect();
    dispatch.push(page.time('dispatch', text, perRound) / perRound);
  }
  return {parse_ns: median(parse), dispatch_ns: median(dispatch)};
}

function main() {
  const quick = process.argv.includes('--quick');
  const jsonArg = process.argv.find((arg) => arg.startsWith('--json='));
  const rounds = quick ? 5 : 41;
  const sizes = [
    {label: '1 KB', bytes: 1024},
    {label: '64 KB', bytes: 64 * 1024},
    {label: '1 MB', bytes: 1024 * 1024},
  ];
  const results = [];
  for (const callbacks of [1, 10]) {
    const page = makePage(callbacks);
    for (const size of sizes) {
      const text = callText(size.bytes);
      page.check(text);
      const figures = measure(page, text, rounds);
      results.push({
        callbacks,
        size: size.label,
        text_bytes: text.length,
        ...figures,
        ratio: figures.dispatch_ns / figures.parse_ns,
      });
    }
  }

  console.log('callbacks  text    bytes      JSON.parse    callFunction   ratio');
  for (const r of results) {
    console.log(
        `${String(r.callbacks).padStart(9)}  ${r.size.padEnd(6)}` +
        `${String(r.text_bytes).padStart(8)}  ` +
        `${(r.parse_ns / 1000).toFixed(2).padStart(10)} us ` +
        `${(r.dispatch_ns / 1000).toFixed(2).padStart(11)} us  ` +
        `${r.ratio.toFixed(3)}`);
  }
  if (jsonArg) {
    fs.writeFileSync(
        jsonArg.slice('--json='.length),
        JSON.stringify({node: process.version, v8: process.versions.v8,
                        rounds, collected: Boolean(globalThis.gc), results},
                       null, 2));
  }
}

main();
