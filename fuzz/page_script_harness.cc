// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "fuzz/page_script_harness.h"

namespace fuzz {

// The guard makes the pools and __fuzz once per script context, while the reset() at the end runs
// with every input, so the model, log, counts and registry start empty each time. pristine is
// taken at that first run, before a callback is registered, and each reset gives cefEvents a new
// object with that same prototype. NAMES and ARGS have to be globals because the generated
// statements index them by number; their lengths must equal kNamePoolSize and kArgsPoolSize, which
// LLVMFuzzerInitialize checks.
const char kPageScriptHarness[] = R"JS(
if (!globalThis.__fuzz) {
  globalThis.NAMES = [
    'chat', 'a', '', '5', 5, '__proto__', 'constructor', 'toString',
    'hasOwnProperty', undefined, null, true, 'undefined', 'null', '\u00e9',
    '\ud800', Symbol('s'), {toString() { return 'chat'; }}, 1.5, -0, NaN,
    'x'.repeat(300), 'NaN', '[object Object]', {}, [1, 2], '1,2'];
  globalThis.ARGS = [
    [], ['hi', true], [1, [2, [3]]], 'ab', undefined, 5, null, {},
    [undefined, null, {}, () => 1], new Set([1, 'two']), '\ud83d\ude00\ud800',
    [-0, NaN, Infinity, 2 ** 31, 2 ** 32], [[[]]], {length: 2}, true,
    Array.from({length: 40}, (_, i) => i)];

  globalThis.__fuzz = (() => {
    // What a new page starts with, whatever the page script chose for it.
    const pristine = Object.getPrototypeOf(cefEvents);
    if (Reflect.ownKeys(cefEvents).length !== 0)
      throw new Error('the registry is not empty in a new context');

    let model, log, sent, mismatch;
    const keyOf = (name) => typeof name === 'symbol' ? name : String(name);
    const show = (value) => {
      try {
        return JSON.stringify(value);
      } catch (e) {
        return String(value);
      }
    };
    const same = (a, b) => {
      if (Object.is(a, b)) return true;
      if (typeof a !== 'object' || typeof b !== 'object' || !a || !b)
        return false;
      if (Array.isArray(a) !== Array.isArray(b)) return false;
      const keys = Object.keys(a);
      if (keys.length !== Object.keys(b).length) return false;
      return keys.every((k) => same(a[k], b[k]));
    };
    const modelAdd = (name, callback) => {
      const key = keyOf(name);
      if (model.has(key)) model.get(key).push(callback);
      else model.set(key, [callback]);
    };
    const make = (d) => {
      switch (d.kind) {
        case 'rec':
          return (...args) => { log.push([d.tag, args]); };
        case 'throw':
          return (...args) => {
            log.push([d.tag, args]);
            throw new Error('callback');
          };
        case 'add':
          return (...args) => {
            log.push([d.tag, args]);
            uCef.addEvent(NAMES[d.name], make(d.inner));
          };
        case 'trigger':
          return (...args) => {
            log.push([d.tag, args]);
            uCef.triggerEvent(d.tag, args);
          };
        default:
          return d.value;  // Not a function.
      }
    };

    // What uCef.callFunction(text) must do: the calls, the error, and the
    // argument counts of the events the callbacks raise.
    const expectCall = (text) => {
      const out = {log: [], error: null, sent: []};
      let call;
      try {
        call = JSON.parse(text);
      } catch (e) {
        out.error = e.name;
        return out;
      }
      if (call === null) {
        out.error = 'TypeError';
        return out;
      }
      const key = keyOf(call.method);
      if (!model.has(key)) return out;
      const callbacks = model.get(key);
      const count = callbacks.length;  // Later additions wait for next time.
      for (let i = 0; i < count; ++i) {
        const d = callbacks[i];
        let spread = [];
        if (call.args) {
          try {
            spread = [...call.args];
          } catch (e) {
            out.error = 'TypeError';
            return out;
          }
        }
        if (typeof make(d) !== 'function') {
          out.error = 'TypeError';
          return out;
        }
        out.log.push([d.tag, spread]);
        if (d.kind === 'throw') {
          out.error = 'Error';
          return out;
        }
        if (d.kind === 'add') modelAdd(NAMES[d.name], d.inner);
        if (d.kind === 'trigger') out.sent.push(spread.length);
      }
      return out;
    };

    const fail = (text) => { if (!mismatch) mismatch = text; };

    return {
      reset() {
        cefEvents = Object.create(pristine);
        model = new Map();
        log = [];
        sent = [];
        mismatch = '';
      },
      addEvent(name, d) {
        modelAdd(name, d);
        try {
          uCef.addEvent(name, make(d));
        } catch (e) {
          fail(`addEvent(${show(name)}) threw ${e.name}`);
        }
      },
      call(text) {
        const expected = expectCall(text);
        log = [];
        let error = null;
        try {
          uCef.callFunction(text);
        } catch (e) {
          error = e && e.name ? e.name : typeof e;
        }
        if (error !== expected.error)
          fail(`callFunction(${show(text)}) threw ${error}, ` +
               `not ${expected.error}`);
        else if (!same(log, expected.log))
          fail(`callFunction(${show(text)}) called ${show(log)}, ` +
               `not ${show(expected.log)}`);
        sent.push(...expected.sent);
      },
      trigger(name, args) {
        let argc = -1;
        try {
          argc = [...args].length;
        } catch (e) {
        }
        let error = null;
        try {
          uCef.triggerEvent(name, args);
        } catch (e) {
          error = e.name;
        }
        if (argc < 0 ? error !== 'TypeError' : error !== null)
          fail(`triggerEvent(${show(name)}, ${show(args)}) threw ${error}`);
        if (argc >= 0) sent.push(argc);
      },
      finish() {
        return mismatch ? 'mismatch: ' + mismatch : 'sent:' + sent.join(',');
      },
    };
  })();
}
__fuzz.reset();
)JS";

}  // namespace fuzz
