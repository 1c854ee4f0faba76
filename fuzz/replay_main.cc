// Runs a fuzz target's harness over given inputs without libFuzzer, in any
// build (no clang, no sanitizers needed), so that the seeds at the bounds'
// edges replay in seconds. Every input must run: one the harness drops (too
// large or too costly for it) tests nothing, and fails the replay like a
// failed check does (which aborts).
//   fuzz_<target>_replay <file or directory>...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path given = argv[i];
    if (!std::filesystem::is_directory(given)) {
      inputs.push_back(given);
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(given)) {
      if (entry.is_regular_file())
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    inputs.insert(inputs.end(), files.begin(), files.end());
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::filesystem::path> inputs = Inputs(argc, argv);
  if (inputs.empty()) {
    std::cerr << "usage: " << argv[0] << " <file or directory>...\n";
    return 2;
  }
  int dropped = 0;
  for (const std::filesystem::path& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    if (!file) {
      std::cerr << "cannot read " << input.string() << "\n";
      return 2;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    const std::string name = input.filename().string();
    // Before the run: a failed check aborts with its report after this.
    std::cout << name << " ..." << std::endl;
    const int result = LLVMFuzzerTestOneInput(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::cout << name
              << (result == 0 ? ": ran\n" : ": DROPPED by the harness\n");
    dropped += result != 0;
  }
  std::cout << inputs.size() << " inputs, " << dropped << " dropped\n";
  return dropped == 0 ? 0 : 1;
}
