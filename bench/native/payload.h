// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Event payloads the native benchmarks send, described once as plain C++
// data: the page builds its script values from the JSON form, the floor
// builds its list straight from the data.
#ifndef BENCH_NATIVE_PAYLOAD_H_
#define BENCH_NATIVE_PAYLOAD_H_

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Datum {
  enum class Kind { kNull, kBool, kNumber, kString, kList };

  static Datum Null();
  static Datum Bool(bool value);
  static Datum Number(double value);
  static Datum String(std::string value);
  static Datum List(std::vector<Datum> items);

  Kind kind = Kind::kNull;
  bool flag = false;
  double number = 0;
  std::string text;  // ASCII, so UTF-8 and UTF-16 agree in length.
  std::vector<Datum> items;
};

struct PayloadCase {
  // "group/size", the benchmark's name after the path.
  std::string name;
  // The event arguments after the event name.
  std::vector<Datum> arguments;
  // When set, the script expression that makes the argument array instead of
  // the JSON form (JSON cannot say that two places hold the same array).
  std::string script;
  // For a shared case, how often a = [a, a] was repeated; else -1.
  int shared_doublings = -1;
  // What the per-element figure divides by, and what it counts.
  int64_t elements = 0;
  std::string unit;
};

// Every case the native benchmarks run, in report order.
const std::vector<PayloadCase>& PayloadCases();

// The arguments as one JSON array text.
std::string ArgumentsJson(const PayloadCase& payload);

}  // namespace bench

#endif  // BENCH_NATIVE_PAYLOAD_H_
