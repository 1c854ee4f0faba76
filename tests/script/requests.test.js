// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// script/requests.js in V8: a page context with the bridge's own script and
// a recording client, timers under the test's control, and the host's side
// of the challenge played by the test.

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const {webcrypto} = require('node:crypto');
const {describe, test} = require('node:test');

const {PageContext, callText, plain} = require('./page_context');
const R = require('./bridge_contract').requests;

const kRequestsPath =
    path.resolve(__dirname, '..', '..', 'script', 'requests.js');
const kRequests = new vm.Script(
    fs.readFileSync(kRequestsPath, 'utf8'), {filename: kRequestsPath});

class RequestPage {
  constructor({crypto = true, timers = true, window = false} = {}) {
    this.page = new PageContext();
    this.timers = [];
    this.pageListeners = {};
    const context = this.page.context;
    if (crypto) {
      context.crypto = {getRandomValues: (a) => webcrypto.getRandomValues(a)};
    }
    if (timers) {
      context.setTimeout = (fn, ms) => {
        this.timers.push({fn, ms, live: true});
        return this.timers.length;
      };
      context.clearTimeout = (id) => {
        if (this.timers[id - 1])
          this.timers[id - 1].live = false;
      };
    }
    if (window) {
      context.addEventListener = (type, listener) => {
        (this.pageListeners[type] ||= []).push(listener);
      };
    }
    kRequests.runInContext(context);
  }

  get host() {
    return this.page.context.uCefHost;
  }

  // What the page sent, as [name, ...args], from index |from| on.
  sent(from = 0) {
    return plain(this.page.sent.slice(from));
  }

  sentNamed(name) {
    return this.sent().filter(([n]) => n === name).map(([, ...a]) => a);
  }

  get token() {
    return this.sentNamed(R.kHelloEvent)[0][0];
  }

  deliver(name, args) {
    this.page.uCef.callFunction(callText(name, args));
  }

  bind(nonce = 'f'.repeat(R.kNonceHexDigits)) {
    this.deliver(R.kChallengeEvent, [nonce]);
    this.deliver(R.kBoundEvent, [nonce]);
  }

  // The request events sent: [token, id, name, ...args].
  requests() {
    return this.sentNamed(R.kRequestEvent);
  }

  answer(id, ...rest) {
    this.deliver(R.kAnswerEvent, [id, ...rest]);
  }

  fireTimers() {
    for (const timer of this.timers.splice(0)) {
      if (timer.live)
        timer.fn();
    }
  }
}

// Settles |promise| into {value} or {error}, after the current microtasks.
async function outcome(promise) {
  try {
    return {value: plain(await promise)};
  } catch (error) {
    return {error};
  }
}

describe('requests.js binds its document to its frame', () => {
  test('announces a fresh random token once', () => {
    const a = new RequestPage();
    const b = new RequestPage();
    const hex = new RegExp(`^[0-9a-f]{${R.kTokenHexDigits}}$`);
    assert.equal(a.sentNamed(R.kHelloEvent).length, 1);
    assert.match(a.token, hex);
    assert.notEqual(a.token, b.token);
    // Included again (injected and in the page): the first stays.
    const api = a.host;
    kRequests.runInContext(a.page.context);
    assert.equal(a.host, api);
    assert.equal(a.sentNamed(R.kHelloEvent).length, 1);
  });

  test('answers each challenge with its token until it is bound', () => {
    const page = new RequestPage();
    page.deliver(R.kChallengeEvent, ['1'.repeat(32)]);
    page.deliver(R.kChallengeEvent, ['2'.repeat(32)]);
    assert.deepEqual(page.sentNamed(R.kProofEvent), [
      [page.token, '1'.repeat(32)],
      [page.token, '2'.repeat(32)],
    ]);
    // A bound event for a nonce it never answered is not its own.
    page.deliver(R.kBoundEvent, ['3'.repeat(32)]);
    page.host.request('r');
    assert.equal(page.requests().length, 0);
    page.deliver(R.kBoundEvent, ['2'.repeat(32)]);
    assert.equal(page.requests().length, 1);
    // Bound: later challenges are someone else's.
    page.deliver(R.kChallengeEvent, ['4'.repeat(32)]);
    assert.equal(page.sentNamed(R.kProofEvent).length, 2);
  });

  test('says hello again while requests wait, within the token\'s bound',
       () => {
         const page = new RequestPage();
         // Nothing waits: no timer, one hello.
         assert.equal(page.timers.length, 0);
         page.host.request('r').catch(() => {});
         const retries = () => page.timers.filter(
             (t) => t.live && t.ms === R.kHelloRetryMs);
         for (let i = 0; i < 2 * R.kMaxHellosPerToken; ++i) {
           const due = retries();
           if (due.length === 0)
             break;
           due.forEach((t) => {
             t.live = false;
             t.fn();
           });
         }
         assert.equal(page.sentNamed(R.kHelloEvent).length,
                      R.kMaxHellosPerToken);
         assert.ok(page.sentNamed(R.kHelloEvent)
                       .every(([token]) => token === page.token));
         // Bound: no more.
         const bound = new RequestPage();
         bound.host.request('r').catch(() => {});
         bound.bind();
         for (const t of bound.timers.filter((t) => t.ms === R.kHelloRetryMs))
           t.fn();
         assert.equal(bound.sentNamed(R.kHelloEvent).length, 1);
       });

  test('keeps its token out of the page\'s reach', () => {
    const page = new RequestPage();
    page.host.on('x', () => {});
    // Every global the page can read, and what the bridge's registry holds.
    const visible = page.page.run(`
      Object.getOwnPropertyNames(globalThis).map((k) => {
        try { return k + JSON.stringify(globalThis[k]); } catch { return k; }
      }).join() + JSON.stringify(Object.keys(cefEvents)) +
      JSON.stringify(Object.getOwnPropertyNames(uCefHost))`);
    assert.ok(!visible.includes(page.token));
    assert.ok(Object.isFrozen(page.host));
    assert.throws(() => {
      page.page.context.uCefHost = {};
    });
  });
});

describe('a later script of the document sees nothing of the token', () => {
  // Each replaces what the layer would use to send, recording what it sees.
  const cases = [
    ['Function.prototype.call', `const call = Function.prototype.call;
      Function.prototype.call = function(...a) {
        seen.push(JSON.stringify(a)); return call.apply(this, a); };`],
    ['Array.prototype[Symbol.iterator]', `
      const it = Array.prototype[Symbol.iterator];
      Array.prototype[Symbol.iterator] = function() {
        seen.push(JSON.stringify(this)); return it.call(this); };`],
    ['the array iterator\'s next', `
      const proto = Object.getPrototypeOf([][Symbol.iterator]());
      const next = proto.next;
      proto.next = function() {
        const r = next.call(this); seen.push(JSON.stringify(r)); return r; };`],
    ['client', `const real = client; globalThis.client = {
      TriggerEvent: (...a) => { seen.push(JSON.stringify(a));
        return real.TriggerEvent(...a); }};`],
    ['client.TriggerEvent', `const real = client.TriggerEvent;
      client.TriggerEvent = (...a) => { seen.push(JSON.stringify(a));
        return real(...a); };`],
  ];
  for (const [label, replace] of cases) {
    test(label, async () => {
      const page = new RequestPage();
      page.page.run('var seen = [];' + replace);
      const answer = page.host.request('x', [1]);
      page.bind();
      page.host.emit('y', 2);
      for (const timer of page.timers)
        if (timer.live && timer.ms === R.kHelloRetryMs) timer.fn();
      const seen = page.page.run('seen.join()');
      assert.ok(!seen.includes(page.token), seen);
      assert.equal(page.requests().length, 1);
      void answer.catch(() => {});
    });
  }
});

describe('a later script that breaks Function.prototype.call', () => {
  test('leaves on() and request() working', async () => {
    const page = new RequestPage();
    page.page.run(
        'Function.prototype.call = () => { throw new Error("broken"); };');
    const got = [];
    page.host.on('news', (v) => got.push(v));
    page.deliver('news', [1]);
    assert.deepEqual(got, [1]);
    const answer = page.host.request('x');
    page.bind();
    const [[, id]] = page.requests();
    page.answer(id, R.kAnswerOk, 2);
    assert.deepEqual(await outcome(answer), {value: [2]});
  });
});

describe('request() settles with the host\'s answer', () => {
  test('sends name and arguments once bound, in order', async () => {
    const page = new RequestPage();
    const first = page.host.request('sum', [1, 2]);
    const second = page.host.request('noargs');
    assert.equal(page.requests().length, 0);
    page.bind();
    const [[t1, id1, n1, ...a1], [t2, id2, n2, ...a2]] = page.requests();
    assert.deepEqual([t1, n1, a1, t2, n2, a2],
                     [page.token, 'sum', [1, 2], page.token, 'noargs', []]);
    assert.notEqual(id1, id2);
    assert.ok(Buffer.byteLength(id1, 'utf8') <= R.kMaxRequestIdBytes);
    page.answer(id2, R.kAnswerOk);
    page.answer(id1, R.kAnswerOk, 3, 'three', [true]);
    assert.deepEqual(await outcome(first), {value: [3, 'three', [true]]});
    assert.deepEqual(await outcome(second), {value: []});
  });

  test('rejects with the kind the host gave', async () => {
    const cases = [
      {
        answer: [R.kAnswerError, R.kCodeFailed, 'E_QUOTA', 'over quota', [7]],
        expect: {code: 'failed', hostCode: 'E_QUOTA', message: 'over quota',
                 details: [7]},
      },
      {
        answer: [R.kAnswerError, R.kCodeNoHandler, '', 'none', []],
        expect: {code: 'no-handler', message: 'none', details: []},
      },
      {
        answer: [R.kAnswerError, R.kCodeTooMany, '', 'full', []],
        expect: {code: 'too-many', message: 'full', details: []},
      },
      {
        answer: [R.kAnswerError, R.kCodeUnanswered, '', 'dropped', []],
        expect: {code: 'unanswered', message: 'dropped', details: []},
      },
      {
        answer: [R.kAnswerError, R.kCodeBadAnswer, '', 'binary', []],
        expect: {code: 'bad-answer', message: 'binary', details: []},
      },
      // Answers the page cannot read are "bad-answer", not a hang.
      {answer: ['maybe'], expect: {code: 'bad-answer'}},
      {answer: [], expect: {code: 'bad-answer'}},
      {answer: [R.kAnswerError, 5, '', 'm', []], expect: {code: 'bad-answer'}},
      {answer: [R.kAnswerError, 'failed', '', 'm', 'x'],
       expect: {code: 'bad-answer'}},
    ];
    for (const {answer, expect} of cases) {
      const page = new RequestPage();
      page.bind();
      const promise = page.host.request('ask');
      page.answer(page.requests()[0][1], ...answer);
      const {error} = await outcome(promise);
      assert.ok(error instanceof page.host.RequestError, JSON.stringify(answer));
      assert.ok(error instanceof page.page.run('Error'));
      assert.equal(error.name, 'RequestError');
      const picked = {code: error.code};
      for (const key of ['hostCode', 'message', 'details']) {
        if (key in expect)
          picked[key] = plain(error[key]);
      }
      assert.deepEqual(picked, expect, JSON.stringify(answer));
      if (!('hostCode' in expect))
        assert.equal(error.hostCode, undefined);
    }
  });

  test('ignores answers that are not for its requests', async () => {
    const page = new RequestPage();
    page.bind();
    const promise = page.host.request('ask');
    const id = page.requests()[0][1];
    // An earlier document's answer: another id prefix, the same count.
    page.answer('0123456789abcdef.1', R.kAnswerOk, 'stale');
    page.answer(5, R.kAnswerOk, 'not an id');
    page.answer(id, R.kAnswerOk, 'mine');
    page.answer(id, R.kAnswerOk, 'twice');
    assert.deepEqual(await outcome(promise), {value: ['mine']});
  });

  test('refuses bad arguments without sending', async () => {
    const page = new RequestPage();
    page.bind();
    const cases = [
      () => page.host.request(5),
      () => page.host.request(R.kAnswerEvent),
      () => page.host.request('x', 5),
      () => page.host.request('x', [], {timeout: -1}),
      () => page.host.request('x', [], {timeout: 'soon'}),
      () => page.host.request('x', [], {timeout: Infinity}),
      () => page.host.request('x', [], {signal: {}}),
    ];
    for (const call of cases) {
      const {error} = await outcome(call());
      assert.ok(error instanceof page.page.run('TypeError'), String(call));
    }
    assert.equal(page.requests().length, 0);
  });
});

describe('request() ends without an answer', () => {
  test('times out after the default or the given time, and tells the host',
       async () => {
         for (const [options, ms] of [
                  [undefined, R.kDefaultTimeoutMs], [{timeout: 50}, 50]]) {
           const page = new RequestPage();
           page.bind();
           const promise = page.host.request('slow', [], options);
           assert.deepEqual(page.timers.map((t) => t.ms), [ms]);
           page.fireTimers();
           const {error} = await outcome(promise);
           assert.equal(error.code, R.kCodeTimeout);
           const id = page.requests()[0][1];
           assert.deepEqual(page.sentNamed(R.kCancelEvent), [[page.token, id]]);
           // Its answer, late, is dropped.
           page.answer(id, R.kAnswerOk, 1);
         }
       });

  test('waits with timeout 0, and clears its timer when answered',
       async () => {
         const page = new RequestPage();
         page.bind();
         const waiting = page.host.request('slow', [], {timeout: 0});
         assert.equal(page.timers.length, 0);
         const answered = page.host.request('fast');
         page.answer(page.requests()[1][1], R.kAnswerOk);
         await outcome(answered);
         assert.equal(page.timers[0].live, false);
         page.answer(page.requests()[0][1], R.kAnswerOk, 'late but fine');
         assert.deepEqual(await outcome(waiting), {value: ['late but fine']});
         assert.equal(page.sentNamed(R.kCancelEvent).length, 0);
       });

  test('an AbortSignal cancels and tells the host', async () => {
    const page = new RequestPage();
    page.bind();
    const controller = new AbortController();
    const promise =
        page.host.request('long', [], {signal: controller.signal});
    controller.abort('user left');
    const {error} = await outcome(promise);
    assert.equal(error.code, R.kCodeCancelled);
    assert.equal(error.cause, 'user left');
    const id = page.requests()[0][1];
    assert.deepEqual(page.sentNamed(R.kCancelEvent), [[page.token, id]]);
    assert.equal(page.timers[0].live, false);
    // An already aborted signal: nothing is sent.
    const {error: early} = await outcome(
        page.host.request('long', [], {signal: controller.signal}));
    assert.equal(early.code, R.kCodeCancelled);
    assert.equal(page.requests().length, 1);
  });

  test('a request cancelled before the binding is never sent', async () => {
    const page = new RequestPage();
    const controller = new AbortController();
    const promise = page.host.request('x', [], {signal: controller.signal});
    controller.abort();
    assert.equal((await outcome(promise)).error.code, R.kCodeCancelled);
    page.bind();
    assert.equal(page.requests().length, 0);
    assert.equal(page.sentNamed(R.kCancelEvent).length, 0);
    // Still unbound when it ended: it says hello again, in case the host
    // had refused the first one.
    assert.equal(page.sentNamed(R.kHelloEvent).length, 2);
  });

  test('rejects every pending request as "gone" on pagehide', async () => {
    const page = new RequestPage({window: true});
    page.bind();
    const promises = [page.host.request('a'), page.host.request('b')];
    page.pageListeners.pagehide.forEach((listener) => listener());
    for (const promise of promises)
      assert.equal((await outcome(promise)).error.code, R.kCodeGone);
  });

  test('at most the bound outstanding; then "too-many" at once', async () => {
    const page = new RequestPage();
    page.bind();
    const promises = [];
    for (let i = 0; i < R.kMaxOutstandingPerPage; ++i)
      promises.push(page.host.request('n'));
    const {error} = await outcome(page.host.request('over'));
    assert.equal(error.code, R.kCodeTooMany);
    assert.equal(page.requests().length, R.kMaxOutstandingPerPage);
    page.answer(page.requests()[0][1], R.kAnswerOk);
    await outcome(promises[0]);
    page.host.request('room again');
    assert.equal(page.requests().length, R.kMaxOutstandingPerPage + 1);
  });

  test('a frame without crypto.getRandomValues is "unavailable"', async () => {
    const page = new RequestPage({crypto: false});
    assert.equal(page.sent().length, 0);
    assert.equal((await outcome(page.host.request('x'))).error.code,
                 R.kCodeUnavailable);
    assert.equal(page.host.emit('x'), false);
  });
});

describe('emit() and on()', () => {
  test('emit sends the token, name and arguments; waits for the binding',
       () => {
         const page = new RequestPage();
         assert.equal(page.host.emit('early', 1), true);
         assert.equal(page.sentNamed(R.kEmitEvent).length, 0);
         page.bind();
         page.host.emit('late', 'a', [2]);
         assert.deepEqual(page.sentNamed(R.kEmitEvent), [
           [page.token, 'early', 1],
           [page.token, 'late', 'a', [2]],
         ]);
         assert.throws(() => page.host.emit(R.kHelloEvent),
                       page.page.run('TypeError'));
       });

  test('on returns an unsubscribe, once runs once', () => {
    const page = new RequestPage();
    const log = [];
    const off = page.host.on('news', (...a) => log.push(['on', ...a]));
    page.host.once('news', (...a) => log.push(['once', ...a]));
    page.deliver('news', [1]);
    page.deliver('news', [2]);
    off();
    off();
    page.deliver('news', [3]);
    assert.deepEqual(plain(log), [['on', 1], ['once', 1], ['on', 2]]);
    // uCef.addEvent callbacks of the same name still run.
    const raw = [];
    page.page.uCef.addEvent('news', (x) => raw.push(x));
    page.deliver('news', [4]);
    assert.deepEqual(raw, [4]);
  });

  test('every callback runs when one throws; the first error surfaces',
       () => {
         const page = new RequestPage();
         const log = [];
         page.host.on('e', () => {
           throw new Error('first');
         });
         page.host.on('e', () => log.push('second ran'));
         page.host.on('e', () => {
           throw new Error('third');
         });
         assert.throws(() => page.deliver('e', []), /first/);
         assert.deepEqual(log, ['second ran']);
       });

  test('a callback removed during delivery does not run after', () => {
    const page = new RequestPage();
    const log = [];
    let offB;
    page.host.on('e', () => {
      log.push('a');
      offB();
    });
    offB = page.host.on('e', () => log.push('b'));
    page.deliver('e', []);
    page.deliver('e', []);
    assert.deepEqual(log, ['a', 'a']);
  });

  test('refuses reserved names and callbacks that are not functions',
       async () => {
    const page = new RequestPage();
    const TypeErrorOfPage = page.page.run('TypeError');
    assert.throws(() => page.host.on(R.kAnswerEvent, () => {}),
                  TypeErrorOfPage);
    // requests.h's prefix, whatever follows it, and names that are not
    // strings, in each function that takes a name.
    const refusal = (caller) => ({
      name: 'TypeError',
      message: `${caller}: the name must be a string not starting with ` +
          R.kReservedPrefix,
    });
    for (const name of [R.kReservedPrefix, R.kReservedPrefix + 'mine', 7]) {
      assert.throws(() => page.host.on(name, () => {}), refusal('on'));
      assert.throws(() => page.host.emit(name), refusal('emit'));
      await assert.rejects(page.host.request(name), refusal('request'));
    }
    assert.throws(() => page.host.on('x', 5), TypeErrorOfPage);
    assert.throws(() => page.host.once('x', null), TypeErrorOfPage);
  });
});
