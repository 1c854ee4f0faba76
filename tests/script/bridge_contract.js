'use strict';
// The bridge's contract as message/ states it, for the script tests: the
// page-global object's names (client_object.h) and the bounds of one event
// (bounds.h), read from the headers that the product builds against.

const fs = require('node:fs');
const path = require('node:path');

const kMessageDir = path.resolve(__dirname, '..', '..', 'message');

// `inline constexpr <type> kName = <value>;` of one header, in order, with
// string literals as strings and integer expressions (numbers, size_t{N},
// <<, *, /, +, -, names defined above) as numbers.
function readConstants(header) {
  const text = fs.readFileSync(path.join(kMessageDir, header), 'utf8');
  const constants = {};
  const pattern = /inline constexpr [\w: ]+?(k\w+)(?:\[\])? =\s*([^;]+);/g;
  for (const [, name, value] of text.matchAll(pattern)) {
    const literal = value.match(/^"([^"\\]*)"$/);
    if (literal) {
      constants[name] = literal[1];
      continue;
    }
    const expression = value.replace(/\w+\{(\d+)\}/g, '$1')
                           .replace(/\bk\w+\b/g, (k) => {
                             if (!(k in constants))
                               throw new Error(`${header}: ${k} is unknown`);
                             return String(constants[k]);
                           });
    if (!/^[\d\s<>*/+\-()]+$/.test(expression))
      throw new Error(`${header}: cannot read ${name} = ${value}`);
    const number = Function(`return (${expression});`)();
    if (!Number.isSafeInteger(number))
      throw new Error(`${header}: ${name} is not an exact integer here`);
    constants[name] = number;
  }
  return constants;
}

const client = readConstants('client_object.h');
const bounds = readConstants('bounds.h');

module.exports = {
  // The global object and its native function's name.
  kClientName: client.kGlobalName,
  kTriggerEventName: client.kTriggerEvent,
  kMaxArrayDepth: bounds.kMaxArrayDepth,
  kMaxEventElements: bounds.kMaxEventElements,
  kMaxEventBytes: bounds.kMaxEventBytes,
  readConstants,
};
