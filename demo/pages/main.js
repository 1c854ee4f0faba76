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
