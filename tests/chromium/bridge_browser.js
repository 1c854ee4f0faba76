// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// Chromium 108 (or the browser $CHROMIUM names), driven through
// playwright-core, with the bridge in place the way the product's render
// process puts it there: in every frame the page event script runs at
// document start as a classic script, followed by the set-up of a global
// `client` whose TriggerEvent reports to the host (this test) together with
// the frame it came from.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {chromium} = require('playwright-core');

const {browserPath, kChromiumArgs, runsAsRoot} = require('./browsers');

const {kClientName, kTriggerEventName} =
    require('../script/bridge_contract');

const kScriptPath =
    path.resolve(__dirname, '..', '..', 'script', 'page_event_script.js');
const kFixtures = path.join(__dirname, 'fixtures');
const kBindingName = '__bridgeHostTriggerEvent';

// What the render process does for every new script context after the
// extension ran: a global `client` whose TriggerEvent hands its arguments to
// the host and, like the native function, returns undefined.
const kClientSetup = `{
  const send = globalThis[${JSON.stringify(kBindingName)}];
  globalThis[${JSON.stringify(kClientName)}] = {
    [${JSON.stringify(kTriggerEventName)}]: function(...args) {
      send(...args);
    },
  };
}`;

// One page: what its frames sent to the host, in arrival order.
class BridgePage {
  constructor(page) {
    this.page = page;
    // Each element: {frame, name, args} of one client.TriggerEvent call.
    this.sent = [];
    this.waiters = [];
  }

  record(frame, [name, ...args]) {
    this.sent.push({frame, name, args});
    this.waiters = this.waiters.filter(({predicate, resolve}) => {
      const found = this.sent.find(predicate);
      if (found)
        resolve(found);
      return !found;
    });
  }

  // The first event sent that satisfies the predicate, once it has arrived.
  // The binding delivers calls in the order the page made them.
  sentWhere(predicate) {
    const found = this.sent.find(predicate);
    if (found)
      return Promise.resolve(found);
    return new Promise((resolve) => this.waiters.push({predicate, resolve}));
  }

  sentBy(frame, name) {
    return this.sentWhere((e) => e.frame === frame && e.name === name);
  }

  get mainFrame() {
    return this.page.mainFrame();
  }

  get childFrame() {
    return this.page.frame({name: 'child'});
  }

  // Runs script text in the frame's page context, as CefFrame's
  // ExecuteJavaScript does for a host.
  executeJavaScript(frame, code) {
    return frame.evaluate(code);
  }

  // The host's way to deliver an event: uCef.callFunction with the JSON call
  // text as a string literal.
  deliver(frame, callText) {
    return this.executeJavaScript(
        frame, `uCef.callFunction(${JSON.stringify(callText)});`);
  }
}

class BridgeBrowser {
  static async launch() {
    const userDataDir =
        fs.mkdtempSync(path.join(os.tmpdir(), 'bridge-chromium-'));
    const context = await chromium.launchPersistentContext(userDataDir, {
      executablePath: browserPath(),
      headless: true,
      args: kChromiumArgs,
      // Playwright adds --no-sandbox unless the sandbox is asked for: only a
      // run as root needs it.
      chromiumSandbox: !runsAsRoot(),
    });
    const browser = new BridgeBrowser(context, userDataDir);
    await context.exposeBinding(kBindingName, ({page, frame}, ...args) => {
      browser.pages.get(page)?.record(frame, args);
    });
    return browser;
  }

  constructor(context, userDataDir) {
    this.context = context;
    this.userDataDir = userDataDir;
    this.pages = new Map();
    this.script = fs.readFileSync(kScriptPath, 'utf8');
  }

  // A new page with the bridge, showing the fixture (main.html holds a
  // sub-frame named "child"), or |url| when given; |scripts| run at document
  // start after the bridge, as a host's injected scripts do.
  async open(fixture = 'main.html', {url, scripts = []} = {}) {
    const page = await this.context.newPage();
    const bridgePage = new BridgePage(page);
    this.pages.set(page, bridgePage);
    // Straight through CDP rather than page.addInitScript, which wraps the
    // source in a function: the script's top-level `let` and `var`
    // declarations must become globals, as an extension's do.
    const cdp = await this.context.newCDPSession(page);
    await cdp.send('Page.enable');
    for (const source of [this.script, kClientSetup, ...scripts]) {
      await cdp.send('Page.addScriptToEvaluateOnNewDocument', {source});
    }
    await page.goto(url || pathToFileURL(path.join(kFixtures, fixture)).href);
    return bridgePage;
  }

  async close() {
    await this.context.close();
    fs.rmSync(this.userDataDir, {recursive: true, force: true});
  }
}

module.exports = {BridgeBrowser};
