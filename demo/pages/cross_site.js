// The demo's cross-site sub-frame: it runs in a render process of its own,
// where the main frame is remote, so its events reach the host through this
// frame itself, and the host's answers come back to it.
uCef.addEvent('greet', (name) => {
  uCef.triggerEvent('greeted', ['hello ' + name + ' from the cross-site sub-frame']);
});

uCef.addEvent('welcome', (who) => {
  uCef.triggerEvent('welcomed', ['the cross-site sub-frame got the welcome for ' + who]);
});

uCef.triggerEvent('ready', ['cross-site sub-frame']);
