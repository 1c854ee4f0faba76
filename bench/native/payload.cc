// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/payload.h"

#include <cstdio>
#include <utility>

namespace bench {

// Builds the table of event payloads as Datum trees and writes a payload's arguments as JSON text.
// The factories set a kind together with the field that belongs to it, and the helpers below
// compose them into lists that MakeCases gathers under names. Where a case has a script, its Datum
// tree states what the script's arrays convert to, so the two have to change together.
Datum Datum::Null() {
  return Datum();
}

Datum Datum::Bool(bool value) {
  Datum datum;
  datum.kind = Kind::kBool;
  datum.flag = value;
  return datum;
}

Datum Datum::Number(double value) {
  Datum datum;
  datum.kind = Kind::kNumber;
  datum.number = value;
  return datum;
}

Datum Datum::String(std::string value) {
  Datum datum;
  datum.kind = Kind::kString;
  datum.text = std::move(value);
  return datum;
}

Datum Datum::List(std::vector<Datum> items) {
  Datum datum;
  datum.kind = Kind::kList;
  datum.items = std::move(items);
  return datum;
}

namespace {

// Half of them fractional: every script number travels as a double anyway.
Datum Numbers(int count) {
  std::vector<Datum> items;
  items.reserve(count);
  // Gives 0, 0.5, 1, 1.5 and so on; halves are exact in binary, so they can be compared with ==.
  for (int i = 0; i < count; ++i)
    items.push_back(Datum::Number(i * 0.5));
  return Datum::List(std::move(items));
}

// Cycles through the alphabet from the letter at |seed|: Text(4, 25) is "zabc". Seeds 26 apart
// give the same text.
std::string Text(int length, int seed) {
  std::string text(length, 'a');
  for (int i = 0; i < length; ++i)
    text[i] = static_cast<char>('a' + (i + seed) % 26);
  return text;
}

Datum Strings(int count, int length) {
  std::vector<Datum> items;
  items.reserve(count);
  // The index is the seed, so neighbouring strings differ.
  for (int i = 0; i < count; ++i)
    items.push_back(Datum::String(Text(length, i)));
  return Datum::List(std::move(items));
}

// [[[...[leaf]...]]], |depth| arrays in all.
Datum Chain(int depth, double leaf) {
  // Built from the inside out. This innermost array is already the first level, so the loop starts
  // at 1 and a depth of 3 adds two more around it.
  Datum datum = Datum::List({Datum::Number(leaf)});
  for (int level = 1; level < depth; ++level)
    datum = Datum::List({std::move(datum)});
  return datum;
}

// |count| arrays in chains |depth| deep, under one outer array.
Datum Forest(int count, int depth) {
  std::vector<Datum> chains;
  // For 1000 arrays at depth 50 this makes 20 chains. The division drops a remainder, so |count|
  // should be a multiple of |depth|; the outer array is not part of the count.
  for (int i = 0; i < count / depth; ++i)
    chains.push_back(Chain(depth, i));
  return Datum::List(std::move(chains));
}

// What a = [1]; a = [a, a] (|doublings| times) converts to: every path
// through the shared arrays is converted on its own.
Datum SharedExpanded(int doublings) {
  // Each step copies the whole tree twice, so size grows as a power of two: two doublings give
  // [[[1],[1]],[[1],[1]]], which is 7 arrays.
  Datum datum = Datum::List({Datum::Number(1)});
  for (int i = 0; i < doublings; ++i)
    datum = Datum::List({datum, datum});
  return datum;
}

PayloadCase Case(std::string name,
                 std::vector<Datum> arguments,
                 int64_t elements,
                 std::string unit) {
  PayloadCase payload;
  payload.name = std::move(name);
  payload.arguments = std::move(arguments);
  payload.elements = elements;
  payload.unit = std::move(unit);
  return payload;
}

std::vector<PayloadCase> MakeCases() {
  std::vector<PayloadCase> cases;
  // With no arguments the event itself is the one element, which keeps the divisor of the
  // per-element figure above zero.
  cases.push_back(Case("no_args/0", {}, 1, "event"));
  cases.push_back(Case(
      "small_args/10",
      {Datum::Number(1), Datum::Number(2.5), Datum::Bool(true), Datum::Null(),
       Datum::String("a"), Datum::String("bc"), Datum::Number(-3),
       Datum::Bool(false), Datum::String("xyz"), Datum::Number(7)},
      10, "argument"));
  for (int count : {1000, 100000}) {
    cases.push_back(Case("numbers/" + std::to_string(count), {Numbers(count)},
                         count, "number"));
  }
  for (int count : {1000, 100000}) {
    cases.push_back(Case("strings_100/" + std::to_string(count),
                         {Strings(count, 100)}, count, "string"));
  }
  for (int length : {1024, 1024 * 1024}) {
    cases.push_back(Case("one_string/" + std::to_string(length),
                         {Datum::String(Text(length, 0))}, length, "char"));
  }
  for (int depth : {10, 50, 100}) {
    cases.push_back(Case("nested/" + std::to_string(depth), {Chain(depth, 1)},
                         depth, "array"));
  }
  for (int count : {1000, 100000}) {
    cases.push_back(Case("nested_50_forest/" + std::to_string(count),
                         {Forest(count, 50)}, count, "array"));
  }
  // A sparse array: each hole costs a read and a null, like an element.
  for (int length : {1000, 100000}) {
    // The expected result is a list of nulls, though the script's array has no elements at all.
    PayloadCase holes =
        Case("holes/" + std::to_string(length),
             {Datum::List(std::vector<Datum>(length, Datum::Null()))}, length,
             "hole");
    // Setting only the length leaves real holes; the JSON form would create null elements instead.
    // The outer [a] makes the array the event's single argument.
    holes.script =
        "(() => { const a = []; a.length = " + std::to_string(length) +
        "; return [a]; })()";
    cases.push_back(std::move(holes));
  }
  for (int doublings : {8, 12, 16}) {
    // The count follows n = 2n + 1 from one array, which is 2^(doublings + 1) - 1: 8 doublings
    // give 511 and 16 give 131071.
    PayloadCase shared = Case("shared_dag/" + std::to_string(doublings),
                              {SharedExpanded(doublings)},
                              (int64_t{2} << doublings) - 1, "array converted");
    shared.shared_doublings = doublings;
    // Here both places hold the same array, so 8 doublings create just 9 arrays in the page,
    // against the 511 in the expanded tree.
    shared.script = "(() => { let a = [1]; for (let i = 0; i < " +
                    std::to_string(doublings) +
                    "; ++i) a = [a, a]; return [a]; })()";
    cases.push_back(std::move(shared));
  }
  return cases;
}

void AppendJson(const Datum& datum, std::string* out) {
  switch (datum.kind) {
    case Datum::Kind::kNull:
      *out += "null";
      return;
    case Datum::Kind::kBool:
      *out += datum.flag ? "true" : "false";
      return;
    case Datum::Kind::kNumber: {
      char buffer[32];
      // Seventeen significant digits bring a finite double back unchanged, and the longest such
      // text, 24 characters, fits the buffer. NaN or infinity would print as words JSON does not
      // accept, so payload numbers must be finite.
      std::snprintf(buffer, sizeof(buffer), "%.17g", datum.number);
      *out += buffer;
      return;
    }
    case Datum::Kind::kString:
      // The texts are plain letters: nothing to escape.
      out->push_back('"');
      *out += datum.text;
      out->push_back('"');
      return;
    case Datum::Kind::kList:
      out->push_back('[');
      // The comma goes before every item but the first, so an empty list becomes [].
      for (size_t i = 0; i < datum.items.size(); ++i) {
        if (i)
          out->push_back(',');
        AppendJson(datum.items[i], out);
      }
      out->push_back(']');
      return;
  }
}

}  // namespace

const std::vector<PayloadCase>& PayloadCases() {
  // Built on the first call and never freed, so pointers to the cases stay valid until the process
  // ends, as benchmarks registered with them need.
  static const std::vector<PayloadCase>* cases =
      new std::vector<PayloadCase>(MakeCases());
  return *cases;
}

std::string ArgumentsJson(const PayloadCase& payload) {
  std::string json;
  // Wrapping the arguments in a list gives the outer brackets: {1, 2.5} becomes [1,2.5], and no
  // arguments become [].
  AppendJson(Datum::List(payload.arguments), &json);
  return json;
}

}  // namespace bench
