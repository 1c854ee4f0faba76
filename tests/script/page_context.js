// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// One page's script context in V8: a fresh vm context into which the page
// event script is loaded from the very file that the build embeds, followed,
// as the render process does after the extension has run, by a global
// `client` whose TriggerEvent records every call.

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const {kClientName, kTriggerEventName} = require('./bridge_contract');

const kScriptPath =
    path.resolve(__dirname, '..', '..', 'script', 'page_event_script.js');
const kScript = new vm.Script(
    fs.readFileSync(kScriptPath, 'utf8'), {filename: kScriptPath});

class PageContext {
  constructor({withClient = true} = {}) {
    // Each element: the arguments of one client.TriggerEvent call.
    this.sent = [];
    this.context = vm.createContext({});
    kScript.runInContext(this.context);
    if (withClient) {
      this.setClient({[kTriggerEventName]: (...args) => this.sent.push(args)});
    }
  }

  setClient(client) {
    this.context[kClientName] = client;
  }

  // Runs code as a later script of the page. The script's `let` bindings are
  // global lexical bindings, not properties of the global object, so they are
  // reached only this way.
  run(code) {
    return vm.runInContext(code, this.context);
  }

  get uCef() {
    return this.context.uCef;
  }

  // The context's own error constructor: what the page would catch.
  error(name) {
    return this.run(name);
  }

  // Registers, under each name, a callback that appends [tag, ...args] to the
  // returned log, and returns the log.
  recordEvents(registrations) {
    const log = [];
    for (const [name, tag] of registrations) {
      this.uCef.addEvent(name, (...args) => {
        log.push([tag, ...args]);
      });
    }
    return log;
  }
}

// The JSON call text that a host passes to uCef.callFunction.
function callText(method, args) {
  const call = {method};
  if (args !== undefined)
    call.args = args;
  return JSON.stringify(call);
}

// Values made inside the context have that context's prototypes; a structured
// clone brings them into this realm so that deepStrictEqual compares content.
function plain(value) {
  return structuredClone(value);
}

module.exports = {
  PageContext,
  callText,
  plain,
  kScriptPath
};
