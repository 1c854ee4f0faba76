// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The request layer over the bridge: requests that get answers, events with
// a known sender frame, and the challenge that proves which frame a page
// script runs in. Every message of the layer is an ordinary bridge event
// under a reserved name: page to host through client.TriggerEvent, host to
// page through uCef.callFunction into one frame. The page script
// (script/requests.js) and the host kit's router (hostkit/request_router.h)
// both follow this header; the script tests read its figures from the JSON
// that tools/bridge-contract.sh writes.
#ifndef MESSAGE_REQUESTS_H_
#define MESSAGE_REQUESTS_H_

#include <cstddef>

namespace requests {

// Every name of the layer starts with this; page events under it are the
// layer's alone, and the host's own events may not use it.
inline constexpr char kReservedPrefix[] = "__uCefHost.";

// Page to host. |token| is the page script's secret for its document.
// [token]: a page script started and asks for a challenge.
inline constexpr char kHelloEvent[] = "__uCefHost.hello";
// [token, nonce]: the answer to a challenge delivered into this frame.
inline constexpr char kProofEvent[] = "__uCefHost.proof";
// [token, id, name, ...arguments]
inline constexpr char kRequestEvent[] = "__uCefHost.request";
// [token, id]: the page gave up on the request (AbortSignal or timeout).
inline constexpr char kCancelEvent[] = "__uCefHost.cancel";
// [token, name, ...arguments]
inline constexpr char kEmitEvent[] = "__uCefHost.emit";

// Host to page, into one frame.
// [nonce]: delivered into each frame separately.
inline constexpr char kChallengeEvent[] = "__uCefHost.challenge";
// [nonce]: the proof with this nonce bound the script's token to the frame.
inline constexpr char kBoundEvent[] = "__uCefHost.bound";
// [id, kAnswerOk, ...values] or
// [id, kAnswerError, code, host code, message, details list].
inline constexpr char kAnswerEvent[] = "__uCefHost.answer";
inline constexpr char kAnswerOk[] = "ok";
inline constexpr char kAnswerError[] = "error";

// The codes of a rejected request, as the page's error.code has them.
inline constexpr char kCodeNoHandler[] = "no-handler";
// The host's handler rejected: its own code and message come along.
inline constexpr char kCodeFailed[] = "failed";
inline constexpr char kCodeTimeout[] = "timeout";
inline constexpr char kCodeCancelled[] = "cancelled";
// The page or the frame is going away.
inline constexpr char kCodeGone[] = "gone";
inline constexpr char kCodeTooMany[] = "too-many";
// The host's answer could not be carried or read (a binary value, nesting
// too deep, a script too long).
inline constexpr char kCodeBadAnswer[] = "bad-answer";
// The host's handler let go of the request without answering it.
inline constexpr char kCodeUnanswered[] = "unanswered";
// The frame lacks what the layer needs (the bridge, crypto.getRandomValues).
inline constexpr char kCodeUnavailable[] = "unavailable";

// Tokens and nonces: 128 random bits as lowercase hex. Out of reach of
// guessing for as long as a document lives, as a session identifier is.
inline constexpr size_t kTokenHexDigits = 32;
inline constexpr size_t kNonceHexDigits = 32;

// The page's request ids are its own (a per-document prefix and a count);
// the host echoes them. Longer ones are refused, so that a page cannot make
// the host keep large keys. Counted in bytes of UTF-8, as the host reads
// them; the page's ids are ASCII, so as many UTF-16 units in the script.
inline constexpr size_t kMaxRequestIdBytes = 64;

// Requests one page script keeps outstanding at most; past it a request
// rejects at once with kCodeTooMany. Each holds a promise and a timer in the
// page and an entry in the host; a page in a loop must fail fast instead of
// growing both without end. As many as the host takes from one frame.
inline constexpr int kMaxOutstandingPerPage = 256;

// Requests the host keeps pending for one frame, and for one browser (its
// frames together); past either a request is refused with kCodeTooMany.
// Each pending request holds an entry and the handler's work: one frame must
// not take a browser's whole share, nor a browser the host's.
inline constexpr int kMaxPendingPerFrame = kMaxOutstandingPerPage;
inline constexpr int kMaxPendingPerBrowser = 4 * kMaxPendingPerFrame;

// Hellos waiting for their proof in one browser, and through one carrier
// frame. A proof needs no pending hello, so a full table delays no frame's
// binding; the table only lets a frame's new document be challenged again
// when its hello came before the host learnt of the document.
inline constexpr int kMaxPendingHellosPerBrowser = 64;
inline constexpr int kMaxPendingHellosPerCarrier = 16;

// A hello no proof followed is dropped after this long, in milliseconds, as
// well as when its carrier's documents are gone: a page that stopped
// answering must not hold the table.
inline constexpr int kHelloLifetimeMs = 10000;

// Hellos one token may send while unbound: the page script repeats its hello
// (kHelloRetryMs) in case a challenge came before it listened. Past it the
// token's hellos are refused, so one token's loop costs the host no more
// than this many rounds of challenges.
inline constexpr int kMaxHellosPerToken = 20;
inline constexpr int kHelloRetryMs = 250;

// A frame is challenged again, by any hello, only this long after its last
// challenge: however many hellos a page sends, each frame gets at most one
// challenge per interval. Shorter than kHelloRetryMs, so that a page
// script's repeated hello always brings a fresh challenge.
inline constexpr int kRechallengeIntervalMs = 100;
static_assert(kRechallengeIntervalMs < kHelloRetryMs,
              "a repeated hello must find its frame due for a challenge");

// Challenges live at once for one frame, the oldest dropped past it. A
// frame is challenged at most once per kRechallengeIntervalMs and again at
// each new document, and a page script answers each challenge it sees while
// unbound: hellos of frames starting together cross, and their proofs must
// not fail for it.
inline constexpr int kMaxNoncesPerFrame = 4;

// Host events held for a frame whose page script has not started, per frame
// and per browser: each holds its arguments until the script starts or the
// frame's document goes away.
inline constexpr int kMaxHeldEventsPerFrame = 64;
inline constexpr int kMaxHeldEventsPerBrowser = 256;

// A request's timeout when the page gives none, in milliseconds: a host
// that never answers must not leave a page waiting for ever; 0 waits.
inline constexpr int kDefaultTimeoutMs = 30000;

// Whether |name| is one of the layer's own events (it starts with the
// reserved prefix).
constexpr bool IsReservedName(const char* name) {
  for (const char* prefix = kReservedPrefix; *prefix; ++prefix, ++name) {
    if (*name != *prefix)
      return false;
  }
  return true;
}
static_assert(IsReservedName(kHelloEvent) && IsReservedName(kProofEvent) &&
                  IsReservedName(kRequestEvent) &&
                  IsReservedName(kCancelEvent) && IsReservedName(kEmitEvent) &&
                  IsReservedName(kChallengeEvent) &&
                  IsReservedName(kBoundEvent) && IsReservedName(kAnswerEvent),
              "every event of the layer is under kReservedPrefix");

}  // namespace requests

#endif  // MESSAGE_REQUESTS_H_
