// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// uCef.addEvent and the registry behind it, as pages use them.

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {PageContext, callText, plain} = require('./page_context');

describe('uCef.addEvent', () => {
  test('keeps every registration: one function twice runs twice', () => {
    const page = new PageContext();
    const calls = [];
    const callback = (n) => calls.push(n);
    page.uCef.addEvent('tick', callback);
    page.uCef.addEvent('tick', callback);

    page.uCef.callFunction(callText('tick', [7]));

    assert.deepStrictEqual(calls, [7, 7]);
  });

  test('does not look at the callback until the event arrives', () => {
    const page = new PageContext();
    for (const notAFunction of [undefined, null, 42, 'text', {}]) {
      assert.doesNotThrow(() => page.uCef.addEvent('later', notAFunction));
    }
    assert.equal(page.run('cefEvents.later.length'), 5);
  });

  test('files numbers and their strings under one name', () => {
    const page = new PageContext();
    page.uCef.addEvent(5, () => {});
    page.uCef.addEvent('5', () => {});
    page.uCef.addEvent(1.5, () => {});

    assert.deepStrictEqual(
        plain(page.run('Object.keys(cefEvents)')), ['5', '1.5']);
    assert.equal(page.run('cefEvents[5].length'), 2);
  });

  // The registry has no prototype: a name that a plain object would inherit
  // is free until a page registers it.
  describe('treats names of Object.prototype members as ordinary names', () => {
    const names = [
      'constructor', 'toString', 'hasOwnProperty', 'valueOf', 'isPrototypeOf',
      '__proto__', '__defineGetter__'
    ];
    for (const name of names) {
      test(name, () => {
        const page = new PageContext();
        // Before registration the event reaches nobody and fails nowhere.
        page.uCef.callFunction(callText(name, [0]));

        const log = page.recordEvents([[name, 'a'], [name, 'b']]);
        page.uCef.callFunction(callText(name, [1, 'x']));

        assert.deepStrictEqual(plain(log), [['a', 1, 'x'], ['b', 1, 'x']]);
        assert.equal(page.run('Object.getPrototypeOf(cefEvents)'), null);
        assert.deepStrictEqual(
            plain(page.run('Object.keys(cefEvents)')), [name]);
        // Other pages' plain objects are not touched.
        assert.equal(
            page.run(`Object.hasOwn({}, ${JSON.stringify(name)})`), false);
      });
    }
  });

  test('and uCef.callFunction work in a context without client', () => {
    const page = new PageContext({withClient: false});
    const log = page.recordEvents([['ev', 'a']]);

    page.uCef.callFunction(callText('ev', ['hi']));

    assert.deepStrictEqual(plain(log), [['a', 'hi']]);
    assert.equal(page.run('typeof client'), 'undefined');
  });
});
