// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The checks every frame runs once probe.js named it: frames and names,
// origins and location, what other frames let it reach, timers and script
// order, crypto, console and errors, the engine's version-bound behaviour
// and the globals it has.
{
  const {fact, read, show, step} = probe;

  // Frames and names.
  read('window.length', () => window.length);
  read('window.name', () => window.name);
  read('self is window', () => self === window);
  read('parent is window', () => parent === window);
  read('top is window', () => top === window);
  read('frames is window', () => frames === window);
  for (const name of ['same', 'cross', 'subsite', 'nocharset', 'latin1'])
    read(`window[${name}]`, () => window[name]);

  // What this frame may reach of the other windows: its sub-frames by
  // index, and its parent. HTML's cross-origin members and a few others.
  const members = [
    'window',
    'self',
    'location',
    'close',
    'focus',
    'blur',
    'postMessage',
    'frames',
    'length',
    'top',
    'parent',
    'opener',
    'closed',
    'name',
    'document',
    'uCef',
    'alert',
    '0',
  ];
  const reach = (key, target) => {
    for (const member of members)
      read(`${key}.${member}`, () => target[member]);
    read(`${key}.location.href`, () => target.location.href);
    read(`${key} toString`, () => Object.prototype.toString.call(target));
  };
  // Once the host asks, every frame has loaded.
  probe.atCollect(() => {
    read('window.length at collect', () => window.length);
    for (const name of ['same', 'cross', 'subsite', 'nocharset', 'latin1'])
      read(`window[${name}] at collect`, () => window[name] === frames[name]);
    for (let i = 0; i < 7; ++i) {
      read(`frames[${i}]`, () => frames[i]);
      if (frames[i])
        reach(`frames[${i}]`, frames[i]);
    }
    if (parent !== window) {
      reach('parent', parent);
      // Siblings by name, through a parent of any origin: where each is
      // among the parent's frames.
      for (const name of ['same', 'cross', 'subsite']) {
        read(`parent[${name}] index`, () => {
          for (let i = 0; i < parent.length; ++i) {
            if (parent[i] === parent[name])
              return i;
          }
          return -1;
        });
      }
    }
  });

  // Origins and location.
  read('origin', () => self.origin);
  read('isSecureContext', () => isSecureContext);
  const describe = (target, name) => {
    const d = Object.getOwnPropertyDescriptor(target, name);
    return d &&
        ['get', 'set', 'value']
            .map((k) => d[k] && (d[k].name ?? typeof d[k]))
            .concat([d.enumerable, d.configurable, d.writable])
            .join();
  };
  read('origin property', () => describe(self, 'origin'));
  read('isSecureContext property', () => describe(self, 'isSecureContext'));
  for (const part
           of ['href', 'origin', 'protocol', 'host', 'hostname', 'port',
               'pathname', 'search', 'hash'])
    read(`location.${part}`, () => location[part]);
  read('String(location)', () => String(location));
  for (const name of ['window', 'location', 'crypto', 'globalThis'])
    read(
        `toString ${name}`,
        () => Object.prototype.toString.call(globalThis[name] ?? window));

  // Crypto.
  read('typeof crypto', () => typeof crypto);
  read('crypto.subtle', () => typeof crypto.subtle);
  read(
      'getRandomValues length',
      () => crypto.getRandomValues(new Uint8Array(8)).length);
  read('getRandomValues returns its argument', () => {
    const array = new Uint32Array(2);
    return crypto.getRandomValues(array) === array;
  });
  read(
      'getRandomValues Float32Array',
      () => crypto.getRandomValues(new Float32Array(1)));
  read(
      'getRandomValues 65537',
      () => crypto.getRandomValues(new Uint8Array(65537)));
  read('getRandomValues none', () => crypto.getRandomValues());
  read(
      'randomUUID form',
      () =>
          /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/
              .test(crypto.randomUUID()));
  read(
      'randomUUID property',
      () => describe(Object.getPrototypeOf(crypto), 'randomUUID') + ',' +
          crypto.randomUUID.length);

  // Timers and the order of tasks and microtasks: only zero delays, whose
  // order no machine's speed changes.
  const timers = [];
  const tick = (name) => {
    timers.push(name);
    fact('timers', timers.join(' '));
  };
  step('checks');
  read('setTimeout returns', () => typeof setTimeout(() => {}, 0));
  setTimeout(() => tick('timeout'), 0);
  // The facts go to the host only once the last of these has run, so how
  // soon the host asks does not change what it reads.
  const ran = () => {
    let done;
    probe.waitFor(new Promise((resolve) => done = resolve));
    return (...args) => {
      done();
      return args;
    };
  };
  const ranArguments = ran();
  const ranNested = ran();
  const ranInterval = ran();
  setTimeout(
      (...args) => fact('timeout arguments', ranArguments(...args).join(' ')),
      0, 'x', 'y');
  setTimeout(() => {
    tick('second timeout');
    Promise.resolve().then(() => tick('microtask in timeout'));
    setTimeout(() => {
      tick('nested timeout');
      ranNested();
    }, 0);
  }, 0);
  Promise.resolve().then(() => tick('promise'));
  queueMicrotask(() => tick('queueMicrotask'));
  let ticks = 0;
  const interval = setInterval(() => {
    fact('interval ticks', ++ticks);
    if (ticks === 2) {
      clearInterval(interval);
      ranInterval();
    }
  }, 1);
  const cleared = setTimeout(() => tick('cleared timeout ran'), 0);
  clearTimeout(cleared);
  read('queueMicrotask(1)', () => queueMicrotask(1));
  read('setTimeout()', () => setTimeout());
  read('clearTimeout(-1)', () => clearTimeout(-1));

  // Errors as the window's error event shows them.
  window.onerror = (message, source, line, column, error) => {
    fact(
        `onerror ${message}`,
        [source, line, column, error && error.name].map(show).join(' '));
  };

  // The console, as the host's OnConsoleMessage gets it. Each text starts
  // with the frame's label but for the lines that cannot.
  const l = probe.label();
  console.log(`${l}: plain text`);
  console.info(`${l}: %s=%d`, 'n', 3.7);
  console.log(`${l}: %i|%f|%o|%O|%c.`, 7.9, '1.5', 'x', 'y', 'color: red');
  console.log(`${l}: several`, 1, true, null, undefined);
  console.log(`${l}: an object`, {a: 1}, [1, 2]);
  console.warn(`${l}: a warning`);
  console.error(`${l}: an error`);
  console.debug(`${l}: a debug line`);
  console.log('');
  console.assert(false, `${l}: an assertion`);
  console.assert(true, `${l}: not shown`);
  console.count();
  console.count(l);
  console.dir(`${l}: dir text`);
  console.trace(`${l}: trace text`);
  console.group(`${l}: group`);
  console.groupEnd();
  console.table(`${l}: table text`);
  console.groupCollapsed(`${l}: collapsed %i`, 4.5);
  console.dirxml(`${l}: dirxml %i`, 4.5);
  console.log();
  console.assert(false);
  console.log(`${l}: %d|%f|%s`, Symbol('s'), 'x', {toString: () => '%i'}, 2.5);
  console.log(`${l}: %% %x %_ %d`, 'a', 'b');
  console.trace();
  console.group();
  console.countReset(`${l}: never counted`);
  console.count(`${l}: c`);
  console.countReset(`${l}: c`);
  console.count(`${l}: c`);
  console.time(`${l}: t`);
  console.time(`${l}: t`);
  console.timeLog(`${l}: t`, 'and more');
  console.timeEnd(`${l}: t`);
  console.timeEnd(`${l}: t`);
  console.clear();
  console.timeStamp(`${l}: stamp`);
  Promise.reject(new Error(`${l}: rejected`));
  Promise.reject(`${l}: rejected text`);
  Promise.reject(`${l}: handled later`).catch(() => {});

  // The engine: what V8 10.2 and 10.8 do otherwise.
  read('JSON.parse {', () => JSON.parse('{'));
  read('JSON.parse [1,]', () => JSON.parse('[1,]'));
  read('JSON.parse text', () => JSON.parse('nope'));
  read('Array.prototype.group', () => typeof Array.prototype.group);
  read('Array.prototype.groupToMap', () => typeof Array.prototype.groupToMap);
  read('Array.prototype.findLast', () => typeof Array.prototype.findLast);
  read(
      'Intl.NumberFormat formatRange',
      () => typeof Intl.NumberFormat.prototype.formatRange);
  read(
      'Intl.NumberFormat roundingMode',
      () => new Intl
                .NumberFormat(
                    'en', {maximumFractionDigits: 0, roundingMode: 'floor'})
                .format(1.7));
  read(
      'Intl.NumberFormat useGrouping min2',
      () => new Intl.NumberFormat('en', {useGrouping: 'min2'}).format(1000));
  read('Intl.supportedValuesOf', () => typeof Intl.supportedValuesOf);
  read(
      'String.prototype.isWellFormed',
      () => typeof String.prototype.isWellFormed);
  read('RegExp v flag', () => new RegExp('[a]', 'v').flags);
  read('Error cause', () => new Error('e', {cause: 1}).cause);
  read('stack first line', () => new Error('here').stack.split('\n')[0]);
  read('null property', () => null.x);
  read('undefined call', () => undefined());
}
