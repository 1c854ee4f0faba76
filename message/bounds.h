// The bounds of the bridge, each with the reason for its figure. The render
// process converts page events within them (v8helpers/), the host kit
// builds page scripts within them (hostkit/); tests, docs and benchmarks
// read them from here.
#ifndef MESSAGE_BOUNDS_H_
#define MESSAGE_BOUNDS_H_

#include <cstddef>

namespace bridge_bounds {

// Chromium's IPC (Mojo) limit on a message: content sets it for every
// process. Past it older Mojo CHECKs and ends the sender, newer Mojo writes
// a crash dump and still sends the message: neither is for a bridge to
// rely on. The bounds below are chosen from it.
inline constexpr size_t kMojoMessageBytes = size_t{128} << 20;

// Arrays nested deeper than this are cut off: the array at the next level is
// stored as null. The same bound as Chromium's own value converter.
inline constexpr int kMaxArrayDepth = 100;

// The most array elements (holes included, at every depth) that the events
// in progress take. Each element is a script read, so this bounds the work of
// an event, which would otherwise follow an array's length (a sparse array of
// length 2^31 - 1 holds one element), and each takes a slot on the wire.
inline constexpr int kMaxEventElements = 1 << 20;

// What an element takes in Mojo's serialisation of a list at least: a
// 16-byte slot, whatever its value.
inline constexpr size_t kElementSlotBytes = 16;

// The most bytes that the events in progress carry, counted as Chromium
// carries them: the UTF-8 bytes of every string, the event name included,
// and kElementSlotBytes per element. Half of Mojo's limit: the strings are
// copied more than once on the way (CEF's UTF-16 copy of each, the list's
// UTF-8, Mojo's serialisation), and the shipping renderer is a 32-bit
// process with 4 GB of address space at most.
inline constexpr size_t kMaxEventBytes = kMojoMessageBytes / 2;

// The longest script, in UTF-16 units, that the kit hands to a frame. CEF
// sends CefFrame::ExecuteJavaScript's code to the renderer as UTF-16 in one
// Mojo message, beside the script's URL (Chromium's URLs are at most 2 Mi
// characters): this leaves room for both within kMojoMessageBytes.
inline constexpr size_t kMaxScriptUnits = size_t{62} << 20;

}  // namespace bridge_bounds

#endif  // MESSAGE_BOUNDS_H_
