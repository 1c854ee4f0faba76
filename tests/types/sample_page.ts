// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A page script written against the bridge's declarations: it shows chat
// lines that the host sends and reports the user's actions back.

/// <reference path="../../script/ucef.d.ts" />

interface ChatLine {
  author: string;
  text: string;
}

function showLine(line: ChatLine): void {
  const item = document.createElement('li');
  item.textContent = `${line.author}: ${line.text}`;
  document.getElementById('chat')?.append(item);
}

// Host -> page: arguments typed as the JSON values this page expects.
uCef.addEvent('chatLine', (author: string, text: string) => {
  showLine({author, text});
});
uCef.addEvent('history', (lines: Array<{author: string, text: string}>) => {
  lines.forEach(showLine);
});
// The host may send fewer arguments than a callback names.
uCef.addEvent('clear', (reason?: string) => {
  document.getElementById('chat')?.replaceChildren();
  if (reason !== undefined)
    console.info(reason);
});
uCef.addEvent(42, (...values: UCefJsonValue[]) => {
  console.info(values.length);
});

// Page -> host.
function send(text: string): void {
  uCef.triggerEvent('chatSend', [text, Date.now(), true]);
}
uCef.triggerEvent('ready', []);
uCef.triggerEvent('selection', [[1, [2, 3]], null]);
uCef.triggerEvent('tags', new Set(['a', 'b']));
window.client.TriggerEvent('raw', 'text', 1.5, [false]);

// A page may deliver an event to itself in the host's form.
const call: UCefCall = {
  method: 'chatLine',
  args: ['me', 'typed locally']
};
window.uCef.callFunction(JSON.stringify(call));
uCef.callFunction(JSON.stringify({method: 'clear'} satisfies UCefCall));

document.getElementById('send')?.addEventListener('click', () => {
  const input = document.getElementById('text') as HTMLInputElement | null;
  if (input)
    send(input.value);
});
