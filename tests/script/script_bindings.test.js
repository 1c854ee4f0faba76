// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// What the script leaves in a page's global scope for the page's own scripts.

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const {PageContext, callText, plain} = require('./page_context');

describe('the page event script', () => {
  test('puts uCef on the global object with its three operations', () => {
    const page = new PageContext();
    const descriptor =
        page.run('Object.getOwnPropertyDescriptor(globalThis, "uCef")');
    assert.ok(descriptor, 'uCef is a property of the global object');
    assert.deepStrictEqual(
        plain(page.run('Object.keys(uCef)')),
        ['callFunction', 'addEvent', 'triggerEvent']);
    for (const name of ['callFunction', 'addEvent', 'triggerEvent']) {
      assert.equal(typeof page.uCef[name], 'function', name);
    }
  });

  test('declares cefExtension and cefEvents as global lexical bindings', () => {
    const page = new PageContext();
    for (const name of ['cefExtension', 'cefEvents']) {
      assert.equal(page.run(`typeof ${name}`), 'object', name);
      assert.equal(page.run(`"${name}" in globalThis`), false, name);
      assert.deepStrictEqual(plain(page.run(`Object.keys(${name})`)), [], name);
    }
    assert.equal(
        page.run('Object.getPrototypeOf(cefExtension)'),
        page.run('Object.prototype'));
    assert.equal(page.run('Object.getPrototypeOf(cefEvents)'), null);
    // A later page script cannot take these names for itself.
    assert.throws(
        () => page.run('let cefEvents = 1;'), page.error('SyntaxError'));
  });

  test('operations work detached from uCef', () => {
    const page = new PageContext();
    const {addEvent, callFunction, triggerEvent} = page.uCef;
    const log = [];
    addEvent('ev', (x) => log.push(x));
    callFunction(callText('ev', ['detached']));
    triggerEvent('out', ['detached']);

    assert.deepStrictEqual(log, ['detached']);
    assert.deepStrictEqual(page.sent, [['out', 'detached']]);
  });
});
