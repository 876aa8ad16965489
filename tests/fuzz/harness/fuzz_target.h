// What a fuzz target provides, and what the harness offers it. A target is a whole libFuzzer program: it brings its own
// seeds and dictionary, runs in a scratch folder that it cannot leave (confinement.h), and repeats the run of any file
// that is named on its command line.
#pragma once

#include "platform/bytes.h"
#include "tests/support/scratch_folder.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::test {

using Texts = std::vector<std::string>;

struct FuzzSetup {
    Texts seeds;
    Texts dictionary = {};
    // What the scratch folder holds at the start of every run, by name.
    std::map<std::string, std::string> files = {};
    // Called once, in the scratch folder.
    std::function<void()> start = {};
    // Unless it is 0, the runs are made in copies of the process as `start` has left it, this many in each.
    std::size_t runs_per_worker = 0;
};

// Each target defines these two. Only fuzz_setup can read the source tree and the build folder.
FuzzSetup fuzz_setup();
void fuzz_one(ByteView input);

// For a seed that only FuzzSetup::start can make.
void add_seed(std::string_view contents);

// Makes the input a finding unless the condition holds.
void fuzz_require(bool condition, std::string_view promise);

void write_file(std::string_view name, ByteView contents);

// A file of tests/fuzz/seeds/, cut at each separator.
Texts seeds_from(std::string_view name, std::string_view separator);

// The distinct names and numbers in the texts.
Texts words_of(const Texts& texts);

// Takes fields off the front of an input. Gives zeros once that has run out.
class InputReader {
public:
    explicit InputReader(ByteView input) : rest_(input) {}

    bool empty() const { return rest_.empty(); }
    std::uint8_t byte();
    std::uint32_t word();

    // Fewer when there are not as many.
    ByteView bytes(std::size_t count);
    ByteView rest() { return bytes(rest_.size()); }

private:
    ByteView rest_;
};

} // namespace kaldran::test
