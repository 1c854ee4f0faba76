// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The threat model of docs/host-kit.md, line by line, against the proof
// alone: frames are ids, and a challenge is delivered by calling Issued.

#include "hostkit/sender_proof.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "message/requests.h"

namespace {

using hostkit::Carrier;
using hostkit::Challenge;
using hostkit::FrameKey;
using hostkit::Refusal;
using hostkit::RequestProblemKind;
using hostkit::SenderProof;

// Browser 1: its main frame, a same-site sub-frame whose messages come
// through the main frame, a cross-site one that carries its own. Browser 2:
// a main frame.
constexpr int64 kMain = 1;
constexpr int64 kSameSite = 2;
constexpr int64 kCrossSite = 3;
constexpr int64 kOtherMain = 10;
const Carrier kViaMain{1, kMain, true};
const Carrier kViaCrossSite{1, kCrossSite, false};
const Carrier kViaOtherMain{2, kOtherMain, true};

std::string Hex(int n) {
  char text[40];
  std::snprintf(text, sizeof(text), "%032x", n);
  return text;
}

class Proof {
 public:
  Proof()
      : proof_(
            hostkit::DefaultProofBounds(),
            [this] { return Hex(0x10000 + ++nonces_); },
            [this] { return now_ms; }) {}

  std::vector<int64> FramesOf(const Carrier& carrier) const {
    if (carrier.browser_id == 2)
      return {kOtherMain};
    return {kMain, kSameSite, kCrossSite};
  }

  // Announces |token| through |carrier|, delivers every challenge; returns
  // the refusal, if any.
  // Each try comes a challenge interval after the one before.
  std::optional<Refusal> Hello(const Carrier& carrier,
                               const std::string& token) {
    now_ms += requests::kRechallengeIntervalMs;
    SenderProof::HelloOutcome outcome =
        proof_.Hello(carrier, token, FramesOf(carrier));
    for (const Challenge& challenge : outcome.challenges) {
      proof_.Issued(challenge);
      last_[challenge.frame] = challenge.nonce;
    }
    return outcome.refusal;
  }
  // The newest nonce delivered into |frame| of |browser_id|.
  std::string NonceOf(int64 frame, int browser_id = 1) {
    return last_[FrameKey(browser_id, frame)];
  }
  SenderProof::ProofOutcome Answer(const Carrier& carrier,
                                   const std::string& token,
                                   const std::string& nonce,
                                   bool frame_live = true) {
    return proof_.Proof(carrier, token, nonce,
                        [frame_live](int64) { return frame_live; });
  }
  // Binds |token| to |frame| as an honest page script would.
  void Bind(const Carrier& carrier, const std::string& token, int64 frame) {
    ASSERT_FALSE(Hello(carrier, token));
    SenderProof::ProofOutcome outcome =
        Answer(carrier, token, NonceOf(frame, carrier.browser_id));
    ASSERT_FALSE(outcome.refusal) << outcome.refusal->detail;
    ASSERT_TRUE(outcome.bound);
    ASSERT_EQ(*outcome.bound, FrameKey(carrier.browser_id, frame));
  }

  // Delivers |challenges|, as Hello does.
  void Deliver(const std::vector<Challenge>& challenges) {
    for (const Challenge& challenge : challenges) {
      proof_.Issued(challenge);
      last_[challenge.frame] = challenge.nonce;
    }
  }

  int64 now_ms = 0;
  SenderProof& operator*() { return proof_; }
  SenderProof* operator->() { return &proof_; }

 private:
  int nonces_ = 0;
  SenderProof proof_;
  std::map<FrameKey, std::string> last_;
};

TEST(SenderProofTest, AHostileFrameCannotActAsAnother) {
  const std::string victim = Hex(1);
  const std::string hostile = Hex(2);
  struct Case {
    const char* label;
    // Makes the try; returns what it was refused.
    std::function<std::optional<Refusal>(Proof& proof)> attempt;
    // Unset: the try is allowed.
    std::optional<RequestProblemKind> refused;
    bool victim_stays_bound = true;
  };
  const std::vector<Case> cases = {
      {"guessed token",
       [&](Proof& proof) {
         return proof->Authenticate(kViaMain, Hex(99)).refusal;
       },
       RequestProblemKind::kUnknownToken},
      {"guessed nonce",
       [&](Proof& proof) {
         proof.Hello(kViaMain, hostile);
         return proof.Answer(kViaMain, hostile, Hex(0)).refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"the victim's nonce replayed after it was used",
       [&](Proof& proof) {
         const std::string used = proof.NonceOf(kSameSite);
         proof.Hello(kViaMain, hostile);
         return proof.Answer(kViaMain, hostile, used).refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"another frame's nonce through its own carrier",
       [&](Proof& proof) {
         proof.Hello(kViaCrossSite, hostile);
         proof.Hello(kViaMain, Hex(4));
         return proof.Answer(kViaCrossSite, hostile, proof.NonceOf(kSameSite))
             .refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"a proof for a token never announced",
       [&](Proof& proof) {
         proof.Hello(kViaMain, Hex(5));
         return proof.Answer(kViaMain, hostile, proof.NonceOf(kSameSite))
             .refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"a proof with a token announced through another frame",
       [&](Proof& proof) {
         proof.Hello(kViaMain, hostile);
         proof.Hello(kViaCrossSite, Hex(6));
         return proof.Answer(kViaCrossSite, hostile, proof.NonceOf(kCrossSite))
             .refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"a nonce of another browser",
       [&](Proof& proof) {
         proof.Hello(kViaMain, hostile);
         proof.Hello(kViaOtherMain, Hex(7));
         return proof.Answer(kViaMain, hostile, proof.NonceOf(kOtherMain, 2))
             .refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"a proof for a frame that is gone",
       [&](Proof& proof) {
         proof.Hello(kViaCrossSite, hostile);
         return proof
             .Answer(kViaCrossSite, hostile, proof.NonceOf(kCrossSite),
                     /*frame_live=*/false)
             .refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"the victim's token through another carrier",
       [&](Proof& proof) {
         return proof->Authenticate(kViaCrossSite, victim).refusal;
       },
       RequestProblemKind::kWrongCarrier},
      {"the victim's token from another browser",
       [&](Proof& proof) {
         return proof->Authenticate(kViaOtherMain, victim).refusal;
       },
       RequestProblemKind::kWrongBrowser},
      {"the victim's token announced again elsewhere",
       [&](Proof& proof) {
         // Bound already: no challenge goes out, so nothing can be proven.
         SenderProof::HelloOutcome outcome =
             proof->Hello(kViaCrossSite, victim, {});
         EXPECT_TRUE(outcome.challenges.empty());
         return outcome.refusal;
       },
       std::nullopt},
      {"bind itself and ask",
       [&](Proof& proof) {
         proof.Bind(kViaCrossSite, hostile, kCrossSite);
         hostkit::SenderProof::Authenticated own =
             proof->Authenticate(kViaCrossSite, hostile);
         EXPECT_EQ(own.frame, FrameKey(1, kCrossSite));
         return own.refusal;
       },
       std::nullopt},
      {"use a token after its document went away",
       [&](Proof& proof) {
         proof->OnLoadStart(FrameKey(1, kSameSite), true);
         return proof->Authenticate(kViaMain, victim).refusal;
       },
       RequestProblemKind::kUnknownToken, /*victim_stays_bound=*/false},
      {"use a token after its carrier went away",
       [&](Proof& proof) {
         proof->OnFrameDetached(FrameKey(1, kMain));
         return proof->Authenticate(kViaMain, victim).refusal;
       },
       RequestProblemKind::kUnknownToken, /*victim_stays_bound=*/false},
      {"a cross-site frame's nonce proven through the main frame",
       [&](Proof& proof) {
         // Its own hello went through itself: it is in a process of its
         // own, and its nonce handed to the main frame's process is refused.
         proof.Hello(kViaCrossSite, Hex(8));
         proof.Hello(kViaMain, hostile);
         return proof.Answer(kViaMain, hostile, proof.NonceOf(kCrossSite))
             .refusal;
       },
       RequestProblemKind::kRefusedProof},
      {"repeat one token's hellos",
       [&](Proof& proof) {
         for (int i = 0; i < requests::kMaxHellosPerToken; ++i)
           EXPECT_FALSE(proof.Hello(kViaCrossSite, hostile));
         return proof.Hello(kViaCrossSite, hostile);
       },
       RequestProblemKind::kTooManyHellos},
      {"flood hellos",
       [&](Proof& proof) {
         for (int i = 0; i < requests::kMaxPendingHellosPerCarrier; ++i)
           EXPECT_FALSE(proof.Hello(kViaCrossSite, Hex(100 + i)));
         return proof.Hello(kViaCrossSite, hostile);
       },
       RequestProblemKind::kTooManyHellos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Proof proof;
    proof.Bind(kViaMain, victim, kSameSite);

    const std::optional<Refusal> refusal = c.attempt(proof);

    if (c.refused) {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(refusal->kind, *c.refused) << refusal->detail;
      EXPECT_FALSE(refusal->detail.empty());
    } else {
      EXPECT_FALSE(refusal) << refusal->detail;
    }
    EXPECT_EQ(proof->BoundFrame(hostile) != nullptr,
              std::string(c.label) == "bind itself and ask");
    const SenderProof::Authenticated still =
        proof->Authenticate(kViaMain, victim);
    EXPECT_EQ(!still.refusal, c.victim_stays_bound);
    if (c.victim_stays_bound)
      EXPECT_EQ(still.frame, FrameKey(1, kSameSite));
  }
}

// A bound frame floods hellos it never proves through each carrier: every
// bound reached is reported, and an honest frame that has sent none still
// binds, on its first hello or within one retry, without any hello expiring.
TEST(SenderProofTest, AnHonestFrameBindsWithinABoundedTime) {
  struct Case {
    const char* label;
    Carrier flood;
    Carrier honest;
    int64 frame;
  };
  const std::vector<Case> cases = {
      {"a same-process sibling through the main frame", kViaMain, kViaMain,
       kSameSite},
      {"a cross-site frame through itself", kViaCrossSite, kViaMain, kSameSite},
      {"the main frame, for a cross-site frame", kViaMain, kViaCrossSite,
       kCrossSite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Proof proof;
    proof.Bind(c.flood, Hex(1), c.flood.frame_id);
    int refused = 0;
    for (int i = 0; i < 70; ++i) {
      const std::optional<Refusal> refusal = proof.Hello(c.flood, Hex(100 + i));
      refused += refusal && refusal->kind == RequestProblemKind::kTooManyHellos;
    }
    EXPECT_GT(refused, 0);
    // Its hello and the retry after it, each perhaps reported as over a
    // bound, and challenged all the same.
    proof.Hello(c.honest, Hex(2));
    proof.Hello(c.honest, Hex(2));
    const SenderProof::ProofOutcome outcome =
        proof.Answer(c.honest, Hex(2), proof.NonceOf(c.frame));
    EXPECT_FALSE(outcome.refusal) << outcome.refusal->detail;
    ASSERT_TRUE(outcome.bound);
    EXPECT_EQ(*outcome.bound, FrameKey(1, c.frame));
  }
}

// Unproven hellos expire by time, not only with their carrier's documents: a
// sub-frame that went through many documents, or one that stopped, leaves
// nothing behind once kHelloLifetimeMs has passed.
TEST(SenderProofTest, HellosExpireByTime) {
  Proof proof;
  for (int i = 0; i < requests::kMaxPendingHellosPerCarrier; ++i)
    EXPECT_FALSE(proof.Hello(kViaCrossSite, Hex(100 + i)));
  ASSERT_TRUE(proof.Hello(kViaCrossSite, Hex(1)));
  proof.now_ms += requests::kHelloLifetimeMs;
  for (int i = 0; i < requests::kMaxPendingHellosPerCarrier; ++i)
    EXPECT_FALSE(proof.Hello(kViaCrossSite, Hex(200 + i)));
}

// However many hellos come, each unbound frame gets at most one challenge
// per interval, and a bound frame none.
TEST(SenderProofTest, ChallengesAreBoundedByTimeNotByHellos) {
  Proof proof;
  proof.Bind(kViaMain, Hex(1), kMain);
  proof.now_ms += requests::kRechallengeIntervalMs;
  size_t challenges = 0;
  size_t into_bound = 0;
  for (int i = 0; i < 500; ++i) {
    SenderProof::HelloOutcome outcome =
        proof->Hello(kViaMain, Hex(100 + i % 3), proof.FramesOf(kViaMain));
    for (const Challenge& challenge : outcome.challenges) {
      proof->Issued(challenge);
      into_bound += challenge.frame == FrameKey(1, kMain);
    }
    challenges += outcome.challenges.size();
  }
  // Two unbound frames, each challenged once in the instant.
  EXPECT_EQ(challenges, 2u);
  EXPECT_EQ(into_bound, 0u);
  proof.now_ms += requests::kRechallengeIntervalMs;
  EXPECT_EQ(proof->Hello(kViaMain, Hex(7), proof.FramesOf(kViaMain))
                .challenges.size(),
            2u);
}

TEST(SenderProofTest, EachNonceIsGoodForOneTryAndOnlyTheNewestFew) {
  Proof proof;
  const std::string token = Hex(1);
  // Each hello challenges the frame anew; past the bound the oldest nonces
  // are dropped.
  std::vector<std::string> nonces;
  for (int i = 0; i <= requests::kMaxNoncesPerFrame; ++i) {
    proof.Hello(kViaCrossSite, token);
    nonces.push_back(proof.NonceOf(kCrossSite));
  }
  EXPECT_TRUE(proof.Answer(kViaCrossSite, token, nonces.front()).refusal);
  // A refused try used its nonce up as well.
  EXPECT_TRUE(proof.Answer(kViaCrossSite, token, nonces.front()).refusal);
  const SenderProof::ProofOutcome bound =
      proof.Answer(kViaCrossSite, token, nonces.back());
  ASSERT_TRUE(bound.bound);
  // Its answer to another live challenge of the frame: bound already.
  const SenderProof::ProofOutcome again =
      proof.Answer(kViaCrossSite, token, nonces[nonces.size() - 2]);
  EXPECT_FALSE(again.refusal);
  EXPECT_FALSE(again.bound);
  EXPECT_FALSE(proof.Answer(kViaCrossSite, token, nonces.back()).bound);
}

TEST(SenderProofTest, WhatEndsABindingNamesTheTokensThatEnded) {
  Proof proof;
  proof.Bind(kViaMain, Hex(1), kSameSite);
  proof.Bind(kViaCrossSite, Hex(2), kCrossSite);
  proof.Bind(kViaOtherMain, Hex(3), kOtherMain);
  // A new document's hello that came before its OnLoadStart: the old
  // binding ends there, and the frame is challenged again.
  ASSERT_FALSE(proof.Hello(kViaMain, Hex(4)));
  SenderProof::EndOutcome loaded =
      proof->OnLoadStart(FrameKey(1, kSameSite), true);
  EXPECT_EQ(loaded.ended_tokens, std::vector<std::string>{Hex(1)});
  proof.Deliver(loaded.challenges);
  ASSERT_TRUE(proof.Answer(kViaMain, Hex(4), proof.NonceOf(kSameSite)).bound);

  // A detached carrier ends what came through it, the sub-frame bound
  // through the main frame among them.
  EXPECT_EQ(proof->OnFrameDetached(FrameKey(1, kMain)).ended_tokens,
            std::vector<std::string>{Hex(4)});
  EXPECT_EQ(proof->OnBeforeClose(1).ended_tokens,
            std::vector<std::string>{Hex(2)});
  EXPECT_NE(proof->BoundFrame(Hex(3)), nullptr);
  // A pending hello makes a new document's frame be challenged again.
  ASSERT_FALSE(proof.Hello(kViaOtherMain, Hex(5)));
  EXPECT_EQ(proof->OnLoadStart(FrameKey(2, kOtherMain), true).challenges.size(),
            1u);
  EXPECT_EQ(proof->BoundFrame(Hex(3)), nullptr);
}

}  // namespace
