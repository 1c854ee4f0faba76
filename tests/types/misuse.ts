// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Each line below is a mistake that the declarations must catch; the
// compiler fails on any marked line that compiles.

/// <reference path="../../script/ucef.d.ts" />

// @ts-expect-error: args is required (without it the call throws).
uCef.triggerEvent('ping');
// @ts-expect-error: an object arrives at the host as null.
uCef.triggerEvent('save', [{id: 1}]);
// @ts-expect-error: undefined arrives at the host as null.
uCef.triggerEvent('save', [undefined]);
// @ts-expect-error: a number reaches the host as an empty event name.
uCef.triggerEvent(5, []);
// @ts-expect-error: arguments go in one iterable, not one by one.
uCef.triggerEvent('chat', 'hi', true);
// @ts-expect-error: callFunction takes the JSON text, not the object.
uCef.callFunction({method: 'chat', args: []});
// @ts-expect-error: host events carry JSON values, never elements.
uCef.addEvent('focus', (target: HTMLElement) => target.focus());
// @ts-expect-error: the callback is required.
uCef.addEvent('chat');
// @ts-expect-error: the name names a host event, not a callback.
uCef.addEvent(() => {}, () => {});
// @ts-expect-error: there is no way to unregister.
uCef.removeEvent('chat');
// @ts-expect-error: nothing comes back to the page.
const answer: string = uCef.triggerEvent('ask', []);
// Each error must stay on the line after its marker.
// clang-format off
// @ts-expect-error: "method" is required in a call.
const noMethod: UCefCall = {args: [1]};
// @ts-expect-error: "args" is an array.
const badArgs: UCefCall = {method: 'chat', args: 'hi'};
// clang-format on
// @ts-expect-error: the event name is a string.
client.TriggerEvent(1, 'x');
