
// Page side of the bridge. Runs in every script context before the page's
// own scripts. The host delivers events through uCef.callFunction; pages
// raise events towards the host through uCef.triggerEvent, which reaches the
// native client.TriggerEvent.

let cefExtension = {};

// Event name -> callbacks in registration order. No prototype, so names such
// as "constructor" or "__proto__" are ordinary keys.
let cefEvents = Object.create(null);

var uCef = {
  // jsonInfo: JSON text of an object {"method": name, "args": [...]}.
  callFunction: function (jsonInfo) {
    let jsonObj = JSON.parse(jsonInfo);
    let methodName = jsonObj.method;
    let args = jsonObj.args;
    if (methodName in cefEvents) {
      if (args) {
        cefEvents[methodName].forEach((callback) => callback(...args));
      } else {
        cefEvents[methodName].forEach((callback) => callback());
      }
    }
  },

  addEvent: function (eventName, eventCallback) {
    if (eventName in cefEvents) {
      cefEvents[eventName].push(eventCallback);
    } else {
      cefEvents[eventName] = [eventCallback];
    }
  },

  // args: array (any iterable) of event arguments.
  triggerEvent: function (eventName, args) {
    client.TriggerEvent(eventName, ...args);
  },
};
