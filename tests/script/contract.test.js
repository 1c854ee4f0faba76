'use strict';
// What pages are given and told agrees with the contract in message/: the
// page script calls the native function by its names, the TypeScript
// declarations declare it so, and the page author's guide and the host kit's guide
// state the bounds of one event as message/bounds.h has them.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {describe, test} = require('node:test');

const contract = require('./bridge_contract');
const {kScriptPath} = require('./page_context');

const kRoot = path.resolve(__dirname, '..', '..');
const read = (file) => fs.readFileSync(path.join(kRoot, file), 'utf8');

const client = contract.kClientName;
const triggerEvent = contract.kTriggerEventName;
const depth = contract.kMaxArrayDepth;
const elements = contract.kMaxEventElements;
const power = Math.log2(elements);
const grouped = elements.toLocaleString('en-US');
const mebibytes = contract.kMaxEventBytes / 2 ** 20;

describe('the contract in message/', () => {
  test('the page script calls the native function by its names', () => {
    assert.match(fs.readFileSync(kScriptPath, 'utf8'),
                 new RegExp(`\\b${client}\\.${triggerEvent}\\(`));
  });

  test('the declarations declare the global and its function', () => {
    const declarations = read('script/ucef.d.ts');
    assert.match(declarations,
                 new RegExp(`declare var ${client}: UCefClient;`));
    assert.match(declarations, new RegExp(`\\n  ${triggerEvent}\\(eventName`));
    assert.match(declarations, new RegExp(`\\b${depth} levels deep`));
  });

  // Each figure as the text writes it; a bound changed in message/ fails
  // here until the words follow.
  const figures = [
    ['docs/page-authors.md', `\`${client}\`, the native side, with one ` +
         `function, \`${triggerEvent}\``],
    ['docs/page-authors.md', `up to ${depth} levels`],
    ['docs/page-authors.md', `past 2^${power} (${grouped}) array elements`],
    ['docs/page-authors.md', `event's 2^${power} elements and ${mebibytes} MiB`],
    ['docs/host-kit.md', `deeper than ${depth} levels`],
    ['docs/host-kit.md', `at the ${depth + 1}st level`],
    ['docs/host-kit.md', `at most ${grouped} (2^${power})`],
    ['docs/host-kit.md', `at most ${mebibytes} MiB`],
  ];
  for (const [file, text] of figures) {
    test(`${file} says "${text}"`, () => {
      assert.ok(read(file).replace(/\s+/g, ' ').includes(text),
                `${file} does not say "${text}"`);
    });
  }
});
