// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// uCef.triggerEvent: how a page's event reaches client.TriggerEvent.

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {PageContext} = require('./page_context');

describe('uCef.triggerEvent calls client.TriggerEvent', () => {
  const cases = [
    {
      name: 'with the name alone for no arguments',
      event: 'ping',
      args: [],
      sent: ['ping']
    },
    {
      name: 'with the name, then the arguments in order',
      event: 'chat',
      args: ['hi', true],
      sent: ['chat', 'hi', true]
    },
    {
      name: 'with arrays as single arguments',
      event: 'list',
      args: [[1, [2]], null, 3.5],
      sent: ['list', [1, [2]], null, 3.5]
    },
    {
      name: 'with the elements of any iterable',
      event: 'set',
      args: new Set(['a', 'b']),
      sent: ['set', 'a', 'b']
    },
    {
      name: 'with the characters of a string',
      event: 'chars',
      args: 'ok',
      sent: ['chars', 'o', 'k']
    },
    {
      name: 'with a number as the name, unchanged',
      event: 7,
      args: [1],
      sent: [7, 1]
    },
  ];
  for (const {name, event, args, sent} of cases) {
    test(name, () => {
      const page = new PageContext();

      const result = page.uCef.triggerEvent(event, args);

      assert.deepStrictEqual(page.sent, [sent]);
      assert.equal(result, undefined);
    });
  }

  test('once per call, in call order, whatever TriggerEvent returns', () => {
    const page = new PageContext({withClient: false});
    const sent = [];
    page.setClient({TriggerEvent: (...args) => sent.push(args) && 'ignored'});

    const results = [];
    for (let i = 0; i < 10; ++i) {
      results.push(page.uCef.triggerEvent('n', [i]));
    }

    assert.deepStrictEqual(sent, [...Array(10).keys()].map((i) => ['n', i]));
    assert.deepStrictEqual(results, Array(10).fill(undefined));
  });

  test('looking client up at each call', () => {
    const page = new PageContext({withClient: false});
    assert.throws(
        () => page.uCef.triggerEvent('early', []),
        page.error('ReferenceError'));

    const first = [];
    const second = [];
    page.setClient({TriggerEvent: (...args) => first.push(args)});
    page.uCef.triggerEvent('a', [1]);
    page.setClient({TriggerEvent: (...args) => second.push(args)});
    page.uCef.triggerEvent('b', [2]);

    assert.deepStrictEqual(first, [['a', 1]]);
    assert.deepStrictEqual(second, [['b', 2]]);
  });
});

describe('uCef.triggerEvent sends nothing and throws', () => {
  const cases = [
    {
      name: 'args absent',
      call: (uCef) => uCef.triggerEvent('ping'),
      error: 'TypeError'
    },
    {
      name: 'args null',
      call: (uCef) => uCef.triggerEvent('ping', null),
      error: 'TypeError'
    },
    {
      name: 'args a number',
      call: (uCef) => uCef.triggerEvent('ping', 3),
      error: 'TypeError'
    },
    {
      name: 'args a plain object',
      call: (uCef) => uCef.triggerEvent('ping', {0: 'a', length: 1}),
      error: 'TypeError'
    },
  ];
  for (const {name, call, error} of cases) {
    test(`${error} for ${name}`, () => {
      const page = new PageContext();
      assert.throws(() => call(page.uCef), page.error(error));
      assert.deepStrictEqual(page.sent, []);
    });
  }

  test('ReferenceError in a context without client', () => {
    const page = new PageContext({withClient: false});
    assert.throws(
        () => page.uCef.triggerEvent('ping', []), page.error('ReferenceError'));
  });

  test('TypeError when client has no TriggerEvent function', () => {
    const page = new PageContext({withClient: false});
    page.setClient({});
    assert.throws(
        () => page.uCef.triggerEvent('ping', []), page.error('TypeError'));
  });
});
