// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/sender_proof.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>

#include "message/requests.h"

namespace hostkit {

namespace {

// std::random_device reads the system's generator (getrandom or
// /dev/urandom; RtlGenRandom under MSVC): a frame that saw earlier nonces
// must not be able to predict another frame's.
std::string RandomNonce() {
  // Each draw from the device gives eight hex digits, taken from its low bits upwards, so a nonce
  // of 32 digits takes four draws. The size test in the inner loop cuts the last draw short if the
  // digit count is ever not a multiple of eight.
  static const char kDigits[] = "0123456789abcdef";
  const size_t digits = requests::kNonceHexDigits;
  std::random_device device;
  std::string text;
  text.reserve(digits);
  while (text.size() < digits) {
    unsigned int bits = device();
    for (int i = 0; i < 8 && text.size() < digits; ++i, bits >>= 4)
      text.push_back(kDigits[bits & 15]);
  }
  return text;
}

Refusal Refuse(RequestProblemKind kind, int64 frame_id, const char* detail) {
  return Refusal{kind, frame_id, detail};
}

// For maps keyed by FrameKey, whose first half is the browser id. hellos_ and nonces_ are keyed by
// strings, so OnBeforeClose walks those itself.
template <typename Value>
void EraseBrowser(int browser_id, std::map<FrameKey, Value>* map) {
  for (auto it = map->begin(); it != map->end();) {
    if (it->first.first == browser_id)
      it = map->erase(it);
    else
      ++it;
  }
}

// A steady clock is not moved by changes to the system time, so hello lifetimes and challenge
// intervals keep their length.
int64 SteadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The values are matched to the fields of ProofBounds by position, so the order here must follow
// the struct: two int bounds swapped would still compile.
ProofBounds DefaultProofBounds() {
  return {requests::kMaxPendingHellosPerBrowser,
          requests::kMaxPendingHellosPerCarrier,
          requests::kMaxHellosPerToken,
          requests::kMaxNoncesPerFrame,
          requests::kHelloLifetimeMs,
          requests::kRechallengeIntervalMs};
}

// An empty function, which is what the nullptr defaults become, selects the built-in generator or
// clock, so both members can be called without a check.
SenderProof::SenderProof(ProofBounds bounds,
                         std::function<std::string()> random_hex,
                         std::function<int64()> now_ms)
    : bounds_(bounds),
      random_hex_(random_hex ? std::move(random_hex) : &RandomNonce),
      now_ms_(now_ms ? std::move(now_ms) : &SteadyNowMs) {}

SenderProof::~SenderProof() = default;

// Registers a token as pending and collects the challenges its hello brings. Nothing is bound here
// and no nonce is recorded: the caller delivers each challenge and then calls Issued, and Proof
// does the binding.
SenderProof::HelloOutcome SenderProof::Hello(
    const Carrier& carrier,
    const std::string& token,
    const std::vector<int64>& browser_frames) {
  HelloOutcome outcome;
  Carried(carrier);
  if (bindings_.count(token))
    return outcome;  // Bound already: nothing to prove.
  // Runs before the lookup and the count checks, so expired hellos neither take up room in the
  // table nor leave |found| pointing at an erased entry.
  DropExpiredHellos();
  const FrameKey carrier_key(carrier.browser_id, carrier.frame_id);
  auto found = hellos_.find(token);
  if (found != hellos_.end()) {
    HelloRecord& record = found->second;
    if (record.browser_id != carrier.browser_id ||
        record.carrier_id != carrier.frame_id) {
      outcome.refusal =
          Refuse(RequestProblemKind::kRefusedProof, carrier.frame_id,
                 "the token was announced through another frame");
      return outcome;
    }
    // The record starts at 1 for the first hello, so with a bound of 20 the twentieth is still
    // taken and the twenty-first refused. Unlike a full table, this refusal returns before any
    // frame is challenged.
    if (record.hellos >= bounds_.max_hellos_per_token) {
      outcome.refusal =
          Refuse(RequestProblemKind::kTooManyHellos, carrier.frame_id,
                 "the token has sent as many hellos as one may");
      return outcome;
    }
    ++record.hellos;
    // Each repeated hello extends the life of the record, so only a token that has gone quiet
    // expires.
    record.expires_ms = now_ms_() + bounds_.hello_lifetime_ms;
  } else if (hello_counts_[carrier.browser_id] >=
             bounds_.max_pending_hellos_per_browser) {
    outcome.refusal =
        Refuse(RequestProblemKind::kTooManyHellos, carrier.frame_id,
               "the browser's pending hellos are full");
  } else if (carrier_hello_counts_[carrier_key] >=
             bounds_.max_pending_hellos_per_carrier) {
    outcome.refusal =
        Refuse(RequestProblemKind::kTooManyHellos, carrier.frame_id,
               "the frame's pending hellos are full");
  } else {
    // The document count is 0 for a carrier that has had no OnLoadStart yet. OnLoadStart later
    // compares it with the new count to tell which hellos are stale. The two counters below must
    // rise with each record added, as EraseHello lowers both.
    hellos_[token] = {carrier.browser_id, carrier.frame_id,
                      documents_[carrier_key],
                      now_ms_() + bounds_.hello_lifetime_ms, 1};
    ++hello_counts_[carrier.browser_id];
    ++carrier_hello_counts_[carrier_key];
  }
  // A full table is reported, and the frames are challenged all the same: a
  // proof needs no pending hello, and the challenges are bounded per frame
  // by time, not by hellos.
  if (carrier.is_main) {
    // The token does not tell which frame its script runs in, so a hello through the main frame
    // challenges each candidate, and the nonce that comes back picks the frame out.
    for (int64 id : browser_frames)
      ChallengeIfDue(carrier, FrameKey(carrier.browser_id, id),
                     &outcome.challenges);
  } else {
    ChallengeIfDue(carrier, carrier_key, &outcome.challenges);
  }
  return outcome;
}

void SenderProof::ChallengeIfDue(const Carrier& carrier,
                                 const FrameKey& frame,
                                 std::vector<Challenge>* out) {
  if (!MayCarry(carrier, frame))
    return;  // Its proof would be refused: its nonce must not go out.
  if (frame_tokens_.count(frame))
    return;  // A new document of it is challenged at OnLoadStart.
  // With an interval of 100 ms, a frame challenged 99 ms ago is skipped and one challenged 100 ms
  // ago is due. The time is set by Issued, not here, so a challenge that was never delivered does
  // not delay the next one.
  auto last = challenged_at_.find(frame);
  if (last != challenged_at_.end() &&
      now_ms_() - last->second < bounds_.rechallenge_interval_ms)
    return;
  out->push_back(MakeChallenge(frame));
}

Challenge SenderProof::MakeChallenge(const FrameKey& frame) {
  return {frame, random_hex_()};
}

// Makes the nonce answerable. nonces_ finds the frame for a nonce and frame_nonces_ lists the
// nonces of a frame; both must hold the same nonces, so each change to one is matched in the
// other.
void SenderProof::Issued(const Challenge& challenge) {
  challenged_at_[challenge.frame] = now_ms_();
  nonces_[challenge.nonce] = challenge.frame;
  std::deque<std::string>& live = frame_nonces_[challenge.frame];
  live.push_back(challenge.nonce);
  // With a bound of 4, a fifth nonce pushes out the oldest, and a proof that answers that one is
  // then refused as unknown.
  if (live.size() > static_cast<size_t>(bounds_.max_nonces_per_frame)) {
    nonces_.erase(live.front());
    live.pop_front();
  }
}

void SenderProof::Carried(const Carrier& carrier) {
  if (!carrier.is_main)
    own_carriers_.insert(FrameKey(carrier.browser_id, carrier.frame_id));
}

// Example: while frame 7 has sent nothing through itself, the main frame may carry its messages.
// After one message through frame 7, only frame 7 may, until OnLoadStart or OnFrameDetached clears
// the mark.
bool SenderProof::MayCarry(const Carrier& carrier,
                           const FrameKey& frame) const {
  if (frame.first != carrier.browser_id)
    return false;
  if (frame.second == carrier.frame_id)
    return true;
  // The main frame carries the frames of its own process only; a frame that
  // has sent through itself is in another.
  return carrier.is_main && !own_carriers_.count(frame);
}

// Spends the nonce first, then checks the browser, the carrier, the token's existing binding, its
// pending hello and whether the frame is live. State for the token changes only after the last
// check, so a refused proof leaves existing bindings and hellos as they were.
SenderProof::ProofOutcome SenderProof::Proof(
    const Carrier& carrier,
    const std::string& token,
    const std::string& nonce,
    const std::function<bool(int64 frame_id)>& frame_live) {
  ProofOutcome outcome;
  Carried(carrier);
  auto challenge = nonces_.find(nonce);
  if (challenge == nonces_.end()) {
    outcome.refusal =
        Refuse(RequestProblemKind::kRefusedProof, carrier.frame_id,
               "no such challenge, or one already used");
    return outcome;
  }
  // A nonce is good for one try, whatever its outcome.
  const FrameKey key = challenge->second;
  nonces_.erase(challenge);
  // Takes the spent nonce out of the frame's list too; left there, it would count towards
  // max_nonces_per_frame and push out live ones early.
  auto live = frame_nonces_.find(key);
  if (live != frame_nonces_.end()) {
    auto at = std::find(live->second.begin(), live->second.end(), nonce);
    if (at != live->second.end())
      live->second.erase(at);
    if (live->second.empty())
      frame_nonces_.erase(live);
  }
  // MayCarry would refuse this as well; testing it first gives the report its own detail text.
  if (key.first != carrier.browser_id) {
    outcome.refusal =
        Refuse(RequestProblemKind::kRefusedProof, carrier.frame_id,
               "the challenge went to another browser");
    return outcome;
  }
  if (!MayCarry(carrier, key)) {
    outcome.refusal =
        Refuse(RequestProblemKind::kRefusedProof, carrier.frame_id,
               "this frame cannot carry the challenged frame's messages");
    return outcome;
  }
  auto bound = bindings_.find(token);
  if (bound != bindings_.end()) {
    // Frames challenged twice may answer twice. The second answer returns with neither a refusal
    // nor |bound|, so the caller can tell it from a new binding.
    if (bound->second.frame == key &&
        bound->second.carrier_id == carrier.frame_id) {
      return outcome;  // Its answer to another of the frame's challenges.
    }
    outcome.refusal =
        Refuse(RequestProblemKind::kRefusedProof, carrier.frame_id,
               "the token is bound to another frame");
    return outcome;
  }
  auto hello = hellos_.find(token);
  // A missing hello is no obstacle, as it may have expired or never fitted in the table. One that
  // is present must have come through the same carrier.
  if (hello != hellos_.end() &&
      (hello->second.browser_id != carrier.browser_id ||
       hello->second.carrier_id != carrier.frame_id)) {
    outcome.refusal =
        Refuse(RequestProblemKind::kRefusedProof, carrier.frame_id,
               "the token was announced through another frame");
    return outcome;
  }
  // An empty |frame_live| counts as a frame that is gone. This refusal names the challenged frame,
  // where the others name the carrier.
  if (!frame_live || !frame_live(key.second)) {
    outcome.refusal = Refuse(RequestProblemKind::kRefusedProof, key.second,
                             "the challenged frame is gone");
    return outcome;
  }
  if (hello != hellos_.end())
    EraseHello(hello);
  // A new script in the frame: the one before it is gone.
  EndBindingOf(key, &outcome.ended_tokens);
  // The two maps mirror each other: one token for each bound frame and one frame for each token.
  // The frame's old binding has to end first, as overwriting frame_tokens_ alone would leave the
  // old token in bindings_, where Authenticate would still accept it.
  bindings_[token] = {key, carrier.frame_id};
  frame_tokens_[key] = token;
  outcome.bound = key;
  return outcome;
}

// Checks the carrier as well as the token, so a known token is refused when it arrives through a
// frame other than the one its proof came through. Being const, it does not mark the carrier as
// Carried does.
SenderProof::Authenticated SenderProof::Authenticate(
    const Carrier& carrier,
    const std::string& token) const {
  Authenticated result;
  auto found = bindings_.find(token);
  if (found == bindings_.end()) {
    result.refusal = Refuse(RequestProblemKind::kUnknownToken, carrier.frame_id,
                            "no page script is bound with this token");
    return result;
  }
  const Binding& binding = found->second;
  if (binding.frame.first != carrier.browser_id) {
    result.refusal = Refuse(RequestProblemKind::kWrongBrowser, carrier.frame_id,
                            "the token is bound in another browser");
    return result;
  }
  if (binding.carrier_id != carrier.frame_id) {
    result.refusal = Refuse(RequestProblemKind::kWrongCarrier, carrier.frame_id,
                            "the token was bound through another frame");
    return result;
  }
  result.frame = binding.frame;
  return result;
}

SenderProof::EndOutcome SenderProof::OnLoadStart(const FrameKey& frame,
                                                 bool frame_valid) {
  EndOutcome outcome;
  EndBindingOf(frame, &outcome.ended_tokens);
  DropNonces(frame);
  // The new document may be in another process, and is due a challenge.
  own_carriers_.erase(frame);
  challenged_at_.erase(frame);
  DropExpiredHellos();
  // Hellos through the frame from before its previous document came from
  // documents that are gone: no proof can come for them now. Those of the
  // previous document stay, as the new one's hello may have come first.
  const int document = ++documents_[frame];
  // Example: when the count goes from 2 to 3, hellos recorded at count 0 or 1 are dropped and
  // those at 2 stay. They go at the next load unless they expire or are proven sooner.
  DropHellosThrough(frame, document - 1);
  // The new document's hello may have come first: challenge it again.
  auto hellos = hello_counts_.find(frame.first);
  // Any pending hello in the browser is enough, since a hello carried by the main frame does not
  // say which frame it is from. The rechallenge interval does not apply here, as the frame's last
  // challenge time was erased above.
  if (hellos != hello_counts_.end() && hellos->second > 0 && frame_valid)
    outcome.challenges.push_back(MakeChallenge(frame));
  return outcome;
}

SenderProof::EndOutcome SenderProof::OnFrameDetached(const FrameKey& frame) {
  EndOutcome outcome;
  EndBindingOf(frame, &outcome.ended_tokens);
  DropNonces(frame);
  documents_.erase(frame);
  own_carriers_.erase(frame);
  challenged_at_.erase(frame);
  // What came through the frame can come through it no more.
  EndTokensWhere(
      [&frame](const Binding& binding) {
        return binding.frame.first == frame.first &&
               binding.carrier_id == frame.second;
      },
      &outcome.ended_tokens);
  // The largest int lies above any document count reached in practice, so this drops the carrier's
  // hellos whatever document they came from.
  DropHellosThrough(frame, std::numeric_limits<int>::max());
  return outcome;
}

SenderProof::EndOutcome SenderProof::OnBeforeClose(int browser_id) {
  EndOutcome outcome;
  EndTokensWhere(
      [browser_id](const Binding& binding) {
        return binding.frame.first == browser_id;
      },
      &outcome.ended_tokens);
  for (auto it = nonces_.begin(); it != nonces_.end();) {
    if (it->second.first == browser_id) {
      // Removes the frame's whole list at its first nonce; for its further nonces this finds
      // nothing and does nothing.
      frame_nonces_.erase(it->second);
      it = nonces_.erase(it);
    } else {
      ++it;
    }
  }
  EraseBrowser(browser_id, &documents_);
  for (auto it = hellos_.begin(); it != hellos_.end();) {
    // The iterator moves on before EraseHello removes the entry it pointed to. EraseHello also
    // lowers the counters, so this loop comes before they are erased.
    if (it->second.browser_id == browser_id)
      EraseHello(it++);
    else
      ++it;
  }
  // Hello checks read the counts with [], which may leave a zero behind.
  hello_counts_.erase(browser_id);
  EraseBrowser(browser_id, &carrier_hello_counts_);
  EraseBrowser(browser_id, &challenged_at_);
  for (auto it = own_carriers_.begin(); it != own_carriers_.end();) {
    if (it->first == browser_id)
      it = own_carriers_.erase(it);
    else
      ++it;
  }
  return outcome;
}

SenderProof::EndOutcome SenderProof::OnMainProcessGone(int browser_id,
                                                       int64 main_frame_id) {
  EndOutcome outcome;
  const FrameKey main(browser_id, main_frame_id);
  // Every script bound through the main frame ran in its process.
  std::vector<FrameKey> frames = {main};
  EndTokensWhere(
      [&](const Binding& binding) {
        const bool through_main = binding.frame.first == browser_id &&
                                  binding.carrier_id == main_frame_id;
        // The match also gathers the frames, because their bindings are gone by the time the loop
        // below needs them. The main frame may be listed twice if it was bound itself, which is
        // harmless: the second pass finds nothing to drop.
        if (through_main)
          frames.push_back(binding.frame);
        return through_main;
      },
      &outcome.ended_tokens);
  for (const FrameKey& frame : frames) {
    DropNonces(frame);
    challenged_at_.erase(frame);
  }
  DropHellosThrough(main, std::numeric_limits<int>::max());
  return outcome;
}

// The pointer leads into bindings_ and holds only until that binding ends, so copy the key before
// any call that may end it.
const FrameKey* SenderProof::BoundFrame(const std::string& token) const {
  auto found = bindings_.find(token);
  return found == bindings_.end() ? nullptr : &found->second.frame;
}

const FrameKey* SenderProof::ChallengedFrame(const std::string& nonce) const {
  auto found = nonces_.find(nonce);
  return found == nonces_.end() ? nullptr : &found->second;
}

bool SenderProof::IsBound(const FrameKey& frame) const {
  return frame_tokens_.count(frame) != 0;
}

void SenderProof::EndBindingOf(const FrameKey& frame,
                               std::vector<std::string>* ended) {
  auto found = frame_tokens_.find(frame);
  if (found != frame_tokens_.end()) {
    // A copy, not a reference: EndToken erases the frame_tokens_ entry that holds this string and
    // still uses the token afterwards.
    const std::string token = found->second;
    EndToken(token, ended);
  }
}

void SenderProof::EndToken(const std::string& token,
                           std::vector<std::string>* ended) {
  auto found = bindings_.find(token);
  if (found == bindings_.end())
    return;
  // Goes before the erase below, which destroys the binding that the frame is read from.
  frame_tokens_.erase(found->second.frame);
  bindings_.erase(found);
  ended->push_back(token);
}

void SenderProof::DropNonces(const FrameKey& frame) {
  auto found = frame_nonces_.find(frame);
  if (found == frame_nonces_.end())
    return;
  for (const std::string& nonce : found->second)
    nonces_.erase(nonce);
  frame_nonces_.erase(found);
}

void SenderProof::EndTokensWhere(
    const std::function<bool(const Binding&)>& match,
    std::vector<std::string>* ended) {
  // Tokens are gathered first and ended afterwards, since EndToken erases from bindings_ and would
  // invalidate the iterator of the loop over it.
  std::vector<std::string> tokens;
  for (const auto& entry : bindings_) {
    if (match(entry.second))
      tokens.push_back(entry.first);
  }
  for (const std::string& token : tokens)
    EndToken(token, ended);
}

void SenderProof::DropHellosThrough(const FrameKey& carrier,
                                    int before_document) {
  for (auto it = hellos_.begin(); it != hellos_.end();) {
    if (it->second.browser_id == carrier.first &&
        it->second.carrier_id == carrier.second &&
        it->second.carrier_document < before_document) {
      EraseHello(it++);
    } else {
      ++it;
    }
  }
}

void SenderProof::DropExpiredHellos() {
  const int64 now = now_ms_();
  for (auto it = hellos_.begin(); it != hellos_.end();) {
    // A hello is dropped at the very millisecond it expires: one taken at 0 with a lifetime of
    // 10000 is gone at 10000.
    if (it->second.expires_ms <= now)
      EraseHello(it++);
    else
      ++it;
  }
}

// The one place that removes a pending hello, so both counters stay equal to the records they
// count. A counter that reaches zero is removed, which keeps the maps from growing with browsers
// and frames that have nothing pending.
void SenderProof::EraseHello(
    std::map<std::string, HelloRecord>::iterator hello) {
  const FrameKey carrier(hello->second.browser_id, hello->second.carrier_id);
  if (--hello_counts_[carrier.first] <= 0)
    hello_counts_.erase(carrier.first);
  if (--carrier_hello_counts_[carrier] <= 0)
    carrier_hello_counts_.erase(carrier);
  hellos_.erase(hello);
}

}  // namespace hostkit
