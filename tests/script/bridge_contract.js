// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

'use strict';
// The bridge's contract as message/ states it, for the script tests: the
// page-global object's names (client_object.h) and the bounds of one event
// (bounds.h), and the request layer's names, codes and bounds (requests.h),
// from the JSON that tools/bridge-contract.sh has the compiler write from
// those headers.

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const kRoot = path.resolve(__dirname, '..', '..');

// The contract: {namespace: {constant: value}}, brought up to date first.
function readContract() {
  const file = execFileSync(
      'bash', [path.join(kRoot, 'tools', 'bridge-contract.sh')],
      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit']});
  return JSON.parse(fs.readFileSync(file.trim(), 'utf8'));
}

// A constant that the contract lacks is an error, not undefined.
function constant(contract, namespace, name) {
  const value = (contract[namespace] || {})[name];
  if (value === undefined)
    throw new Error(`bridge_contract.json has no ${namespace}::${name}`);
  return value;
}

// A namespace of the contract whole; one it lacks is an error.
function namespaceOf(contract, namespace) {
  if (!contract[namespace])
    throw new Error(`bridge_contract.json has no ${namespace}`);
  return contract[namespace];
}

const contract = readContract();

module.exports = {
  // The global object and its native functions' names.
  kClientName: constant(contract, 'client_object', 'kGlobalName'),
  kTriggerEventName: constant(contract, 'client_object', 'kTriggerEvent'),
  kClientFunctions: constant(contract, 'client_object', 'kFunctions'),
  kMaxArrayDepth: constant(contract, 'bridge_bounds', 'kMaxArrayDepth'),
  kMaxEventElements: constant(contract, 'bridge_bounds', 'kMaxEventElements'),
  kMaxEventBytes: constant(contract, 'bridge_bounds', 'kMaxEventBytes'),
  kElementSlotBytes: constant(contract, 'bridge_bounds', 'kElementSlotBytes'),
  // The request layer's constants, by their names in requests.h.
  requests: namespaceOf(contract, 'requests'),
};
