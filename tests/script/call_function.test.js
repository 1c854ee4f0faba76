// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// uCef.callFunction: how an event that the host sends as a JSON call text
// reaches the callbacks that the page registered.

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {PageContext, callText, plain} = require('./page_context');

describe('uCef.callFunction delivers an event', () => {
  test('to every callback of its name, in registration order', () => {
    const page = new PageContext();
    const log = page.recordEvents(
        [['chat', 'first'], ['other', 'unrelated'], ['chat', 'second']]);

    assert.equal(
        page.uCef.callFunction(callText('chat', ['hi', 5])), undefined);

    assert.deepStrictEqual(
        plain(log), [['first', 'hi', 5], ['second', 'hi', 5]]);
  });

  test('to nobody when nothing is registered under its name', () => {
    const page = new PageContext();
    const log = page.recordEvents([['chat', 'chat']]);

    // Not even an unusable "args" matters when no callback is looked up.
    const texts = [
      callText('chats', ['hi']),
      callText('chat ', 5),
      callText('Chat', true),
      '{"args":[1]}',
    ];
    for (const text of texts) {
      page.uCef.callFunction(text);
    }

    assert.deepStrictEqual(log, []);
  });

  describe('with the elements of "args" as the arguments', () => {
    const cases = [
      {
        name: 'an array of JSON values',
        args: ['hi', 5, true, null],
        expected: ['hi', 5, true, null]
      },
      {
        name: 'nested arrays and objects, unchanged',
        args: [[1, [2]], {a: {b: [3]}}],
        expected: [[1, [2]], {a: {b: [3]}}]
      },
      {
        name: 'a non-empty string, one argument per character',
        args: 'hi',
        expected: ['h', 'i']
      },
      {name: 'an empty array', args: [], expected: []},
    ];
    for (const {name, args, expected} of cases) {
      test(name, () => {
        const page = new PageContext();
        const log = page.recordEvents([['ev', 'a'], ['ev', 'b']]);

        page.uCef.callFunction(callText('ev', args));

        assert.deepStrictEqual(
            plain(log), [['a', ...expected], ['b', ...expected]]);
      });
    }
  });

  describe('with no arguments at all when "args" is falsy', () => {
    const texts = {
      'absent': '{"method":"ev"}',
      'null': '{"method":"ev","args":null}',
      'false': '{"method":"ev","args":false}',
      '0': '{"method":"ev","args":0}',
      'the empty string': '{"method":"ev","args":""}',
    };
    for (const [name, text] of Object.entries(texts)) {
      test(name, () => {
        const page = new PageContext();
        const argumentCounts = [];
        // Arguments of a plain function, not a rest parameter: an explicit
        // undefined would count here.
        page.uCef.addEvent('ev', function() {
          argumentCounts.push(arguments.length);
        });
        page.uCef.addEvent('ev', function() {
          argumentCounts.push(arguments.length);
        });

        page.uCef.callFunction(text);

        assert.deepStrictEqual(argumentCounts, [0, 0]);
      });
    }
  });

  test('to callbacks registered under a number or a string of it alike', () => {
    const page = new PageContext();
    const log = page.recordEvents([[5, 'number'], ['5', 'string']]);

    page.uCef.callFunction(callText('5', ['s']));
    page.uCef.callFunction('{"method":5,"args":["n"]}');

    assert.deepStrictEqual(plain(log), [
      ['number', 's'],
      ['string', 's'],
      ['number', 'n'],
      ['string', 'n'],
    ]);
  });

  test('without "method" only to callbacks registered under undefined', () => {
    const page = new PageContext();
    const log = page.recordEvents([['', 'empty'], ['null', 'null']]);
    page.uCef.callFunction('{"args":[1]}');
    assert.deepStrictEqual(log, []);

    page.uCef.addEvent(undefined, (...args) => log.push(['undef', ...args]));
    page.uCef.callFunction('{"args":[1]}');
    assert.deepStrictEqual(plain(log), [['undef', 1]]);
  });

  test('with no receiver, and discards what callbacks return', () => {
    const page = new PageContext();
    const receivers = [];
    page.uCef.addEvent('ev', function() {
      'use strict';
      receivers.push(this);
      return 'ignored';
    });

    const result = page.uCef.callFunction(callText('ev', []));

    assert.deepStrictEqual(receivers, [undefined]);
    assert.equal(result, undefined);
  });

  test(
      'to a callback added during the walk only from the next event on', () => {
        const page = new PageContext();
        const log = [];
        let added = false;
        page.uCef.addEvent('ev', (n) => {
          log.push(['first', n]);
          if (!added) {
            added = true;
            page.uCef.addEvent('ev', (m) => log.push(['late', m]));
          }
        });
        page.uCef.addEvent('ev', (n) => log.push(['second', n]));

        page.uCef.callFunction(callText('ev', [1]));
        assert.deepStrictEqual(log, [['first', 1], ['second', 1]]);

        page.uCef.callFunction(callText('ev', [2]));
        assert.deepStrictEqual(log, [
          ['first', 1],
          ['second', 1],
          ['first', 2],
          ['second', 2],
          ['late', 2],
        ]);
      });
});

describe('uCef.callFunction fails with the engine\'s exception', () => {
  // Each text is sent to a page that has two callbacks under "ev"; none of
  // them may run.
  const cases = [
    {
      name: 'text that is not JSON',
      text: '{"method":"ev",',
      error: 'SyntaxError'
    },
    {name: 'empty text', text: '', error: 'SyntaxError'},
    {name: 'JSON null', text: 'null', error: 'TypeError'},
    {
      name: '"args" a number',
      text: '{"method":"ev","args":5}',
      error: 'TypeError'
    },
    {
      name: '"args" true',
      text: '{"method":"ev","args":true}',
      error: 'TypeError'
    },
    {
      name: '"args" an object',
      text: '{"method":"ev","args":{"0":"a"}}',
      error: 'TypeError'
    },
    {
      name: '"args" an array-like object',
      text: '{"method":"ev","args":{"length":1,"0":"a"}}',
      error: 'TypeError'
    },
  ];
  for (const {name, text, error} of cases) {
    test(`${error} for ${name}, before any callback runs`, () => {
      const page = new PageContext();
      const log = page.recordEvents([['ev', 'a'], ['ev', 'b']]);

      assert.throws(() => page.uCef.callFunction(text), page.error(error));

      assert.deepStrictEqual(log, []);
    });
  }

  test(
      'TypeError at a callback that is not a function, after the earlier ones',
      () => {
        const page = new PageContext();
        const log = page.recordEvents([['ev', 'before']]);
        page.uCef.addEvent('ev', 'not a function');
        page.uCef.addEvent('ev', () => log.push(['after']));

        assert.throws(
            () => page.uCef.callFunction(callText('ev', [1])),
            page.error('TypeError'));

        assert.deepStrictEqual(plain(log), [['before', 1]]);
      });

  test('a callback\'s own exception, which ends the walk', () => {
    const page = new PageContext();
    const thrown = new RangeError('from the page');
    const log = page.recordEvents([['ev', 'before']]);
    page.uCef.addEvent('ev', () => {
      throw thrown;
    });
    page.uCef.addEvent('ev', () => log.push(['after']));

    assert.throws(
        () => page.uCef.callFunction(callText('ev', [])),
        (error) => error === thrown);

    assert.deepStrictEqual(plain(log), [['before']]);
  });
});
