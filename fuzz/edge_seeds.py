#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Writes fuzz/edge_seeds/value_conversion/: inputs of fuzz_value_conversion
that put an event on each side of every bound of the conversion (nesting
depth, elements, bytes, an element's slot, the name's bytes), also where two
arguments share a bound. The release build replays them through the
harness (fuzz_value_conversion_replay, a ctest), so that a bound moved on
one side only (in message/bounds.h or in the model's copy) fails at once,
not only when a fuzz run's mutations happen to reach the edge.

The bytes follow DecodeValueProgram (fuzz/value_program.cc); when it
changes, run this again. tests/fuzz/bound_edges.sh shows that
the seeds still reach the edges: it moves each bound on the product's side
and expects a finding.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "edge_seeds", "value_conversion")

# The choices' indices in value_program.cc.
VALUE_UNDEFINED, VALUE_STRING, VALUE_CHAIN, VALUE_ARRAY = 0, 6, 8, 9
MAX_ARRAY_DEPTH = 100            # model_bounds::kMaxArrayDepth
MAX_UNITS = 32                   # kMaxUnits: a string this long may be long
SPARSE_TAIL = 200                # kMaxSparseTail: long lengths follow it
CALL_CLIENT = 0
# kLongLengths[3]: one past the element bound.
PAST_ELEMENTS = SPARSE_TAIL + 3
# Indices into kBoundLengths and kLongStringBytes (ABOVE: kLongStringBytes
# only).
HALF, HALF_ABOVE, AT, ABOVE = 1, 2, 4, 5


def rare(index):
    """A choice of kRareChoices, two bytes."""
    return [index >> 8, index & 0xFF]
SLOT_FITS, SLOT_PAST = 6, 7


def undefined():
    return {"head": [VALUE_UNDEFINED]}


def long_string(size):
    """'x' repeated: kLongStringBytes[size]."""
    return {"head": [VALUE_STRING, MAX_UNITS] + rare(size)}


def chain(depth, node):
    """|depth| arrays, each in the next, the innermost holding |node|."""
    return {"head": [VALUE_CHAIN, depth - 1, node]}


def array(holes=0, long_length=None):
    """An array of |holes| holes; if given, kBoundLengths[long_length] as its
    length, or one past the element bound for ABOVE."""
    elements = [holes, 1 if long_length is None else 0] + [0] * holes
    if long_length == ABOVE:
        elements.append(PAST_ELEMENTS)  # One byte: the choice is below 256.
    elif long_length is not None:
        elements += [SPARSE_TAIL - 1] + rare(long_length)
    return {"head": [VALUE_ARRAY], "elements": elements}


def program(values, name, arguments):
    """client.TriggerEvent(values[name], ...values[arguments])."""
    data = [len(values) - 1]
    for value in values:
        data += value["head"]
    for value in values:
        data += value.get("elements", [])
    data += [CALL_CLIENT, 1, name, len(arguments)] + arguments
    return bytes(data)


def seeds():
    # The name is undefined, so it takes no bytes, unless it is the point.
    for depth, side in ((MAX_ARRAY_DEPTH, "bound"),
                        (MAX_ARRAY_DEPTH + 1, "bound+1")):
        yield f"depth-{side}", program([undefined(), chain(depth, 0)], 0, [1])
    for index, side in ((AT, "bound"), (ABOVE, "bound+1")):
        yield f"elements-{side}", program(
            [undefined(), array(long_length=index)], 0, [1])
        yield f"bytes-{side}", program(
            [undefined(), long_string(index)], 0, [1])
        # The name takes its bytes first: the same string after it is null.
        yield f"name-bytes-{side}", program([long_string(index)], 0, [0])
    # Two arguments share the bound: two halves fill it.
    for index, side in ((HALF, "half"), (HALF_ABOVE, "half+1")):
        yield f"elements-{side}-twice", program(
            [undefined(), array(long_length=index)], 0, [1, 1])
        yield f"bytes-{side}-twice", program(
            [undefined(), long_string(index)], 0, [1, 1])
    # The bound less a slot, then one element: fits with the slot as it is.
    for size, side in ((SLOT_FITS, "fits"), (SLOT_PAST, "past")):
        yield f"slot-{side}", program(
            [undefined(), long_string(size), array(holes=1)], 0, [1, 2])


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        os.remove(os.path.join(OUT, old))
    count = 0
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        count += 1
    print(f"{count} seeds in {os.path.relpath(OUT)}")


if __name__ == "__main__":
    sys.exit(main())
