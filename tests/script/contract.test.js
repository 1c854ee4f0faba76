'use strict';
// What pages are given and told agrees with the contract in message/: the
// page script calls the native function by its names, the TypeScript
// declarations declare it so, and the page author's guide and the host
// kit's guide state the bounds of one event as message/bounds.h has them.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {describe, test} = require('node:test');

const contract = require('./bridge_contract');
const {claim, claimProblems, codeList, counted, number} =
    require('./doc_claims');
const {kScriptPath} = require('./page_context');

const kRoot = path.resolve(__dirname, '..', '..');
const read = (file) => fs.readFileSync(path.join(kRoot, file), 'utf8');

const client = contract.kClientName;
const triggerEvent = contract.kTriggerEventName;
const depth = contract.kMaxArrayDepth;

// Each figure as the docs write it, from |c|, the contract's figures; a
// bound changed in message/ fails here until the words follow, and so does
// a version of the words that no longer holds.
function docClaims(c) {
  const power = Math.log2(c.elements);
  const grouped = c.elements.toLocaleString('en-US');
  const mebibytes = c.bytes / 2 ** 20;
  const guide = claim('docs/page-authors.md');
  const kit = claim('docs/host-kit.md');
  return [
    guide`\`${c.client}\`, the native side, with ${
        counted(c.functions.length, 'function')}, ${codeList(c.functions)}.`,
    guide`nested arrays as nested lists, up to ${number(c.depth)} levels`,
    guide`past 2^${number(power)} (${number(c.elements, grouped)}) array ${
        ''}elements in all`,
    guide`past ${number(mebibytes)} MiB (${
        number(c.bytes, c.bytes.toLocaleString('en-US'))} bytes) in all`,
    guide`and ${number(c.slot)} bytes per array element`,
    guide`event's 2^${number(power)} elements and ${number(mebibytes)} MiB`,
    kit`arrays nested deeper than ${number(c.depth)} levels arrive`,
    kit`with a null at the ${number(c.depth + 1)}st level`,
    kit`at most ${number(c.elements, grouped)} (2^${
        number(power)}) elements in all`,
    kit`at most ${number(mebibytes)} MiB (2^${
        number(Math.log2(c.bytes))} bytes)`,
    kit`and ${number(c.slot)} bytes per array element`,
  ];
}

const kContract = {
  client,
  functions: contract.kClientFunctions,
  depth,
  elements: contract.kMaxEventElements,
  bytes: contract.kMaxEventBytes,
  slot: contract.kElementSlotBytes,
};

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

  test('the docs state the contract as it is, and no older version', () => {
    assert.deepEqual(claimProblems(docClaims(kContract), read), []);
  });
});

describe('a doc claim that no longer holds', () => {
  // The guide's sentences and the contract they were written for, in
  // fixtures so that the cases follow neither the docs nor message/.
  const kFixtureContract = {
    client: 'client',
    functions: ['TriggerEvent'],
    depth: 100,
    elements: 2 ** 20,
    bytes: 2 ** 26,
    slot: 16,
  };
  const kGuide = [
    '- `client`, the native side, with one function, `TriggerEvent`.',
    '| array | list, element by element; nested arrays as nested lists, up',
    'to 100 levels; ... | an array that would take the event past 2^20',
    '(1,048,576) array elements in all |',
  ].join('\n');
  const only = (file, text) => (name) => {
    assert.equal(name, file);
    return text;
  };
  const claimsOf = (changes) =>
      docClaims({...kFixtureContract, ...changes})
          .filter(({file, text}) => file === 'docs/page-authors.md' &&
                                    !/MiB|bytes/.test(text));

  const cases = [
    {
      name: 'a second native function beside "with one function"',
      changes: {functions: ['TriggerEvent', 'CallHost']},
      text: kGuide,
      problems: [
        'does not say "`client`, the native side, with two functions, ' +
            '`TriggerEvent` and `CallHost`."',
        'says "`client`, the native side, with one function, ' +
            '`TriggerEvent`.", which no longer holds',
      ],
    },
    {
      name: 'the new words added, the old ones left in place',
      changes: {functions: ['TriggerEvent', 'CallHost']},
      text: kGuide + '\n- `client`, the native side, with two functions,\n' +
          '  `TriggerEvent` and `CallHost`.',
      problems: ['says "`client`, the native side, with one function, ' +
                 '`TriggerEvent`.", which no longer holds'],
    },
    {
      name: 'a lower element bound and a figure with commas',
      changes: {elements: 2 ** 19},
      text: kGuide,
      problems: [
        'does not say "past 2^19 (524,288) array elements in all"',
        'says "past 2^20 (1,048,576) array elements in all", which no ' +
            'longer holds',
      ],
    },
    {
      name: 'a deeper nesting bound',
      changes: {depth: 120},
      text: kGuide,
      problems: ['does not say "nested arrays as nested lists, up to 120',
                 'says "nested arrays as nested lists, up to 100 levels", ' +
                     'which no longer holds'],
    },
  ];
  for (const {name, changes, text, problems} of cases) {
    test(name, () => {
      const found = claimProblems(claimsOf(changes),
                                  only('docs/page-authors.md', text));
      assert.equal(found.length, problems.length, found.join('\n'));
      problems.forEach((problem, i) => assert.ok(
          found[i].includes(problem), `${found[i]}\nlacks: ${problem}`));
    });
  }

  test('the same fixture passes with the contract as it is', () => {
    assert.deepEqual(
        claimProblems(claimsOf({}), only('docs/page-authors.md', kGuide)), []);
  });
});
