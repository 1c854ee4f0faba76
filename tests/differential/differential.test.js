// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The probe pages in the stand-in, through the real executable, and in
// Chromium 108: every fact either shows must be the same, or the difference
// must be a departure listed with its reason in docs/stand-in.md; a listed
// departure that no fact shows any more must go.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {describe, test} = require('node:test');

const {compare, kAbsent, kBegin, kEnd, parseDepartures, readDepartures} =
    require('./departures');
const {observeChromium, observeStandIn} = require('./observe');

const kReport =
    path.resolve(__dirname, '..', '..', 'build', 'test-logs', 'differential');

function table(rows) {
  return [
    kBegin, '| Facts | Stand-in | Chromium 108 | Why |',
    '| --- | --- | --- | --- |', ...rows, kEnd
  ].join('\n');
}

describe('the departures table', () => {
  test('patterns match whole values, * any run, \\| a bar', () => {
    const [row] = parseDepartures(table(
        ['| `*.console *` | `(absent)` | `info: a\\|b *` | no console.x |']));
    assert.equal(row.facts, '*.console *');
    assert.equal(row.chromium, 'info: a|b *');
    const cases = [
      // [key, stand-in, Chromium, listed]
      ['main.console 3', kAbsent, 'info: a|b (x.js:1)', true],
      ['main.console 3', kAbsent, 'warning: a|b (x.js:1)', false],
      ['main.console 3', '"x"', 'info: a|b (x.js:1)', false],
      ['main.consoles', kAbsent, 'info: a|b', false],
      ['console 3', kAbsent, 'info: a|b', false],
    ];
    for (const [key, standIn, chromium, listed] of cases) {
      const result = compare({[key]: standIn}, {[key]: chromium}, [row]);
      assert.equal(result.unlisted.length, listed ? 0 : 1, key + chromium);
    }
  });

  test('facts only one side has, equal facts, and unused departures', () => {
    const rows = parseDepartures(table([
      '| `*.global *` | `(absent)` | `*` | Blink\'s names |',
      '| `*.order` | `*` | `*` | never differs here |',
    ]));
    const result = compare(
        {'main.order': 'a b', 'main.global x': 'function'}, {
          'main.order': 'a b',
          'main.global y': 'object',
          'main.global x': 'function'
        },
        rows);
    assert.equal(result.compared, 3);
    assert.deepEqual(result.differences.map((d) => d.key), ['main.global y']);
    assert.equal(result.unlisted.length, 0);
    assert.deepEqual(result.unused.map((d) => d.facts), ['*.order']);
  });

  test('a row without its reason or its cells is refused', () => {
    assert.throws(
        () => parseDepartures(table(['| `a` | `b` | `c` |  |'])), /no reason/);
    assert.throws(
        () => parseDepartures(table(['| `a` | `b` | c | why |'])),
        /one `pattern`/);
    assert.throws(() => parseDepartures('no table'), /no departures table/);
  });
});

test(
    'the stand-in shows what Chromium 108 shows, but for the listed ' +
        'departures',
    async () => {
      const departures = readDepartures();
      const standIn = observeStandIn();
      const chromium = await observeChromium();
      assert.match(chromium.version, /^108\./);

      const result = compare(standIn.facts, chromium.facts, departures);
      fs.mkdirSync(kReport, {recursive: true});
      for (const [name, facts] of [
               ['stand-in', standIn.facts], ['chromium-108', chromium.facts]]) {
        fs.writeFileSync(
            path.join(kReport, `${name}.json`), JSON.stringify(facts, null, 1));
      }
      fs.writeFileSync(
          path.join(kReport, 'differences.json'),
          JSON.stringify(
              result.differences.map(({key, standIn, chromium, departure}) => ({
                                       key,
                                       standIn,
                                       chromium,
                                       listedAs: departure?.facts ?? null
                                     })),
              null, 1));

      console.log(
          `Chromium ${chromium.version}: ${result.compared} facts ` +
          `compared, ${result.differences.length} differ, ` +
          `${result.differences.length - result.unlisted.length} ` +
          `listed by ${departures.length} departures, ` +
          `${result.unlisted.length} not listed`);
      for (const departure of departures) {
        const count =
            result.differences.filter((d) => d.departure === departure).length;
        console.log(`  ${String(count).padStart(5)}  ${departure.facts}`);
      }
      // Both lists at once, so that one run shows everything to fix.
      assert.deepEqual(
          {
            unlisted: result.unlisted.map(
                (d) => `${d.key}\n    stand-in:     ${d.standIn}\n` +
                    `    Chromium 108: ${d.chromium}`),
            stale: result.unused.map(
                (d) => `${d.facts} | ${d.standIn} | ${d.chromium}`),
          },
          {unlisted: [], stale: []},
          'unlisted: differences that docs/stand-in.md does not list; ' +
              'stale: departures it lists that no fact shows');
    });
