// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Declarations for pages that use the host bridge: the globals `uCef` and
// `client`, present in every frame before the page's own scripts run.
// Include this file in a page's TypeScript build (for example with a
// triple-slash reference or the "files" list of tsconfig.json); it declares
// globals only and is not a module.

/** A JSON value, as the host's event arguments arrive in the page. */
type UCefJsonValue = null|boolean|number|string|UCefJsonValue[]|
    {[member: string]: UCefJsonValue};

/**
 * A value that reaches the host intact from uCef.triggerEvent: booleans,
 * numbers (they arrive as doubles), null, strings and arrays of these (up to
 * 100 levels deep). Anything else (undefined, objects, functions, dates)
 * arrives as null, so the declarations refuse it.
 */
type UCefHostValue = null|boolean|number|string|readonly UCefHostValue[];

/**
 * The parsed form of the JSON call text that the host hands to
 * uCef.callFunction. Members other than these two are ignored.
 */
interface UCefCall {
  /** The event name: the name the page's callbacks were registered under. */
  method: string;
  /**
   * The event arguments; each callback receives the elements as separate
   * arguments. Absent or null: the callbacks are called with no arguments.
   */
  args?: UCefJsonValue[]|null;
}

/**
 * A callback for host events, called with no receiver; its return value is
 * discarded. Parameters may be typed as the JSON values the page expects, and
 * may be optional: the host may send fewer arguments.
 */
type UCefEventCallback<Args extends UCefEventArgs = UCefJsonValue[]> =
    (...args: Args) => void;

/** What a callback's parameters may be: JSON values, or absent. */
type UCefEventArgs = Array<UCefJsonValue|undefined>;

interface UCef {
  /**
   * Delivers one event to the page: parses `jsonInfo`, the JSON text of a
   * UCefCall, and calls every callback registered under its "method", in
   * registration order, with the elements of its "args". Does nothing when no
   * callback is registered under that name. This is how the host reaches the
   * page; a page may also call it to deliver an event to itself.
   *
   * Throws SyntaxError when `jsonInfo` is not JSON, and TypeError when it is
   * `null` or when "args" is truthy but not iterable (a number, true, an
   * object): no callback runs then. What a callback throws ends the delivery
   * (the later callbacks do not run) and propagates to the caller.
   */
  callFunction(jsonInfo: string): void;

  /**
   * Registers `eventCallback` for the host event `eventName`. A number names
   * the same event as its string (5 and "5"). Every registration counts: a
   * function registered twice runs twice per event. There is no way to
   * unregister. A callback registered while the event is being delivered runs
   * from the next delivery on.
   */
  addEvent<Args extends UCefEventArgs>(
      eventName: string|number, eventCallback: UCefEventCallback<Args>): void;

  /**
   * Sends the event `eventName` to the host with the elements of `args` as
   * its arguments, through client.TriggerEvent. Returns before any answer;
   * nothing comes back to the page. Throws TypeError when `args` is missing
   * or not iterable, and ReferenceError when the frame has no `client`;
   * nothing is sent then.
   */
  triggerEvent(eventName: string, args: Iterable<UCefHostValue>): void;
}

interface UCefClient {
  /**
   * Sends the process message "TriggerClientEvent" to the host with the event
   * name and the arguments. The name must be a string: any other value
   * reaches the host as an empty name. Returns undefined and reports nothing
   * to the page.
   */
  TriggerEvent(eventName: string, ...args: UCefHostValue[]): void;
}

/** The page event API, shared by every script of the frame. */
declare var uCef: UCef;

/**
 * The native side of the bridge, one per script context. uCef.triggerEvent
 * looks it up by name at each call: a page's own top-level `client` would
 * receive the page's events instead of the host.
 */
declare var client: UCefClient;

// Taken by the bridge's own script as global `let` bindings: a page script
// that declares either name at top level fails to load.
declare let cefExtension: object;
declare let cefEvents: unknown;
