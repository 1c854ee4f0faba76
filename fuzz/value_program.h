// A fuzz input decoded into script values for client.TriggerEvent: every
// kind, nesting, sharing, cycles, holes, getters that throw or reshape their
// array, and chains deep enough to reach the depth limit. The program knows
// what it builds, so the harness can say what the message must hold.
#ifndef FUZZ_VALUE_PROGRAM_H_
#define FUZZ_VALUE_PROGRAM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"

namespace fuzz {

struct ProgramValue {
  enum class Kind {
    kUndefined,
    kNull,
    kBool,
    kNumber,
    kString,
    // An object of a kind the conversion does not carry (a function, a
    // date, a symbol...): |expression| makes it.
    kOther,
    kArray,
    // |depth| arrays, each holding the next; the innermost holds |node|.
    kChain,
  };

  struct Element {
    enum class Kind { kHole, kNode, kGetter };
    enum class Effect { kNone, kThrow, kPush, kSetLength };
    Kind kind = Kind::kHole;
    int node = 0;  // The element, or what the getter returns.
    Effect effect = Effect::kNone;
    int new_length = 0;  // For kSetLength.
  };

  Kind kind = Kind::kUndefined;
  bool flag = false;
  double number = 0;
  // kString: |units| |repeat| times. Only ASCII repeats, so that the UTF-8
  // of the whole is |repeat| times that of |units|.
  std::u16string units;
  int64_t repeat = 1;
  std::string expression;
  // Whether a kOther value may be read as an array (a proxy of one).
  bool array_like = false;
  // kArray: one element per index; the array's length is elements.size(),
  // unless |long_length| is set.
  std::vector<Element> elements;
  // kArray: when not zero, the length the array is given once its elements
  // are set, far past them (the rest are holes): on either side of the
  // conversion's element bound or of its half, or from 2^31 up, which CEF
  // reads as a negative length.
  uint32_t long_length = 0;
  int depth = 0;  // kChain.
  int node = 0;   // kChain.
};

struct ValueProgram {
  enum class Call {
    kClient,          // client.TriggerEvent(name, ...arguments)
    kPage,            // uCef.triggerEvent(name, [...arguments])
    kPageWithoutArgs  // uCef.triggerEvent(name): throws, sends nothing
  };

  std::vector<ProgramValue> values;
  // client.TriggerEvent() with no argument at all when false.
  bool has_name = true;
  int name = 0;
  std::vector<int> arguments;
  Call call = Call::kClient;

  // Whether the message depends only on the values as built: no getter and
  // nothing array-like that the harness cannot follow.
  bool IsStatic() const;
  std::string Script() const;
};

ValueProgram DecodeValueProgram(FuzzInput& input);

}  // namespace fuzz

#endif  // FUZZ_VALUE_PROGRAM_H_
