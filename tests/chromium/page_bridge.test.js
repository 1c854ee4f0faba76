// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The page event script in a real Chromium page from a local file with a
// sub-frame: the page-to-host and host-to-page journeys in both frames.

const assert = require('node:assert/strict');
const {after, before, describe, test} = require('node:test');
const {BridgeBrowser} = require('./bridge_browser');

const kFrames = ['main', 'child'];

function frameOf(bridgePage, frameName) {
  return frameName === 'main' ? bridgePage.mainFrame : bridgePage.childFrame;
}

// A bound on the whole suite, so a browser that hangs fails it.
describe('the bridge in Chromium', {timeout: 300000}, () => {
  let browser;
  before(async () => {
    browser = await BridgeBrowser.launch();
  }, {timeout: 60000});
  after(async () => {
    await browser?.close();
  });

  test(
      'is in place in every frame before the document\'s own scripts',
      async () => {
        const page = await browser.open();
        for (const frameName of kFrames) {
          const frame = frameOf(page, frameName);
          assert.deepStrictEqual(
              await frame.evaluate('firstLook'), {
                uCef: 'object',
                cefEvents: 'object',
                cefExtension: 'object',
                client: 'object',
                uCefOnWindow: true,
                // A global lexical binding, as the extension's `let` makes it.
                cefEventsOnWindow: false,
              },
              frameName);
          assert.equal(
              await frame.evaluate('Object.getPrototypeOf(cefEvents)'), null,
              frameName);
        }
        await page.page.close();
      });

  describe('page to host', () => {
    for (const frameName of kFrames) {
      test(
          `uCef.triggerEvent in the ${frameName} frame reaches the host ` +
              'with that frame',
          async () => {
            const page = await browser.open();
            const frame = frameOf(page, frameName);

            const loaded = await page.sentBy(frame, 'loaded');
            assert.deepStrictEqual(loaded.args, [frameName, 'file:']);

            await frame.click('#chat');
            const chat = await page.sentBy(frame, 'chat');
            assert.deepStrictEqual(chat.args, [frameName, 'hi', true]);

            // Nothing but these two came from this frame.
            assert.deepStrictEqual(
                page.sent.filter((e) => e.frame === frame).map((e) => e.name),
                ['loaded', 'chat']);
            await page.page.close();
          });
    }

    test('argument kinds arrive in call order, one call each', async () => {
      const page = await browser.open();
      const frame = page.childFrame;
      await frame.evaluate(`
        uCef.triggerEvent('kinds', ['text', 2.5, false, null, [1, ['two']]]);
        uCef.triggerEvent('kinds', new Set(['from a set']));
        uCef.triggerEvent('kinds', []);
        uCef.triggerEvent('done', []);
      `);
      await page.sentBy(frame, 'done');
      assert.deepStrictEqual(
          page.sent.filter((e) => e.name === 'kinds').map((e) => e.args), [
            ['text', 2.5, false, null, [1, ['two']]],
            ['from a set'],
            [],
          ]);
      await page.page.close();
    });
  });

  describe('host to page', () => {
    for (const frameName of kFrames) {
      test(
          `uCef.callFunction in the ${frameName} frame runs only that ` +
              'frame\'s callbacks, in order',
          async () => {
            const page = await browser.open();
            const frame = frameOf(page, frameName);
            const otherFrame =
                frameOf(page, frameName === 'main' ? 'child' : 'main');
            const who = 'Zoë "the host" \\ </script> \u2028';

            await page.deliver(
                frame, JSON.stringify({method: 'greet', args: [who, 3]}));

            // The second callback saw the first one's list item.
            const greeted = await page.sentBy(frame, 'greeted');
            assert.deepStrictEqual(greeted.args, [frameName, who, 3, 1]);
            assert.deepStrictEqual(
                await frame.locator('#log li').allTextContents(), [`${who} 3`]);
            assert.deepStrictEqual(
                await otherFrame.locator('#log li').allTextContents(), []);
            await page.page.close();
          });
    }

    test('an event nobody registered for does nothing', async () => {
      const page = await browser.open();
      for (const frameName of kFrames) {
        const frame = frameOf(page, frameName);
        assert.equal(
            await page.deliver(frame, '{"method":"greeting","args":[1]}'),
            undefined);
        assert.deepStrictEqual(await frame.locator('#log li').count(), 0);
      }
      await page.page.close();
    });
  });

  describe('failures reach the caller as Chromium\'s exceptions', () => {
    test('SyntaxError and TypeError from uCef.callFunction', async () => {
      const page = await browser.open();
      const frame = page.childFrame;
      await assert.rejects(
          page.deliver(frame, '{"method":"greet"'), /SyntaxError/);
      await assert.rejects(
          page.deliver(frame, '{"method":"greet","args":5}'), /TypeError/);
      assert.equal(await frame.locator('#log li').count(), 0);
      await page.page.close();
    });

    test(
        'TypeError and ReferenceError from uCef.triggerEvent, nothing sent',
        async () => {
          const page = await browser.open();
          const frame = page.mainFrame;
          await page.sentBy(frame, 'loaded');
          const errors = await frame.evaluate(`(() => {
             const names = [];
             const attempt = (call) => {
               try { call(); } catch (e) { names.push(e.constructor.name); }
             };
             attempt(() => uCef.triggerEvent('no args'));
             attempt(() => uCef.triggerEvent('number', 5));
             const saved = client;
             delete globalThis.client;
             attempt(() => uCef.triggerEvent('no client', []));
             globalThis.client = saved;
             uCef.triggerEvent('marker', []);
             return names;
           })()`);
          assert.deepStrictEqual(
              errors, ['TypeError', 'TypeError', 'ReferenceError']);
          // The marker follows the failed calls; nothing came between.
          await page.sentBy(frame, 'marker');
          assert.deepStrictEqual(
              page.sent.filter((e) => e.frame === frame).map((e) => e.name),
              ['loaded', 'marker']);
          await page.page.close();
        });
  });

  test('a reloaded document starts with a registry of its own', async () => {
    const page = await browser.open();
    const frame = page.childFrame;
    await frame.evaluate('uCef.addEvent("extra", () => {})');
    assert.deepStrictEqual(
        await frame.evaluate('Object.keys(cefEvents)'), ['greet', 'extra']);

    await page.page.reload();
    const reloadedChild = page.childFrame;
    assert.deepStrictEqual(
        await reloadedChild.evaluate('Object.keys(cefEvents)'), ['greet']);
    assert.equal(await reloadedChild.evaluate('cefEvents.greet.length'), 2);

    await page.deliver(reloadedChild, '{"method":"greet","args":["again",1]}');
    const greeted = await page.sentBy(reloadedChild, 'greeted');
    assert.deepStrictEqual(greeted.args, ['child', 'again', 1, 1]);
    await page.page.close();
  });
});
