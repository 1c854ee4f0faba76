// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A page written against script/requests.d.ts; compiled by
// declarations.test.js. Misuses the declarations refuse follow it.

async function loadProfile(): Promise<string> {
  const controller = new AbortController();
  try {
    const [name, visits] =
        await uCefHost.request('profile', ['me', 1], {timeout: 5000,
                                                      signal: controller.signal});
    return `${String(name)} (${Number(visits)})`;
  } catch (e) {
    if (e instanceof uCefHost.RequestError) {
      const code: UCefRequestErrorCode = e.code;
      return code === 'failed' ? `failed: ${e.hostCode ?? ''}` : code;
    }
    throw e;
  }
}

const off: () => void = uCefHost.on('news', (title?: string) => {
  console.log(title);
});
uCefHost.once<[number]>('count', (n) => console.log(n + 1));
const sent: boolean = uCefHost.emit('moved', 1, 'x', [true, null]);
off();
void loadProfile();
void sent;

// @ts-expect-error: the name is a string.
void uCefHost.request(5);
// @ts-expect-error: objects arrive as null, so they are refused.
void uCefHost.request('x', [{a: 1}]);
// @ts-expect-error: the options take no such member.
void uCefHost.request('x', [], {timeOut: 1});
// @ts-expect-error: emit's arguments are host values.
uCefHost.emit('x', undefined);
// @ts-expect-error: the global is a constant.
uCefHost = {} as UCefHost;
