// The demo's same-site sub-frame: it shares the main frame's render process,
// so its events reach the host through the main frame.
uCef.addEvent('greet', (name) => {
  uCef.triggerEvent('greeted', ['hello ' + name + ' from the sub-frame']);
});

uCef.triggerEvent('ready', ['sub-frame', '\u00e9t\u00e9 \u4e2d\u6587 \u{1F600}']);
