// What the conversion must make of the values a ValueProgram builds, worked
// out from the program alone, and how much work converting them takes.
#ifndef FUZZ_CONVERSION_MODEL_H_
#define FUZZ_CONVERSION_MODEL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/value_program.h"
#include "include/cef_values.h"

namespace fuzz {

struct ExpectedValue {
  CefValueType type = VTYPE_NULL;
  bool flag = false;
  double number = 0;
  // A string: |text| |repeat| times.
  std::u16string text;
  int64_t repeat = 1;
  std::vector<ExpectedValue> items;
};

// The text as CEF stores it, in UTF-8: every lone surrogate becomes U+FFFD.
std::u16string WellFormed(const std::u16string& units);

class ConversionModel {
 public:
  explicit ConversionModel(const ValueProgram& program) : program_(program) {}

  // An upper bound of the values the conversion reads for the program's
  // arguments, but for the holes of long arrays (the element bound keeps
  // those within kMaxEventElements reads in all); stops counting once past
  // |limit|.
  int64_t EstimateReads(int64_t limit) const;

  // The event name as the message must carry it: a name past the byte
  // bound, or no string, arrives empty.
  std::u16string ExpectedName() const;

  // The conversion of the program's arguments, in order: the event name and
  // the arguments share one budget of elements and bytes. Holds for a static
  // program, and for the arguments that are no array in any program.
  std::vector<ExpectedValue> ExpectedArguments() const;

 private:
  using Path = std::vector<int64_t>;

  // What is left of the bounds (model_bounds.h).
  struct Budget {
    int64_t elements;
    int64_t bytes;
    // Whether |count| more elements and their slots fit.
    bool Fits(int64_t count) const;
    void Take(int64_t elements_taken, int64_t bytes_taken);
  };

  // The UTF-8 bytes of the event name, zero when it is no string.
  int64_t NameBytes() const;
  ExpectedValue ExpectedAt(int index, Path& path, Budget& budget) const;
  ExpectedValue ExpectedChainLevel(int index,
                                   int level,
                                   Path& path,
                                   Budget& budget) const;
  void Count(int index, Path& path, int64_t limit, int64_t* reads) const;
  void CountChainLevel(int index,
                       int level,
                       Path& path,
                       int64_t limit,
                       int64_t* reads) const;

  const ValueProgram& program_;
};

}  // namespace fuzz

#endif  // FUZZ_CONVERSION_MODEL_H_
