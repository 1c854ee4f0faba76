// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Which frame's page script sent a message of the request layer. A same-site
// sub-frame's messages arrive through the main frame, so the frame CEF names
// is only the carrier: a script announces a token (hello), gets a nonce
// delivered into each frame it may be in (challenge), and is bound to the
// frame whose nonce it answers with (proof), when the proof came through the
// frame that carries that frame's messages. Frames are named by ids here and
// nothing is delivered: each check returns a binding or a refusal, and the
// challenges for the caller to deliver. Time comes from a clock the caller
// may give, so that expiry is tested without waiting.
#ifndef HOSTKIT_SENDER_PROOF_H_
#define HOSTKIT_SENDER_PROOF_H_

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/request_problem.h"
#include "include/cef_base.h"

namespace hostkit {

// (browser id, frame id): frames are named by their ids, which CEF keeps for
// a frame's life, not by their objects.
using FrameKey = std::pair<int, int64>;

// The frame a message came through.
struct Carrier {
  int browser_id = 0;
  int64 frame_id = 0;
  bool is_main = false;
};

// Why a message was refused. |frame_id| is the frame to name in the report:
// the carrier, or the frame the message was for.
struct Refusal {
  RequestProblemKind kind;
  int64 frame_id = 0;
  std::string detail;
};

// A nonce to deliver into |frame| alone. It is good for a proof only once
// the caller has delivered it and called Issued.
struct Challenge {
  FrameKey frame;
  std::string nonce;
};

struct ProofBounds {
  int max_pending_hellos_per_browser;
  int max_pending_hellos_per_carrier;
  int max_hellos_per_token;
  int max_nonces_per_frame;
  int64 hello_lifetime_ms;
  int64 rechallenge_interval_ms;
};
// The bounds of message/requests.h.
ProofBounds DefaultProofBounds();

class SenderProof {
 public:
  // A refusal is for the report; the challenges go out even with one, as a
  // full table must not keep a frame from its challenge.
  struct HelloOutcome {
    std::optional<Refusal> refusal;
    std::vector<Challenge> challenges;
  };
  struct ProofOutcome {
    std::optional<Refusal> refusal;
    // Set when the proof bound its token to this frame now; unset for a
    // refusal and for a token bound there already.
    std::optional<FrameKey> bound;
    // The frame's earlier binding, which this one replaces: its requests end.
    std::vector<std::string> ended_tokens;
  };
  struct Authenticated {
    std::optional<Refusal> refusal;
    FrameKey frame;  // The bound frame, when not refused.
  };
  // A frame's new document, a frame gone or a browser closed.
  struct EndOutcome {
    std::vector<std::string> ended_tokens;
    std::vector<Challenge> challenges;
  };

  // |random_hex| makes nonces of requests::kNonceHexDigits digits; by
  // default from the system's generator. |now_ms| is a monotonic clock in
  // milliseconds; by default std::chrono::steady_clock.
  explicit SenderProof(ProofBounds bounds = DefaultProofBounds(),
                       std::function<std::string()> random_hex = nullptr,
                       std::function<int64()> now_ms = nullptr);
  ~SenderProof();
  SenderProof(const SenderProof&) = delete;
  SenderProof& operator=(const SenderProof&) = delete;

  // A hello with |token| (its form checked by the caller). |browser_frames|
  // are the browser's live frames that the main frame may carry: a message
  // through the main frame may be any of them but those known to carry their
  // own; one through a sub-frame is that frame's own. Only unbound frames
  // due for a challenge are challenged.
  HelloOutcome Hello(const Carrier& carrier,
                     const std::string& token,
                     const std::vector<int64>& browser_frames);
  // |challenge| was delivered: a proof may now answer it.
  void Issued(const Challenge& challenge);
  // A proof of |token| with |nonce|; |frame_live| says whether the
  // challenged frame is still there. It binds when the nonce went into a
  // frame that |carrier| carries, whether or not a hello of the token is
  // still pending.
  ProofOutcome Proof(const Carrier& carrier,
                     const std::string& token,
                     const std::string& nonce,
                     const std::function<bool(int64 frame_id)>& frame_live);
  // The frame |token| is bound to, when |carrier| may speak for it.
  Authenticated Authenticate(const Carrier& carrier,
                             const std::string& token) const;
  // A message came through |carrier|: when it is a sub-frame, that frame's
  // document is in a process of its own, whose messages never come through
  // the main frame, until its next document.
  void Carried(const Carrier& carrier);

  // |frame| has a new document; |frame_valid|: a challenge can go to it.
  EndOutcome OnLoadStart(const FrameKey& frame, bool frame_valid);
  EndOutcome OnFrameDetached(const FrameKey& frame);
  EndOutcome OnBeforeClose(int browser_id);
  // The render process of |browser_id|'s main frame is gone, and with it
  // every frame whose messages came through the main frame.
  EndOutcome OnMainProcessGone(int browser_id, int64 main_frame_id);

  const FrameKey* BoundFrame(const std::string& token) const;
  // The frame a live challenge with |nonce| went to; null when none.
  const FrameKey* ChallengedFrame(const std::string& nonce) const;
  bool IsBound(const FrameKey& frame) const;

 private:
  struct Binding {
    FrameKey frame;
    int64 carrier_id = 0;
  };
  struct HelloRecord {
    int browser_id = 0;
    int64 carrier_id = 0;
    int carrier_document = 0;  // The carrier's document count then.
    int64 expires_ms = 0;
    int hellos = 0;  // Sent with this token.
  };

  Challenge MakeChallenge(const FrameKey& frame);
  // Adds a challenge for |frame| when it is unbound and due for one.
  void ChallengeIfDue(const Carrier& carrier,
                      const FrameKey& frame,
                      std::vector<Challenge>* out);
  bool MayCarry(const Carrier& carrier, const FrameKey& frame) const;
  void DropExpiredHellos();
  void EraseHello(std::map<std::string, HelloRecord>::iterator hello);
  // Ends the binding of |frame|, if any, into |ended|.
  void EndBindingOf(const FrameKey& frame, std::vector<std::string>* ended);
  void EndToken(const std::string& token, std::vector<std::string>* ended);
  // Ends every token whose binding |match| takes, into |ended|.
  void EndTokensWhere(const std::function<bool(const Binding&)>& match,
                      std::vector<std::string>* ended);
  void DropNonces(const FrameKey& frame);
  void DropHellosThrough(const FrameKey& carrier, int before_document);

  const ProofBounds bounds_;
  const std::function<std::string()> random_hex_;
  const std::function<int64()> now_ms_;
  std::map<std::string, Binding> bindings_;       // By token.
  std::map<FrameKey, std::string> frame_tokens_;  // The bound token.
  std::map<std::string, FrameKey> nonces_;        // Outstanding challenges.
  // The live nonces of each frame, oldest first.
  std::map<FrameKey, std::deque<std::string>> frame_nonces_;
  // How many new documents each frame has had (OnLoadStart).
  std::map<FrameKey, int> documents_;
  std::map<std::string, HelloRecord> hellos_;  // Announced, not proven.
  std::map<int, int> hello_counts_;            // By browser id.
  std::map<FrameKey, int> carrier_hello_counts_;
  // When each frame was last challenged, for kRechallengeIntervalMs.
  std::map<FrameKey, int64> challenged_at_;
  // Sub-frames whose document has sent through itself (Carried).
  std::set<FrameKey> own_carriers_;
};

}  // namespace hostkit

#endif  // HOSTKIT_SENDER_PROOF_H_
