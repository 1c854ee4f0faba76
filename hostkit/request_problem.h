// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What the request router reports: the kinds of problem its parts find, so
// that each part can say what it refused without reaching back to the
// router.
#ifndef HOSTKIT_REQUEST_PROBLEM_H_
#define HOSTKIT_REQUEST_PROBLEM_H_

#include <string>

#include "include/cef_base.h"

namespace hostkit {

enum class RequestProblemKind {
  kMalformed,         // A reserved event whose arguments are not the layer's.
  kUnknownToken,      // No page script is bound with that token.
  kWrongBrowser,      // The token is bound in another browser.
  kWrongCarrier,      // It came through a frame other than its binding's.
  kRefusedProof,      // A proof whose nonce, token or carrier does not fit.
  kTooManyHellos,     // A browser's pending hellos are at their bound.
  kTooMany,           // A request past a pending bound, refused.
  kDuplicateId,       // A request id the frame has pending already.
  kNoHandler,         // A request with no handler, answered "no-handler".
  kUnknownEvent,      // An event with no handler, dropped.
  kLateAnswer,        // An answer after its request ended, dropped.
  kDeliveryFailed,    // A script for a frame could not be made or run.
  kHeldEventDropped,  // A held event dropped: bound reached or document gone.
  kHandlerFailed      // A handler threw; caught, its request unanswered.
};

struct RequestProblem {
  RequestProblemKind kind;
  int browser_id = 0;
  // The frame the message came through, or the frame something was for.
  int64 frame_id = 0;
  CefString name;  // The request's or event's name, when known.
  std::string detail;
};

// Text of |kind| for logs: "unknown token" and so on.
const char* RequestProblemName(RequestProblemKind kind);

}  // namespace hostkit

#endif  // HOSTKIT_REQUEST_PROBLEM_H_
