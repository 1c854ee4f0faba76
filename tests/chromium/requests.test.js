// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// script/requests.js in Chromium, in a page served over https with a
// same-origin sub-frame and a same-site sub-frame of another origin, which
// Chromium keeps in the main frame's process, as CEF then carries its
// messages through the main frame. (A cross-site frame runs in a process of
// its own, where the bridge's test set-up does not reach; the kit's and the
// end-to-end tests cover it.) The test plays the host's router: it challenges
// every frame separately, binds tokens to the frame its nonce went to, and
// answers into the bound frame.

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const {BridgeBrowser} = require('./bridge_browser');
const R = require('../script/bridge_contract').requests;

const kRequestsScript = fs.readFileSync(
    path.resolve(__dirname, '..', '..', 'script', 'requests.js'), 'utf8');

const kPages = {
  'https://app.test/main.html': `<!doctype html><title>main</title>
<iframe name="same" src="https://app.test/same.html"></iframe>
<iframe name="sibling" src="https://other.app.test/sibling.html"></iframe>`,
  'https://app.test/same.html': '<!doctype html><title>same</title>',
  'https://app.test/next.html': '<!doctype html><title>next</title>',
  'https://other.app.test/sibling.html': '<!doctype html><title>sib</title>',
};

// Waits up to 5 s for |condition|, which the host's records make true.
async function until(condition) {
  for (let i = 0; i < 500 && !condition(); ++i)
    await new Promise((resolve) => setTimeout(resolve, 10));
  assert.ok(condition(), String(condition));
}

// The host's side of the layer, over what the page's frames sent.
class TestHost {
  constructor(bridgePage) {
    this.page = bridgePage;
    this.nonces = new Map();    // nonce -> frame it went to
    this.bindings = new Map();  // token -> frame
    this.held = [];             // [frame, id] of "slow" requests
    this.cancels = [];
    const record = bridgePage.record.bind(bridgePage);
    bridgePage.record = (frame, args) => {
      record(frame, args);
      this.onEvent(frame, args).catch(() => {});
    };
    // What the frames sent while the page loaded, before the host was here.
    for (const {frame, name, args} of bridgePage.sent)
      this.onEvent(frame, [name, ...args]).catch(() => {});
  }

  deliver(frame, method, args) {
    return this.page.deliver(frame, JSON.stringify({method, args}));
  }

  async onEvent(frame, [name, ...args]) {
    if (name === R.kHelloEvent) {
      for (const target of this.page.page.frames()) {
        const nonce = crypto.randomBytes(16).toString('hex');
        this.nonces.set(nonce, target);
        await this.deliver(target, R.kChallengeEvent, [nonce]);
      }
    } else if (name === R.kProofEvent) {
      const [token, nonce] = args;
      const target = this.nonces.get(nonce);
      this.nonces.delete(nonce);
      if (!target)
        return;
      this.bindings.set(token, target);
      await this.deliver(target, R.kBoundEvent, [nonce]);
    } else if (name === R.kRequestEvent) {
      const [token, id, request, ...values] = args;
      const target = this.bindings.get(token);
      if (!target)
        return;
      if (request === 'whoami') {
        await this.deliver(target, R.kAnswerEvent,
                           [id, R.kAnswerOk, target.url(), ...values]);
      } else if (request === 'fail') {
        await this.deliver(target, R.kAnswerEvent, [
          id, R.kAnswerError, R.kCodeFailed, 'E_NO', 'refused', [1]
        ]);
      } else {
        this.held.push([target, id]);
      }
    } else if (name === R.kCancelEvent) {
      this.cancels.push(args[1]);
    }
  }
}

describe('requests.js in Chromium', {timeout: 300000}, () => {
  let browser;
  before(async () => {
    browser = await BridgeBrowser.launch();
    await browser.context.route('https://**/*', (route) => {
      const body = kPages[route.request().url().split('?')[0]];
      if (body === undefined)
        return route.fulfill({status: 404, body: ''});
      return route.fulfill(
          {status: 200, contentType: 'text/html', body});
    });
  }, {timeout: 60000});
  after(async () => {
    await browser?.close();
  });

  async function open() {
    const page = await browser.open(undefined, {
      url: 'https://app.test/main.html',
      scripts: [kRequestsScript],
    });
    const host = new TestHost(page);
    await page.page.waitForLoadState('load');
    const frame = (name) => name === 'main' ? page.mainFrame :
                                              page.page.frame({name});
    return {page, host, frame};
  }

  test('every frame gets its own answer', async () => {
    const {page, frame} = await open();
    for (const [name, url] of [
             ['main', 'https://app.test/main.html'],
             ['same', 'https://app.test/same.html'],
             ['sibling', 'https://other.app.test/sibling.html'],
    ]) {
      assert.deepEqual(
          await frame(name).evaluate(
              `uCefHost.request('whoami', ['${name}'])`),
          [url, name], name);
    }
    const error = await frame('sibling').evaluate(
        `uCefHost.request('fail').catch((e) => [e instanceof
            uCefHost.RequestError, e.code, e.hostCode, e.message, e.details])`);
    assert.deepEqual(error, [true, 'failed', 'E_NO', 'refused', [1]]);
    await page.page.close();
  });

  test('a frame of another origin cannot reach a sibling\'s layer', async () => {
    const {page, frame} = await open();
    const reached = await frame('sibling').evaluate(`(() => {
      const tries = {
        parentLayer: () => parent.uCefHost.request,
        parentEvents: () => parent.cefEvents,
        parentBridge: () => parent.uCef.addEvent,
        siblingLayer: () => parent.frames[0].uCefHost.request,
        siblingBridge: () => parent.frames[0].uCef.callFunction,
      };
      const out = {};
      for (const [k, f] of Object.entries(tries)) {
        try { f(); out[k] = 'reached'; } catch (e) { out[k] = e.name; }
      }
      return out;
    })()`);
    assert.deepEqual(reached, {
      parentLayer: 'SecurityError',
      parentEvents: 'SecurityError',
      parentBridge: 'SecurityError',
      siblingLayer: 'SecurityError',
      siblingBridge: 'SecurityError',
    });
    // A frame of the same origin can: one principal, as the web has it.
    assert.equal(
        await frame('same').evaluate('typeof parent.uCefHost.request'),
        'function');
    await page.page.close();
  });

  // The array's iterator and its next are left to the V8 tests: this page's
  // client is a script that spreads its arguments, where CEF's is native.
  test('a later script that replaces what the layer sends with sees no token',
       async () => {
         const {page, host, frame} = await open();
         const seen = await frame('same').evaluate(`(async () => {
           const seen = [];
           const note = (v) => {
             try { seen.push(JSON.stringify(v)); } catch (e) {}
           };
           const call = Function.prototype.call;
           Function.prototype.call = function(...a) {
             note(a);
             return call.apply(this, a);
           };
           const trigger = client.TriggerEvent;
           client.TriggerEvent = (...a) => {
             note(a);
             return trigger(...a);
           };
           const real = client;
           globalThis.client = {TriggerEvent: (...a) => {
             note(a);
             return real.TriggerEvent(...a);
           }};
           await uCefHost.request('whoami', [1]);
           uCefHost.emit('moved', 2);
           await uCefHost.request('whoami', [3]);
           Function.prototype.call = call;
           return seen.join();
         })()`);
         assert.ok(host.bindings.size > 0);
         for (const token of host.bindings.keys())
           assert.ok(!seen.includes(token), token);
         await page.page.close();
       });

  test('timeouts and AbortSignal end a request and tell the host',
       async () => {
         const {page, host, frame} = await open();
         const codes = await frame('main').evaluate(`(async () => {
           // Bound first: a request cancelled before the frame's proof is
           // done never reached the host, which then hears of no cancel.
           await uCefHost.request('whoami');
           const codes = [];
           const c = new AbortController();
           const p = uCefHost.request('slow', [], {signal: c.signal});
           setTimeout(() => c.abort('bye'), 20);
           await p.catch((e) => codes.push([e.code, e.cause]));
           await uCefHost.request('slow', [], {timeout: 30})
               .catch((e) => codes.push([e.code]));
           return codes;
         })()`);
         assert.deepEqual(codes, [['cancelled', 'bye'], ['timeout']]);
         await until(() => host.cancels.length === 2);
         await page.page.close();
       });

  test('a request pending when its frame navigates rejects as "gone"',
       async () => {
         const {page, host, frame} = await open();
         // The main frame asks through its same-origin child and keeps the
         // outcome in a promise of its own, which outlives the child's
         // document.
         await frame('main').evaluate(`
           window.outcome = new Promise((resolve) => {
             frames[0].uCefHost.request('slow').then(
                 () => resolve('answered'), (e) => resolve(e.code));
           });
           undefined;  // Not the promise: evaluate would wait for it.`);
         await until(() => host.held.length === 1);
         await frame('same').evaluate(
             `location.href = 'https://app.test/next.html'`);
         assert.equal(await frame('main').evaluate('window.outcome'), 'gone');
         await page.page.close();
       });
});
