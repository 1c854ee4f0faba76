// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Requests that get answers, events with a known sender, and host events
// that can be removed: a layer over the bridge's uCef events, for the host
// kit's request router (hostkit/request_router.h). A classic script: the
// host injects it or the page includes it, after the bridge's own script.
// Its names and bounds are those of message/requests.h.
(function() {
  'use strict';

  // Run twice in one document (injected and included), the first run stays.
  if (Object.prototype.hasOwnProperty.call(globalThis, 'uCefHost'))
    return;

  // message/requests.h's kReservedPrefix; the script tests hold every name
  // and bound here to that header's.
  const kPrefix = '__uCefHost.';
  const kHello = kPrefix + 'hello';
  const kProof = kPrefix + 'proof';
  const kRequest = kPrefix + 'request';
  const kCancel = kPrefix + 'cancel';
  const kEmit = kPrefix + 'emit';
  const kChallenge = kPrefix + 'challenge';
  const kBound = kPrefix + 'bound';
  const kAnswer = kPrefix + 'answer';
  const kMaxOutstanding = 256;
  const kDefaultTimeoutMs = 30000;
  const kHelloRetryMs = 250;
  const kMaxHellosPerToken = 20;
  // Nonces answered while unbound; a host challenges a frame at most once
  // per rechallenge interval, so a few suffice.
  const kMaxAnsweredNonces = 16;

  class RequestError extends Error {
    constructor(code, message, hostCode, details) {
      super(message);
      this.name = 'RequestError';
      this.code = code;
      if (hostCode !== undefined)
        this.hostCode = hostCode;
      this.details = details === undefined ? [] : details;
    }
  }

  const defaultMessages = {
    'no-handler': 'the host has no handler for this request',
    'timeout': 'the host did not answer in time',
    'cancelled': 'the request was cancelled',
    'gone': 'the page is going away',
    'too-many': 'too many requests are outstanding',
    'bad-answer': 'the host\'s answer could not be read',
    'unanswered': 'the host dropped the request without an answer',
    'unavailable': 'this frame has no host bridge',
  };

  function requestError(code, message, hostCode, details) {
    return new RequestError(
        code, message || defaultMessages[code] || code, hostCode, details);
  }

  // What the frame offers, taken once, before later page scripts run: the
  // token goes straight to client.TriggerEvent through these copies, so
  // that a later script that replaces Function.prototype.call, an array's
  // iterator, `client` or its TriggerEvent sees nothing of it, and the
  // layer's own listeners are added without Function.prototype.call.
  const reflectApply = Reflect.apply;
  const defineProperty = Object.defineProperty;
  const bridge =
      typeof uCef === 'object' && uCef !== null ? uCef : null;
  const addEvent = bridge && bridge.addEvent;
  const clientObject =
      typeof client === 'object' && client !== null ? client : null;
  const triggerEvent = clientObject && clientObject.TriggerEvent;
  const cryptoObject = globalThis.crypto;
  const getRandomValues = cryptoObject &&
      typeof cryptoObject.getRandomValues === 'function' ?
      cryptoObject.getRandomValues.bind(cryptoObject) :
      null;
  const setTimer =
      typeof setTimeout === 'function' ? setTimeout.bind(globalThis) : null;
  const clearTimer =
      typeof clearTimeout === 'function' ? clearTimeout.bind(globalThis) :
                                           null;
  const available = typeof addEvent === 'function' &&
      typeof triggerEvent === 'function' && getRandomValues !== null;

  const kHexDigits = '0123456789abcdef';

  function randomHex(bytes) {
    const values = getRandomValues(new Uint8Array(bytes));
    let text = '';
    for (let i = 0; i < values.length; ++i)
      text += kHexDigits[values[i] >> 4] + kHexDigits[values[i] & 15];
    return text;
  }

  // The document's secret: it goes to the host only, never into the page.
  const token = available ? randomHex(16) : '';
  // Ids are unique to this document, so that an answer meant for an earlier
  // document of the frame never settles one of this one's requests.
  const idPrefix = available ? randomHex(8) + '.' : '';
  let counter = 0;
  let bound = false;
  const answeredNonces = [];

  // id -> {resolve, reject, timer, signal, onAbort, sent, message}
  const pending = new Map();
  // Ids of requests made before the script was bound, in order.
  const waiting = [];
  // Emits made before the script was bound: [name, args].
  const waitingEmits = [];

  // The list is built with own properties only, so no setter or iterator of
  // Array.prototype runs on it.
  function send(name, args) {
    const list = [name];
    for (let i = 0; i < args.length; ++i) {
      defineProperty(list, i + 1, {
        __proto__: null,
        value: args[i],
        writable: true,
        enumerable: true,
        configurable: true,
      });
    }
    reflectApply(triggerEvent, clientObject, list);
  }

  let hellos = 0;
  let helloTimer;

  function sayHello() {
    if (hellos >= kMaxHellosPerToken)
      return;
    ++hellos;
    try {
      send(kHello, [token]);
    } catch (e) {
      // No client in this frame: requests will time out or be refused.
    }
  }

  // While requests or events wait for the binding, the hello is repeated: a
  // challenge may have come before this script listened, and the host
  // challenges a frame again only after a while.
  function retryHello() {
    if (helloTimer !== undefined || bound || setTimer === null)
      return;
    helloTimer = setTimer(() => {
      helloTimer = undefined;
      if (bound || (waiting.length === 0 && waitingEmits.length === 0))
        return;
      sayHello();
      if (hellos < kMaxHellosPerToken)
        retryHello();
    }, kHelloRetryMs);
  }

  // The one check of a name a page passes to request, emit or on.
  function checkName(caller, name) {
    if (typeof name !== 'string' || name.startsWith(kPrefix))
      throw new TypeError(
          caller + ': the name must be a string not starting with ' + kPrefix);
  }

  function finish(id) {
    const entry = pending.get(id);
    if (entry === undefined)
      return undefined;
    pending.delete(id);
    if (entry.timer !== undefined && clearTimer !== null)
      clearTimer(entry.timer);
    if (entry.signal && entry.onAbort)
      entry.signal.removeEventListener('abort', entry.onAbort);
    if (!entry.sent) {
      const index = waiting.indexOf(id);
      if (index >= 0)
        waiting.splice(index, 1);
    }
    return entry;
  }

  // Ends a request on the page's side and tells the host, which stops its
  // work and drops a late answer.
  function end(id, error) {
    const entry = finish(id);
    if (entry === undefined)
      return;
    if (entry.sent) {
      try {
        send(kCancel, [token, id]);
      } catch (e) {
        // The frame lost its client; the host ends the request itself.
      }
    } else if (!bound) {
      // Still unbound: the host may have refused the hello (too many at
      // once in the browser), so the next requests get another chance.
      sayHello();
    }
    entry.reject(error);
  }

  function transmit(id) {
    const entry = pending.get(id);
    entry.sent = true;
    try {
      send(kRequest, [token, id, entry.name, ...entry.args]);
    } catch (e) {
      finish(id);
      entry.reject(requestError('unavailable', String(e)));
    }
  }

  function onChallenge(nonce) {
    if (bound || typeof nonce !== 'string')
      return;
    answeredNonces.push(nonce);
    if (answeredNonces.length > kMaxAnsweredNonces)
      answeredNonces.shift();
    try {
      send(kProof, [token, nonce]);
    } catch (e) {
      // No client: nothing can be proven.
    }
  }

  function onBound(nonce) {
    if (bound || !answeredNonces.includes(nonce))
      return;
    bound = true;
    answeredNonces.length = 0;
    for (const id of waiting.splice(0))
      transmit(id);
    for (const [name, args] of waitingEmits.splice(0)) {
      try {
        send(kEmit, [token, name, ...args]);
      } catch (e) {
        // As emit itself: nothing to report to.
      }
    }
  }

  function isCode(value) {
    return typeof value === 'string' && value.length > 0;
  }

  function onAnswer(id, kind, ...rest) {
    if (typeof id !== 'string' || !pending.has(id))
      return;
    const entry = finish(id);
    if (kind === 'ok') {
      entry.resolve(rest);
      return;
    }
    const [code, hostCode, message, details] = rest;
    if (kind === 'error' && isCode(code) && typeof hostCode === 'string' &&
        typeof message === 'string' && Array.isArray(details)) {
      entry.reject(requestError(
          code, message, code === 'failed' ? hostCode : undefined, details));
      return;
    }
    entry.reject(requestError('bad-answer'));
  }

  function request(name, args, options) {
    return new Promise((resolve, reject) => {
      checkName('request', name);
      const values = args === undefined ? [] : [...args];
      const {timeout = kDefaultTimeoutMs, signal} =
          options === undefined || options === null ? {} : options;
      if (typeof timeout !== 'number' || !(timeout >= 0) ||
          timeout === Infinity)
        throw new TypeError('request: timeout must be a finite number ' +
                            'of milliseconds, 0 for none');
      if (!available)
        throw requestError('unavailable');
      if (signal !== undefined && signal !== null) {
        if (typeof signal.addEventListener !== 'function' ||
            typeof signal.removeEventListener !== 'function')
          throw new TypeError('request: signal must be an AbortSignal');
        if (signal.aborted) {
          const error = requestError('cancelled');
          error.cause = signal.reason;
          throw error;
        }
      }
      if (pending.size >= kMaxOutstanding)
        throw requestError('too-many');

      const id = idPrefix + (++counter);
      const entry = {name, args: values, resolve, reject, sent: false};
      pending.set(id, entry);
      if (timeout > 0 && setTimer !== null)
        entry.timer = setTimer(() => end(id, requestError('timeout')), timeout);
      if (signal !== undefined && signal !== null) {
        entry.signal = signal;
        entry.onAbort = () => {
          const error = requestError('cancelled');
          error.cause = signal.reason;
          end(id, error);
        };
        signal.addEventListener('abort', entry.onAbort);
      }
      if (bound) {
        transmit(id);
      } else {
        waiting.push(id);
        retryHello();
      }
    });
  }

  // True when the event was sent, or kept until the script is bound.
  function emit(name, ...args) {
    checkName('emit', name);
    if (!available)
      return false;
    if (!bound) {
      if (waitingEmits.length >= kMaxOutstanding)
        return false;
      waitingEmits.push([name, args]);
      retryHello();
      return true;
    }
    try {
      send(kEmit, [token, name, ...args]);
      return true;
    } catch (e) {
      return false;
    }
  }

  // name -> callbacks; one uCef registration per name dispatches to them.
  const listeners = new Map();

  function on(name, callback) {
    checkName('on', name);
    if (typeof callback !== 'function')
      throw new TypeError('on: the callback must be a function');
    if (!bridge)
      throw requestError('unavailable');
    let list = listeners.get(name);
    if (list === undefined) {
      list = [];
      listeners.set(name, list);
      reflectApply(addEvent, bridge, [name, (...args) => {
        // Every callback runs even when one throws; the first error is
        // rethrown afterwards, as a single callback's would be.
        let failed = false;
        let failure;
        for (const registration of list.slice()) {
          if (!registration.live)
            continue;
          try {
            registration.callback(...args);
          } catch (e) {
            if (!failed) {
              failed = true;
              failure = e;
            }
          }
        }
        if (failed)
          throw failure;
      }]);
    }
    const registration = {callback, live: true};
    list.push(registration);
    return function unsubscribe() {
      if (!registration.live)
        return;
      registration.live = false;
      list.splice(list.indexOf(registration), 1);
    };
  }

  function once(name, callback) {
    if (typeof callback !== 'function')
      throw new TypeError('once: the callback must be a function');
    const unsubscribe = on(name, (...args) => {
      unsubscribe();
      callback(...args);
    });
    return unsubscribe;
  }

  if (available) {
    reflectApply(addEvent, bridge, [kChallenge, onChallenge]);
    reflectApply(addEvent, bridge, [kBound, onBound]);
    reflectApply(addEvent, bridge, [kAnswer, onAnswer]);
    if (typeof globalThis.addEventListener === 'function') {
      globalThis.addEventListener('pagehide', () => {
        for (const id of Array.from(pending.keys()))
          end(id, requestError('gone'));
      });
    }
    sayHello();
  }

  Object.defineProperty(globalThis, 'uCefHost', {
    value: Object.freeze({request, emit, on, once, RequestError}),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
