// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/request_problem.h"

namespace hostkit {

const char* RequestProblemName(RequestProblemKind kind) {
  switch (kind) {
    case RequestProblemKind::kMalformed:
      return "malformed";
    case RequestProblemKind::kUnknownToken:
      return "unknown token";
    case RequestProblemKind::kWrongBrowser:
      return "token of another browser";
    case RequestProblemKind::kWrongCarrier:
      return "token through another frame";
    case RequestProblemKind::kRefusedProof:
      return "proof refused";
    case RequestProblemKind::kTooManyHellos:
      return "too many hellos";
    case RequestProblemKind::kTooMany:
      return "too many requests";
    case RequestProblemKind::kDuplicateId:
      return "duplicate request id";
    case RequestProblemKind::kNoHandler:
      return "no handler";
    case RequestProblemKind::kUnknownEvent:
      return "unknown event";
    case RequestProblemKind::kLateAnswer:
      return "late answer";
    case RequestProblemKind::kDeliveryFailed:
      return "delivery failed";
    case RequestProblemKind::kHeldEventDropped:
      return "held event dropped";
    case RequestProblemKind::kHandlerFailed:
      return "handler failed";
  }
  return "request problem";
}

}  // namespace hostkit
