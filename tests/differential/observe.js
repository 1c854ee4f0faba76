// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The probe pages (pages/) in both worlds, each read into one map from a
// fact's key to its value: in the stand-in through the real executable, as
// the demo's CEF host (bramble_host) runs it, and in Chromium 108 with the
// bridge put in place as the render process puts it. Facts come from what
// the pages send with uCef.triggerEvent, what reaches the host's console
// handler and the frames the host sees.

const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {browserPath, kChromiumArgs, runsAsRoot} =
    require('../chromium/browsers');
const {kClientName, kTriggerEventName} = require('../script/bridge_contract');

const kRoot = path.resolve(__dirname, '..', '..');
const kPages = path.join(__dirname, 'pages');
// The page's hosts, all served from pages/: the main page's, another site's
// and another origin of the main page's site.
const kHosts = ['app.test', 'widgets.example', 'sub.app.test'];
const kMainUrl = 'https://app.test/index.html';
const kCollect = JSON.stringify({method: 'probe-collect'});
// The frames the host asks for their facts, by their names; the unnamed
// one is asked by its parent.
const kStandInFrames =
    ['main', 'same', 'cross', 'subsite', 'nocharset', 'latin1'];

// Console lines are keyed by the frame label their text starts with, so
// that the order between frames, which is the scheduler's, does not count.
const kLabels =
    ['main', 'same', 'cross', 'subsite', 'unnamed', 'nocharset', 'latin1'];
function labelOf(message) {
  const label = /^([a-z0-9]+): /.exec(message)?.[1];
  return kLabels.includes(label) ? label : undefined;
}

function addConsoleLine(facts, counters, level, rawMessage, source, line) {
  // A timer's milliseconds are the machine's.
  const message = rawMessage.replace(/: [0-9.e+-]+ ms\b/, ': (elapsed) ms');
  const label = labelOf(message);
  if (label) {
    const n = counters[label] = (counters[label] || 0) + 1;
    facts[`${label}.console ${n}`] = `${level}: ${message} (${source}:${line})`;
    return;
  }
  // Lines no page could label (uncaught errors, console.count()'s default
  // label): how many came from one place with one text.
  const key = `console from ${source}:${line}: ${level}: ${message}`;
  facts[key] = String((+facts[key] || 0) + 1);
}

function addPageFacts(facts, encoded) {
  Object.assign(facts, JSON.parse(decodeURIComponent(encoded)));
}

// The host's text: its escapes of control characters undone.
function unescapeHostText(text) {
  return text.replace(
      /\\u([0-9a-f]{4})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
}

function observeStandIn() {
  const args = [
    path.join(kRoot, 'tools', 'demo.sh'),
    ...kHosts.map((host) => `--serve=${host}:${kPages}`),
    `--url=${kMainUrl}`,
    ...kStandInFrames.map((frame) => `--call=${frame}:${kCollect}`),
    '--timeout=120',
  ];
  const run = childProcess.spawnSync('bash', args, {
    encoding: 'utf8',
    env: {
      ...process.env,
      // The unit suite's build, so nothing is built twice.
      BRAMBLE_DEMO_PRESET: process.env.BRAMBLE_DEMO_PRESET || 'release'
    },
    maxBuffer: 1 << 28,
  });
  const output = run.stdout + run.stderr;
  const facts = {};
  const counters = {};
  const reported = new Set();
  for (const line of output.split('\n')) {
    let match =
        /^TriggerClientEvent "probe-facts" via .*: 2 arguments: string "([a-z0-9]+)", string "([^"]*)"$/
            .exec(line);
    if (match) {
      addPageFacts(facts, match[2]);
      reported.add(match[1]);
      continue;
    }
    match = /^console ([a-z]+): (.*) \((.*):(\d+)\)$/.exec(line);
    if (match) {
      addConsoleLine(
          facts, counters, match[1], unescapeHostText(match[2]), match[3],
          match[4]);
      continue;
    }
    match = /^browser 1: (.*)$/.exec(line);
    if (match) {
      const names = [
        ...match[1].matchAll(/frame \d+ \(([^)]*)\)/g)
      ].map((m) => m[1]).filter((name) => !/^<!--framePath /.test(name));
      facts['host.frames'] = names.join(' ');
      continue;
    }
    match = /^load error in frame \d+ \(([^)]*)\): (.*)$/.exec(line);
    if (match)
      facts[`host.load error ${match[1]}`] = match[2];
  }
  const silent = kLabels.filter((label) => !reported.has(label));
  if (silent.length > 0) {
    throw new Error(
        `no facts from ${silent.join(', ')} in the stand-in ` +
        `(exit ${run.status}):\n${output}`);
  }
  return {facts, output};
}

// What the demo's folder handler sets (demo/folder_scheme_handler.cc): a
// MIME type by extension and no charset.
function servePage(route) {
  const url = new URL(route.request().url());
  if (url.protocol !== 'https:' || !kHosts.includes(url.hostname))
    return route.abort('namenotresolved');
  const file = path.join(kPages, path.normalize(url.pathname));
  if (!file.startsWith(kPages + path.sep) || !fs.existsSync(file))
    return route.fulfill({status: 404, body: ''});
  const type = file.endsWith('.html') ? 'text/html' :
      file.endsWith('.js')            ? 'text/javascript' :
                                        'application/octet-stream';
  return route.fulfill({
    status: 200,
    headers: {'content-type': type},
    body: fs.readFileSync(file),
  });
}

// Blink's console levels as CEF 108 hands them to OnConsoleMessage, by the
// console method V8's inspector reports: V8ConsoleMessage::
// createForConsoleAPI gives count and timeEnd kMessageDebug, then
// MainThreadDebugger's mapping.
function consoleLevel(type) {
  switch (type) {
    case 'debug':
    case 'count':
    case 'timeEnd':
      return 'debug';
    case 'warning':
      return 'warning';
    case 'error':
    case 'assert':
      return 'error';
    default:
      return 'info';
  }
}

// Starts Chromium with its stderr ours: with logging on, its browser process
// logs the message, source and line of each console message a frame reports
// to it, which is what CEF hands OnConsoleMessage (at INFO whatever the
// level, and nothing for an off-the-record profile). Connects to it over
// CDP on loopback.
async function launchChromium(consoleLines) {
  const {chromium} = require('playwright-core');
  const userDataDir =
      fs.mkdtempSync(path.join(os.tmpdir(), 'differential-chromium-'));
  const child = childProcess.spawn(
      browserPath(),
      [
        ...kChromiumArgs,
        ...(runsAsRoot() ? ['--no-sandbox'] : []),
        '--headless',
        `--user-data-dir=${userDataDir}`,
        '--remote-debugging-address=127.0.0.1',
        '--remote-debugging-port=0',
        '--enable-logging=stderr',
        '--v=0',
        'about:blank',
      ],
      {stdio: ['ignore', 'ignore', 'pipe']});
  const stopped = new Promise((resolve) => child.once('exit', resolve));
  const endpoint = new Promise((resolve, reject) => {
    let pending = '';
    child.stderr.setEncoding('utf8');
    child.stderr.on('data', (data) => {
      pending += data;
      let newline;
      while ((newline = pending.indexOf('\n')) >= 0) {
        const line = pending.slice(0, newline);
        pending = pending.slice(newline + 1);
        const listening = /DevTools listening on (ws:\S+)/.exec(line);
        if (listening)
          resolve(listening[1]);
        const message =
            /:CONSOLE\((\d+)\)\] "(.*)", source: (.*) \(\d+\)$/.exec(line);
        if (message) {
          consoleLines.push(
              {line: message[1], text: message[2], source: message[3]});
        }
      }
    });
    child.once(
        'exit',
        (code) => reject(
            new Error(`Chromium ended (exit ${code}) before listening`)));
  });
  const browser = await chromium.connectOverCDP(await endpoint);
  return {
    browser,
    async close() {
      await browser.close();
      child.kill();
      await stopped;
      fs.rmSync(userDataDir, {recursive: true, force: true});
    },
  };
}

async function observeChromium() {
  const consoleLines = [];
  const {browser, close} = await launchChromium(consoleLines);
  try {
    const version = browser.version();
    // The default context: Chromium logs no console of an off-the-record one.
    const context = browser.contexts()[0];
    await context.route('**/*', servePage);
    const bindingName = '__differentialTriggerEvent';
    const sent = [];
    await context.exposeBinding(
        bindingName, (source, ...args) => sent.push(args));
    // The extension's script at global scope, as the render process runs
    // it, then the native client.TriggerEvent.
    const script = fs.readFileSync(
        path.join(kRoot, 'script', 'page_event_script.js'), 'utf8');
    await context.addInitScript({
      content: `(0, eval)(${JSON.stringify(script)});
globalThis[${JSON.stringify(kClientName)}] = {
  [${JSON.stringify(kTriggerEventName)}]: (...args) => {
    globalThis[${JSON.stringify(bindingName)}](...args);
  },
};`,
    });
    const page = await context.newPage();
    const consoleEvents = [];
    page.on('console', (message) => consoleEvents.push(message));
    await page.goto(kMainUrl, {waitUntil: 'load', timeout: 120000});

    // Collects until two rounds agree, so that timers have run.
    const facts = {};
    const reported = new Set();
    let last = '';
    for (let round = 0; round < 60; ++round) {
      sent.length = 0;
      for (const frame of page.frames()) {
        if (frame.name() || frame === page.mainFrame()) {
          await frame.evaluate(
              `uCef.callFunction(${JSON.stringify(kCollect)})`);
        }
      }
      // The binding's calls arrive after the evaluation returned.
      await new Promise((resolve) => setTimeout(resolve, 200));
      const now = JSON.stringify(sent);
      if (now === last)
        break;
      last = now;
    }
    for (const [name, label, encoded] of sent) {
      if (name === 'probe-facts') {
        addPageFacts(facts, encoded);
        reported.add(label);
      }
    }
    const silent = kLabels.filter((label) => !reported.has(label));
    if (silent.length > 0)
      throw new Error(`no facts from ${silent.join(', ')} in Chromium 108`);
    // The driver's own globals, which no page in CEF has.
    for (const key of Object.keys(facts)) {
      if (/\.global (__playwright|__differential)/.test(key))
        delete facts[key];
    }
    facts['host.frames'] = [
      'main', ...page.frames().slice(1).map((f) => f.name())
    ].filter((name) => name).join(' ');

    // Each logged line with its level: uncaught errors are errors, others
    // take the level of the console call with their text, or else of the
    // next one from their frame (the driver shows objects otherwise).
    const counters = {};
    const unused = [...consoleEvents];
    for (const {line, text, source} of consoleLines) {
      let level = 'error';
      if (!text.startsWith('Uncaught ')) {
        let at = unused.findIndex((m) => m.text() === text);
        if (at < 0 && labelOf(text))
          at = unused.findIndex((m) => labelOf(m.text()) === labelOf(text));
        level = at < 0 ? '?' : consoleLevel(unused.splice(at, 1)[0].type());
      }
      addConsoleLine(facts, counters, level, text, source, line);
    }
    return {facts, version};
  } finally {
    await close();
  }
}

module.exports = {
  observeChromium,
  observeStandIn
};
