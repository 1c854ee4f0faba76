// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// EventTarget and Event, AbortController and AbortSignal, and
// performance's clock: their shapes, their errors and how events are
// dispatched.
{
  const {read} = probe;
  const tag = (value) => Object.prototype.toString.call(value);
  // Own names of |object|, sorted, each with its kind and length.
  const members = (object) =>
      Object.getOwnPropertyNames(object)
          .sort()
          .map((name) => {
            const d = Object.getOwnPropertyDescriptor(object, name);
            if ('value' in d) {
              const v = d.value;
              return `${name}:${
                  typeof v === 'function' ? `f${v.length}` :
                                            typeof v}${d.writable ? 'w' : ''}${
                  d.enumerable ? 'e' : ''}${d.configurable ? 'c' : ''}`;
            }
            return `${name}:${d.get ? 'g' : ''}${d.set ? 's' : ''}${
                d.enumerable ? 'e' : ''}${d.configurable ? 'c' : ''}`;
          })
          .join(' ');

  // The window as an EventTarget.
  read('window instanceof EventTarget', () => window instanceof EventTarget);
  read('own addEventListener', () => window.hasOwnProperty('addEventListener'));
  read('EventTarget members', () => members(EventTarget.prototype));
  read('EventTarget.length', () => EventTarget.length);
  read('EventTarget()', () => EventTarget());
  read('new EventTarget tag', () => tag(new EventTarget()));
  read(
      'addEventListener on {}',
      () => EventTarget.prototype.addEventListener.call({}, 'x', () => {}));
  read('addEventListener(x)', () => addEventListener('x'));
  read('addEventListener(x, 1)', () => addEventListener('x', 1));
  read('addEventListener(x, null)', () => addEventListener('x', null));
  read('dispatchEvent({})', () => dispatchEvent({}));
  read('dispatchEvent()', () => dispatchEvent());

  // Event.
  read('Event members', () => members(Event.prototype));
  read('Event statics', () => members(Event));
  read('DOMException statics', () => members(DOMException));
  read('DOMException members', () => members(DOMException.prototype));
  read('Event()', () => Event('x'));
  read('new Event()', () => new Event());
  read('new Event(x, 1)', () => new Event('x', 1));
  read('new Event tag', () => tag(new Event('x')));
  read('new Event fields', () => {
    const e = new Event('x', {bubbles: 1, cancelable: true, composed: 0});
    return [
      e.type, e.bubbles, e.cancelable, e.composed, e.target, e.eventPhase,
      e.defaultPrevented, e.isTrusted, e.returnValue, e.cancelBubble,
      typeof e.timeStamp, e.composedPath().length
    ].join();
  });
  read('isTrusted own', () => members(new Event('x')));
  read(
      'Event getter on {}',
      () => Object.getOwnPropertyDescriptor(Event.prototype, 'type')
                .get.call({}));

  // Dispatch at one target.
  read('dispatch order', () => {
    const target = new EventTarget();
    const seen = [];
    const once = () => seen.push('once');
    target.addEventListener('x', (e) => seen.push(`bubble ${e.eventPhase}`));
    target.addEventListener(
        'x', (e) => seen.push(`capture ${e.eventPhase}`), true);
    target.addEventListener('x', once, {once: true});
    target.addEventListener('x', {
      handleEvent(e) {
        seen.push(`object ${this !== target}`);
      }
    });
    target.addEventListener('y', () => seen.push('other type'));
    const event = new Event('x');
    target.dispatchEvent(event);
    target.dispatchEvent(event);
    return seen.join(', ') +
        ` | ${event.eventPhase} ${event.target === target} ${
               event.currentTarget === target} ${event.composedPath().length}`;
  });
  read('dispatch duplicate listener', () => {
    const target = new EventTarget();
    let n = 0;
    const f = () => ++n;
    target.addEventListener('x', f);
    target.addEventListener('x', f);
    target.addEventListener('x', f, true);
    target.dispatchEvent(new Event('x'));
    target.removeEventListener('x', f);
    target.dispatchEvent(new Event('x'));
    return n;
  });
  read('dispatch cancel', () => {
    const target = new EventTarget();
    target.addEventListener('x', (e) => e.preventDefault());
    const passive = new EventTarget();
    passive.addEventListener('x', (e) => e.preventDefault(), {passive: true});
    return [
      target.dispatchEvent(new Event('x')),
      target.dispatchEvent(new Event('x', {cancelable: true})),
      passive.dispatchEvent(new Event('x', {cancelable: true})),
    ].join();
  });
  read('dispatch stopPropagation', () => {
    const target = new EventTarget();
    const seen = [];
    target.addEventListener('x', (e) => {
      seen.push(1);
      e.stopPropagation();
    }, true);
    target.addEventListener('x', () => seen.push(2));
    target.dispatchEvent(new Event('x'));
    return seen.join();
  });
  read('dispatch stopImmediatePropagation', () => {
    const target = new EventTarget();
    const seen = [];
    target.addEventListener('x', (e) => {
      seen.push(1);
      e.stopImmediatePropagation();
    });
    target.addEventListener('x', () => seen.push(2));
    target.dispatchEvent(new Event('x'));
    return seen.join();
  });
  read('dispatch while dispatching', () => {
    const target = new EventTarget();
    let inner;
    target.addEventListener('x', (e) => {
      try {
        target.dispatchEvent(e);
      } catch (error) {
        inner = `${error.name} ${error.code}: ${error.message}`;
      }
    });
    target.dispatchEvent(new Event('x'));
    return inner;
  });
  read('window dispatch', () => {
    let self = null;
    const listener = function(e) {
      self = this === window && e.target === window;
    };
    addEventListener('probe-event', listener);
    const result = dispatchEvent(new Event('probe-event'));
    removeEventListener('probe-event', listener);
    return `${result} ${self}`;
  });

  // AbortController and AbortSignal.
  read('AbortController members', () => members(AbortController.prototype));
  read('AbortSignal members', () => members(AbortSignal.prototype));
  read('AbortSignal statics', () => members(AbortSignal));
  read(
      'AbortSignal chain',
      () => Object.getPrototypeOf(AbortSignal.prototype) ===
          EventTarget.prototype);
  read('new AbortSignal()', () => new AbortSignal());
  read('AbortController()', () => AbortController());
  read('abort tags', () => {
    const controller = new AbortController();
    return [tag(controller), tag(controller.signal)].join();
  });
  read('abort', () => {
    const controller = new AbortController();
    const signal = controller.signal;
    const seen = [];
    signal.onabort = (e) => seen.push(`onabort ${e.isTrusted} ${e.cancelable}`);
    signal.addEventListener('abort', (e) => seen.push(`listener ${e.type}`));
    const target = new EventTarget();
    target.addEventListener('x', () => seen.push('removed one ran'), {signal});
    controller.abort();
    controller.abort('again');
    target.dispatchEvent(new Event('x'));
    const reason = signal.reason;
    return `${signal.aborted} ${reason.name} ${reason.code} ${
        reason.message} | ${seen.join(', ')} | ${controller.signal === signal}`;
  });
  read('abort reason given', () => {
    const controller = new AbortController();
    controller.abort(5);
    try {
      controller.signal.throwIfAborted();
    } catch (thrown) {
      return thrown;
    }
  });
  read('abort(undefined)', () => {
    const controller = new AbortController();
    controller.abort(undefined);
    const reason = controller.signal.reason;
    return reason && `${reason.name}: ${reason.message}`;
  });
  read('AbortSignal.abort(undefined)', () => {
    const signal = AbortSignal.abort(undefined);
    return `${signal.aborted} ${signal.reason && signal.reason.message}`;
  });
  read('AbortSignal.abort()', () => {
    const signal = AbortSignal.abort();
    return `${signal.aborted} ${signal.reason.name}`;
  });
  read('addEventListener aborted signal', () => {
    const target = new EventTarget();
    let ran = false;
    target.addEventListener(
        'x', () => ran = true, {signal: AbortSignal.abort()});
    target.dispatchEvent(new Event('x'));
    return ran;
  });
  read(
      'addEventListener signal 1',
      () => addEventListener('x', () => {}, {signal: 1}));
  read('AbortSignal.timeout(-1)', () => AbortSignal.timeout(-1));
  read('AbortSignal.timeout(NaN)', () => AbortSignal.timeout(NaN));
  read('AbortSignal.timeout(Infinity)', () => AbortSignal.timeout(Infinity));
  read('AbortSignal.timeout(2**53)', () => AbortSignal.timeout(2 ** 53));
  read('AbortSignal.timeout()', () => AbortSignal.timeout());
  probe.waitFor(new Promise((resolve) => {
    const signal = AbortSignal.timeout(0);
    read('AbortSignal.timeout(0) at once', () => signal.aborted);
    signal.onabort = () => {
      read(
          'AbortSignal.timeout(0) reason',
          () => `${signal.reason.name}: ${signal.reason.message}`);
      resolve();
    };
  }));

  // atob and btoa.
  const cases = [
    ['btoa', ''],
    ['btoa', 'a'],
    ['btoa', 'ab'],
    ['btoa', 'abc'],
    ['btoa', '\u00ff\u0000x'],
    ['btoa', 'é中'],
    ['btoa', null],
    ['atob', 'YWJj'],
    ['atob', ' Y W\nJ j\t'],
    ['atob', 'YQ'],
    ['atob', 'YQ='],
    ['atob', 'YQ=='],
    ['atob', 'YQ==='],
    ['atob', 'Y'],
    ['atob', 'Y$=='],
    ['atob', '//8A'],
    ['atob', 'YR'],
    ['atob', ''],
    ['atob', undefined],
  ];
  for (const [name, value] of cases) {
    read(`${name}(${JSON.stringify(value)})`, () => {
      const result = globalThis[name](value);
      return [...result].map((c) => c.charCodeAt(0).toString(16)).join(' ');
    });
  }
  read('atob()', () => atob());
  read('atob length', () => `${atob.length} ${btoa.length} ${atob.name}`);

  // structuredClone.
  read('structuredClone', () => {
    const source = {
      a: [1, {b: 2n}],
      d: new Date(0),
      m: new Map([[1, 2]]),
      r: /x/g,
      u: new Uint8Array([1, 2])
    };
    source.self = source;
    const clone = structuredClone(source);
    return [
      clone !== source, clone.self === clone, clone.a[1].b, clone.d.getTime(),
      clone.m.get(1), String(clone.r), clone.u.join('+')
    ].join();
  });
  read('structuredClone function', () => structuredClone(() => {}));
  read('structuredClone symbol', () => structuredClone(Symbol('s')));
  read('structuredClone Event', () => structuredClone(new Event('x')));
  read('structuredClone DOMException', () => {
    const e = structuredClone(new DOMException('m', 'AbortError'));
    return `${e.name} ${e.message} ${e instanceof DOMException}`;
  });
  read('structuredClone error', () => {
    const e = structuredClone(new RangeError('r'));
    return `${e.name} ${e.message} ${e instanceof RangeError}`;
  });
  read('structuredClone()', () => structuredClone());
  read('structuredClone transfer', () => {
    const buffer = new Uint8Array([7, 8]).buffer;
    const clone = structuredClone(buffer, {transfer: [buffer]});
    return `${buffer.byteLength} ${new Uint8Array(clone).join('+')}`;
  });
  read('structuredClone transfer twice', () => {
    const buffer = new ArrayBuffer(1);
    return structuredClone(1, {transfer: [buffer, buffer]});
  });
  read('structuredClone transfer 1', () => structuredClone(1, {transfer: [1]}));
  read('structuredClone options 1', () => structuredClone(1, 1));

  // TextEncoder and TextDecoder.
  const hex = (bytes) => [...bytes].map((b) => b.toString(16)).join(' ');
  const units =
      (text) => [...text].map((c) => c.codePointAt(0).toString(16)).join(' ');
  read('TextEncoder members', () => members(TextEncoder.prototype));
  read('TextDecoder members', () => members(TextDecoder.prototype));
  read('encode', () => hex(new TextEncoder().encode('aé中😀\ud800x')));
  read('encode()', () => hex(new TextEncoder().encode()));
  read('encodeInto', () => {
    const out = new Uint8Array(5);
    const {read, written} = new TextEncoder().encodeInto('aé😀', out);
    return `${read} ${written} ${hex(out)}`;
  });
  read('encodeInto 1', () => new TextEncoder().encodeInto('a', 1));
  for (const [name, bytes] of [
           ['plain', [0x61, 0xc3, 0xa9]],
           ['bom', [0xef, 0xbb, 0xbf, 0x61]],
           ['bad', [0x61, 0xff, 0xc3, 0x28, 0xe2, 0x82, 0xf0, 0x9f, 0x98]],
           ['surrogate', [0xed, 0xa0, 0x80]],
           ['overlong', [0xc0, 0xaf, 0xe0, 0x80, 0xaf]],
  ]) {
    read(
        `decode ${name}`,
        () => units(new TextDecoder().decode(new Uint8Array(bytes))));
    read(`decode ${name} fatal`, () => units(new TextDecoder('utf-8', {
                                               fatal: true
                                             }).decode(new Uint8Array(bytes))));
    read(
        `decode ${name} ignoreBOM`,
        () => units(new TextDecoder('utf8', {
                      ignoreBOM: true
                    }).decode(new Uint8Array(bytes))));
  }
  read('decode stream', () => {
    const decoder = new TextDecoder();
    const bytes = [0xef, 0xbb, 0xbf, 0xf0, 0x9f, 0x98, 0x80, 0xe4, 0xb8, 0xad];
    let text = '';
    for (const b of bytes)
      text += decoder.decode(new Uint8Array([b]), {stream: true});
    text += decoder.decode(new Uint8Array([0xe4]), {stream: true});
    text += decoder.decode();
    return units(text);
  });
  read(
      'TextDecoder labels',
      () => [' UTF-8 ', 'unicode-1-1-utf-8', 'Utf8', 'x-unicode20utf8']
                .map((l) => new TextDecoder(l).encoding)
                .join());
  read('TextDecoder bad label', () => new TextDecoder('nope'));
  read('TextDecoder fields', () => {
    const d = new TextDecoder(undefined, {fatal: 1});
    return `${d.encoding} ${d.fatal} ${d.ignoreBOM}`;
  });
  read('decode 1', () => new TextDecoder().decode(1));
  read(
      'decode ArrayBuffer',
      () => new TextDecoder().decode(new Uint8Array([0x68, 0x69]).buffer));
  read(
      'decode DataView',
      () => new TextDecoder().decode(
          new DataView(new Uint8Array([0x68, 0x69]).buffer, 1)));

  // performance.
  read('performance tag', () => tag(performance));
  read('performance.now', () => typeof performance.now());
  read('performance.now length', () => performance.now.length);
  read('performance.now >= 0', () => performance.now() >= 0);
  read(
      'performance.timeOrigin near Date.now',
      () => Math.abs(performance.timeOrigin + performance.now() - Date.now()) <
          1000);
  read('performance chain', () => performance instanceof EventTarget);
}
