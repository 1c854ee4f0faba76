// The demo's main frame. It registers its callbacks with uCef.addEvent and
// answers the host with uCef.triggerEvent.
uCef.addEvent('greet', (name, times) => {
  uCef.triggerEvent('greeted', [
    'hello ' + name + ' from the main frame',
    times * 2,
    true,
    null,
    [0.1 + 0.2, ['nested', -0]],
  ]);
});

uCef.addEvent('welcome', (who) => {
  uCef.triggerEvent('welcomed', ['the main frame got the welcome for ' + who]);
});

console.log('main frame ready at', location.href);
uCef.triggerEvent('ready', ['main frame']);

// The host injects the request layer and then sends this: one request
// answered, one refused, one cancelled by the page.
uCef.addEvent('demo-requests', async () => {
  const [sum] = await uCefHost.request('add', [2, 3]);
  uCef.triggerEvent('request answered', [sum]);
  try {
    await uCefHost.request('format-disk');
  } catch (e) {
    uCef.triggerEvent('request refused', [e.code, e.hostCode, e.message]);
  }
  // Chromium's AbortController; the stand-in has none, so the same shape.
  const controller = typeof AbortController === 'function' ?
      new AbortController() : smallAbortController();
  const slow = uCefHost.request('slow', [], {signal: controller.signal});
  await uCefHost.request('add', []);  // The host has 'slow' by now.
  controller.abort('the user moved on');
  slow.catch((e) => uCef.triggerEvent('request cancelled', [e.code, e.cause]));
});

function smallAbortController() {
  const listeners = [];
  const signal = {
    aborted: false,
    reason: undefined,
    addEventListener: (type, listener) => listeners.push(listener),
    removeEventListener: (type, listener) => {
      const at = listeners.indexOf(listener);
      if (at >= 0)
        listeners.splice(at, 1);
    },
  };
  return {
    signal,
    abort(reason) {
      signal.aborted = true;
      signal.reason = reason;
      listeners.slice().forEach((listener) => listener());
    },
  };
}
