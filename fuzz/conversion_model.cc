#include "fuzz/conversion_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fuzz/model_bounds.h"

namespace fuzz {

namespace {

constexpr size_t kDepthLimit = model_bounds::kMaxArrayDepth;
constexpr int64_t kElementBound = model_bounds::kMaxEventElements;
constexpr int64_t kSlotBytes = model_bounds::kElementSlotBytes;
constexpr int64_t kByteBound = model_bounds::kMaxEventBytes;
// CEF gives array lengths as an int: from 2^31 up they read as negative.
constexpr int64_t kFirstNegativeLength = int64_t{1} << 31;

// Identities of the arrays on the path: a program array by its index, the
// arrays of a chain by the chain's index and their level.
int64_t ArrayKey(int index) {
  return index;
}

int64_t ChainKey(int index, int level) {
  return -(int64_t{index} * 1000 + level) - 1;
}

bool Stops(const std::vector<int64_t>& path, int64_t key) {
  return path.size() >= kDepthLimit ||
         std::find(path.begin(), path.end(), key) != path.end();
}

ExpectedValue Null() {
  return ExpectedValue();
}

// UTF-8 bytes of a well-formed text.
int64_t Utf8Bytes(const std::u16string& text) {
  int64_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (unit >= 0xd800 && unit <= 0xdbff) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

}  // namespace

bool ConversionModel::Budget::Fits(int64_t count) const {
  return count <= elements && count * kSlotBytes <= bytes;
}

void ConversionModel::Budget::Take(int64_t elements_taken,
                                   int64_t bytes_taken) {
  elements -= elements_taken;
  bytes -= bytes_taken;
}

std::u16string WellFormed(const std::u16string& units) {
  std::u16string out;
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    const bool high = unit >= 0xd800 && unit <= 0xdbff;
    const bool low = unit >= 0xdc00 && unit <= 0xdfff;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
        units[i + 1] <= 0xdfff) {
      out.push_back(unit);
      out.push_back(units[++i]);
    } else if (high || low) {
      out.push_back(0xfffd);
    } else {
      out.push_back(unit);
    }
  }
  return out;
}

int64_t ConversionModel::NameBytes() const {
  const ProgramValue& name = program_.values[program_.name];
  if (name.kind != ProgramValue::Kind::kString)
    return 0;
  return Utf8Bytes(WellFormed(name.units)) * name.repeat;
}

std::u16string ConversionModel::ExpectedName() const {
  const ProgramValue& name = program_.values[program_.name];
  if (name.kind != ProgramValue::Kind::kString || NameBytes() > kByteBound)
    return std::u16string();
  const std::u16string unit = WellFormed(name.units);
  if (name.repeat == 1)
    return unit;
  // Only single ASCII units repeat.
  return std::u16string(name.repeat, unit.at(0));
}

std::vector<ExpectedValue> ConversionModel::ExpectedArguments() const {
  std::vector<ExpectedValue> expected;
  Budget budget{kElementBound, kByteBound};
  // The name is taken first; a name past the bound arrives empty.
  const int64_t name_bytes = NameBytes();
  if (name_bytes <= budget.bytes)
    budget.Take(0, name_bytes);
  for (int argument : program_.arguments) {
    Path path;
    expected.push_back(ExpectedAt(argument, path, budget));
  }
  return expected;
}

ExpectedValue ConversionModel::ExpectedAt(int index,
                                          Path& path,
                                          Budget& budget) const {
  const ProgramValue& value = program_.values[index];
  ExpectedValue expected;
  switch (value.kind) {
    case ProgramValue::Kind::kUndefined:
    case ProgramValue::Kind::kNull:
    case ProgramValue::Kind::kOther:
      return Null();
    case ProgramValue::Kind::kBool:
      expected.type = VTYPE_BOOL;
      expected.flag = value.flag;
      return expected;
    case ProgramValue::Kind::kNumber:
      // CEF answers IsDouble for every script number; CEF's values have no
      // NaN or infinities.
      if (!std::isfinite(value.number))
        return Null();
      expected.type = VTYPE_DOUBLE;
      expected.number = value.number;
      return expected;
    case ProgramValue::Kind::kString: {
      // A string past what is left of the bytes is null.
      std::u16string text = WellFormed(value.units);
      const int64_t bytes = Utf8Bytes(text) * value.repeat;
      if (bytes > budget.bytes)
        return Null();
      budget.Take(0, bytes);
      expected.type = VTYPE_STRING;
      expected.text = std::move(text);
      expected.repeat = value.repeat;
      return expected;
    }
    case ProgramValue::Kind::kChain:
      return ExpectedChainLevel(index, 0, path, budget);
    case ProgramValue::Kind::kArray:
      break;
  }
  if (Stops(path, ArrayKey(index)))
    return Null();
  const int64_t length = value.long_length
                             ? int64_t{value.long_length}
                             : static_cast<int64_t>(value.elements.size());
  if (length >= kFirstNegativeLength)
    return Null();
  path.push_back(ArrayKey(index));
  expected.type = VTYPE_LIST;
  for (int64_t i = 0;; ++i) {
    // The elements left to read must fit in what is left of the bound.
    if (length > i && !budget.Fits(length - i)) {
      path.pop_back();
      return Null();
    }
    if (i >= length)
      break;
    budget.Take(1, kSlotBytes);
    const bool is_node =
        i < static_cast<int64_t>(value.elements.size()) &&
        value.elements[i].kind == ProgramValue::Element::Kind::kNode;
    expected.items.push_back(
        is_node ? ExpectedAt(value.elements[i].node, path, budget) : Null());
  }
  path.pop_back();
  return expected;
}

ExpectedValue ConversionModel::ExpectedChainLevel(int index,
                                                  int level,
                                                  Path& path,
                                                  Budget& budget) const {
  const ProgramValue& chain = program_.values[index];
  if (Stops(path, ChainKey(index, level)) || !budget.Fits(1))
    return Null();
  budget.Take(1, kSlotBytes);
  path.push_back(ChainKey(index, level));
  ExpectedValue expected;
  expected.type = VTYPE_LIST;
  expected.items.push_back(
      level + 1 < chain.depth
          ? ExpectedChainLevel(index, level + 1, path, budget)
          : ExpectedAt(chain.node, path, budget));
  path.pop_back();
  return expected;
}

int64_t ConversionModel::EstimateReads(int64_t limit) const {
  int64_t reads = 0;
  for (int argument : program_.arguments) {
    Path path;
    Count(argument, path, limit, &reads);
  }
  return reads;
}

void ConversionModel::Count(int index,
                            Path& path,
                            int64_t limit,
                            int64_t* reads) const {
  if (*reads > limit)
    return;
  ++*reads;
  const ProgramValue& value = program_.values[index];
  if (value.array_like) {
    *reads += 8;  // A small array behind a proxy.
    return;
  }
  if (value.kind == ProgramValue::Kind::kChain) {
    CountChainLevel(index, 0, path, limit, reads);
    return;
  }
  // An array longer than the bound is not read at all. The holes of one
  // within it are not counted: they cost little, and the bound keeps them
  // within kElementBound reads in all.
  if (value.kind != ProgramValue::Kind::kArray ||
      Stops(path, ArrayKey(index)) || value.long_length > kElementBound) {
    return;
  }
  path.push_back(ArrayKey(index));
  for (const ProgramValue::Element& element : value.elements) {
    ++*reads;
    if (element.kind == ProgramValue::Element::Kind::kHole)
      continue;
    if (element.kind == ProgramValue::Element::Kind::kGetter) {
      // A getter may lengthen its array: count the most it can add.
      *reads += 32;
    }
    Count(element.node, path, limit, reads);
  }
  path.pop_back();
}

void ConversionModel::CountChainLevel(int index,
                                      int level,
                                      Path& path,
                                      int64_t limit,
                                      int64_t* reads) const {
  const ProgramValue& chain = program_.values[index];
  if (*reads > limit || Stops(path, ChainKey(index, level)))
    return;
  ++*reads;
  path.push_back(ChainKey(index, level));
  if (level + 1 < chain.depth)
    CountChainLevel(index, level + 1, path, limit, reads);
  else
    Count(chain.node, path, limit, reads);
  path.pop_back();
}

}  // namespace fuzz
