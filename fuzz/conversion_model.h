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
  std::u16string text;
  std::vector<ExpectedValue> items;
};

// The text as it comes back from UTF-16 to UTF-8 and back: every lone
// surrogate becomes U+FFFD.
std::u16string WellFormed(const std::u16string& units);

class ConversionModel {
 public:
  explicit ConversionModel(const ValueProgram& program) : program_(program) {}

  // An upper bound of the values the conversion reads for the program's
  // arguments; stops counting once past |limit|.
  int64_t EstimateReads(int64_t limit) const;

  // The conversion of values[index] as an event argument. Holds for a static
  // program, and for a value that is no array in any program.
  ExpectedValue Expected(int index) const;

 private:
  using Path = std::vector<int64_t>;

  ExpectedValue ExpectedAt(int index, Path& path) const;
  ExpectedValue ExpectedChainLevel(int index, int level, Path& path) const;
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
