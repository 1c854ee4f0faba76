// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What a page can observe, gathered as facts with stable keys. Each frame's
// document loads this first, names itself with probe.frame(label), records
// facts while its scripts run and sends them all when the host delivers the
// event "probe-collect" (uCef.callFunction), as one string argument of
// URI-encoded JSON so that no host's text escaping can change it.
var probe = (function() {
  const facts = {};
  let label = '?';

  // A value as text that is the same in every engine: primitives as JSON,
  // -0 apart, functions and objects by their typeof.
  function show(value) {
    if (Object.is(value, -0))
      return '-0';
    if (value === undefined)
      return 'undefined';
    if (typeof value === 'number' && !Number.isFinite(value))
      return String(value);
    if (value === null ||
        typeof value !== 'object' && typeof value !== 'function')
      return JSON.stringify(value);
    return typeof value;
  }

  // What an exception shows a page: its name and message.
  function showError(error) {
    if (error && typeof error === 'object' && 'name' in error)
      return `throws ${error.name}: ${error.message}`;
    return `throws ${show(error)}`;
  }

  function fact(key, value) {
    facts[`${label}.${key}`] = value;
  }

  // Records what |read| returns, or what it throws.
  function read(key, read) {
    try {
      fact(key, show(read()));
    } catch (error) {
      fact(key, showError(error));
    }
  }

  const order = [];
  function step(name) {
    order.push(name);
    fact('order', order.join(' '));
  }

  const atCollect = [];
  let askedByParent = false;
  // What must have happened before the facts are sent; a wait that never
  // ends sends what there is after a while, and the missing facts show.
  const waits = [];
  function settled() {
    return new Promise((resolve) => {
      const bound = setTimeout(resolve, 10000);
      Promise.all(waits).then(() => {
        clearTimeout(bound);
        resolve();
      });
    });
  }

  uCef.addEvent('probe-collect', () => settled().then(collect));
  function collect() {
    for (const read of atCollect)
      read();
    uCef.triggerEvent(
        'probe-facts', [label, encodeURIComponent(JSON.stringify(facts))]);
    // A host knows an unnamed frame only by a name of the browser's own, so
    // its same-origin parent asks it instead.
    for (let i = 0; i < window.length; ++i) {
      let child;
      try {
        child = frames[i].probe;
      } catch {
        continue;  // Another origin's: the host asks it.
      }
      if (child && child.askedByParent())
        frames[i].uCef.callFunction(JSON.stringify({method: 'probe-collect'}));
    }
  }

  return {
    frame(name, {byParent = false} = {}) {
      label = name;
      askedByParent = byParent;
    },
    askedByParent: () => askedByParent,
    label: () => label,
    // |read| runs when the host asks for the facts.
    atCollect: (read) => atCollect.push(read),
    fact,
    read,
    // The facts wait for |promise| before they are sent.
    waitFor: (promise) => waits.push(promise),
    show,
    showError,
    step,
  };
})();
