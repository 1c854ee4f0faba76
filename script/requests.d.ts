// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Declarations for script/requests.js: the global `uCefHost`, requests that
// get answers from the host, events the host receives with the sending
// frame known, and host events with removal. Use with ucef.d.ts; declares
// globals only and is not a module.

/// <reference path="ucef.d.ts" />

/** The kinds of a rejected request, as RequestError.code has them. */
type UCefRequestErrorCode =
    /** The host has no handler for the request's name. */
    'no-handler'|
    /** The host's handler rejected it: see hostCode, message, details. */
    'failed'|
    /** No answer within the request's timeout (30 s by default). */
    'timeout'|
    /** Its AbortSignal was aborted; `cause` holds the signal's reason. */
    'cancelled'|
    /** The page or its frame is going away. */
    'gone'|
    /** Too many requests outstanding, in the page or in the host. */
    'too-many'|
    /** The host's answer could not be carried or read. */
    'bad-answer'|
    /** The host's handler dropped the request without answering. */
    'unanswered'|
    /** The frame has no bridge or no crypto.getRandomValues. */
    'unavailable';

interface UCefRequestError extends Error {
  readonly name: 'RequestError';
  readonly code: UCefRequestErrorCode;
  /** The host's own code, for code "failed" only. */
  readonly hostCode?: string;
  /** What the host attached to its rejection; empty otherwise. */
  readonly details: UCefJsonValue[];
  /** For "cancelled": the AbortSignal's reason. */
  readonly cause?: unknown;
}

interface UCefRequestOptions {
  /**
   * Milliseconds to wait for the answer; 0 waits without end. A finite
   * number, 30000 when left out.
   */
  timeout?: number;
  /** Aborting it rejects the request with "cancelled" and tells the host. */
  signal?: AbortSignal|null;
}

interface UCefHost {
  /**
   * Asks the host's handler for `name` and settles with its answer: the
   * list of values it resolved with, as JSON values. Rejects with a
   * UCefRequestError; with a TypeError for a name that is not a string or
   * starts with "__uCefHost.", for arguments that are not iterable, and for
   * a bad timeout or signal. At most 256 requests are outstanding; past that
   * it rejects at once with "too-many". Requests made before the host has
   * bound the page wait for the binding (within their timeout).
   */
  request(name: string, args?: Iterable<UCefHostValue>,
          options?: UCefRequestOptions|null): Promise<UCefJsonValue[]>;

  /**
   * Sends an event that the host receives with this frame named as its
   * sender. True when it was sent, or kept until the page is bound; false
   * when the frame has no bridge or too many are waiting.
   */
  emit(name: string, ...args: UCefHostValue[]): boolean;

  /**
   * Registers `callback` for the host event `name` (a uCef.addEvent event)
   * and returns a function that removes it. A callback that throws does not
   * keep the others from running; the first error is rethrown after them.
   */
  on<Args extends UCefEventArgs>(
      name: string, callback: UCefEventCallback<Args>): () => void;

  /** As on(), removed before its first call. */
  once<Args extends UCefEventArgs>(
      name: string, callback: UCefEventCallback<Args>): () => void;

  /** The class of the errors request() rejects with. */
  readonly RequestError: new(...args: never[]) => UCefRequestError;
}

/** The request layer; present once script/requests.js has run. */
declare const uCefHost: UCefHost;
