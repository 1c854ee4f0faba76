// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The stand-in's listed departures from Chromium 108, read from their one
// home, the table in docs/stand-in.md between its departures markers, and
// the comparison of what the two worlds showed against them.

const fs = require('node:fs');
const path = require('node:path');

const kDoc = path.resolve(__dirname, '..', '..', 'docs', 'stand-in.md');
const kBegin = '<!-- departures table: tests/differential reads it -->';
const kEnd = '<!-- end of the departures table -->';
// A fact's value on one side when that side has no such fact.
const kAbsent = '(absent)';

// `text` with * for any run of characters.
function globToRegExp(glob) {
  const escaped =
      glob.split('*').map((part) => part.replace(/[\\^$.|?+()[\]{}]/g, '\\$&'));
  return new RegExp(`^${escaped.join('.*')}$`, 's');
}

// A cell's pattern: the text between its backticks (`*` when empty).
function cellPattern(cell) {
  const match = /^`(.*)`$/.exec(cell.trim());
  if (!match)
    throw new Error(`a departure's cell is not one \`pattern\`: ${cell}`);
  return match[1];
}

// Each row: {facts, standIn, chromium, why} with the three patterns as
// written and as regular expressions.
function parseDepartures(text) {
  const begin = text.indexOf(kBegin);
  const end = text.indexOf(kEnd);
  if (begin < 0 || end < begin)
    throw new Error(`no departures table between "${kBegin}" and "${kEnd}"`);
  const rows = text.slice(begin + kBegin.length, end)
                   .split('\n')
                   .map((line) => line.trim())
                   .filter((line) => line.startsWith('|'));
  // The header and the line under it.
  return rows.slice(2).map((row) => {
    // A cell's | is written \| as Markdown wants.
    const cells = row.slice(1, -1)
                      .split(/(?<!\\)\|/)
                      .map((cell) => cell.replace(/\\\|/g, '|'));
    if (cells.length !== 4)
      throw new Error(`a departure's row needs 4 cells: ${row}`);
    const [facts, standIn, chromium] = cells.slice(0, 3).map(cellPattern);
    const why = cells[3].trim();
    if (!why)
      throw new Error(`a departure gives no reason: ${row}`);
    return {
      facts,
      standIn,
      chromium,
      why,
      match: {
        facts: globToRegExp(facts),
        standIn: globToRegExp(standIn),
        chromium: globToRegExp(chromium),
      },
    };
  });
}

function readDepartures() {
  return parseDepartures(fs.readFileSync(kDoc, 'utf8'));
}

// Every key either side has, compared: {compared, differences, unlisted,
// unused}, a difference being {key, standIn, chromium, departure}.
function compare(standInFacts, chromiumFacts, departures) {
  const keys = [
    ...new Set([...Object.keys(standInFacts), ...Object.keys(chromiumFacts)])
  ].sort();
  const differences = [];
  const used = new Set();
  for (const key of keys) {
    const standIn = standInFacts[key] ?? kAbsent;
    const chromium = chromiumFacts[key] ?? kAbsent;
    if (standIn === chromium)
      continue;
    const departure = departures.find(
        (d) => d.match.facts.test(key) && d.match.standIn.test(standIn) &&
            d.match.chromium.test(chromium));
    if (departure)
      used.add(departure);
    differences.push({key, standIn, chromium, departure});
  }
  return {
    compared: keys.length,
    differences,
    unlisted: differences.filter((d) => !d.departure),
    unused: departures.filter((d) => !used.has(d)),
  };
}

module.exports = {
  compare,
  kAbsent,
  kBegin,
  kEnd,
  parseDepartures,
  readDepartures
};
