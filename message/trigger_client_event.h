// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The one process message between the two halves of the bridge: the render
// process sends it for every client.TriggerEvent call, the host kit reads
// it in the browser process. Both build against this header, so the name
// and the layout cannot drift apart.
#ifndef MESSAGE_TRIGGER_CLIENT_EVENT_H_
#define MESSAGE_TRIGGER_CLIENT_EVENT_H_

#include <cstddef>

namespace trigger_client_event {

inline constexpr char kMessageName[] = "TriggerClientEvent";

// The message's argument list, for an event with n arguments:
// the event name, a string;
inline constexpr size_t kEventNameIndex = 0;
// n, an int;
inline constexpr size_t kArgumentCountIndex = 1;
// then the n arguments in call order, from this index on.
inline constexpr size_t kFirstArgumentIndex = 2;

}  // namespace trigger_client_event

#endif  // MESSAGE_TRIGGER_CLIENT_EVENT_H_
