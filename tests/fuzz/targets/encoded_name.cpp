// Symbol names through the demangler.
#include "debugger/program/symbols/demangler/demangler.h"
#include "tests/fuzz/harness/fuzz_target.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    return {seeds_from("encoded_names.txt", "\n"),
            {"__", "__pt__", "__vtbl__", "__ct", "__dt", "__op", "__A__", "Q2_", "3Foo", "T1", "N21", "XC", "L2n1"}};
}

void fuzz_one(ByteView input)
{
    // The comparison below is strict, so a capacity of 9 allows at most 8 characters and leaves
    // one place over. Names longer than that make the demangler cut its text.
    constexpr std::size_t kLittleRoom = 9;
    for (const auto demangle : {debugger::dem_demangle_full, debugger::dem_demangle_short}) {
        // Both demanglers meet each name with ample room and with little.
        for (const std::size_t capacity : {debugger::kDemangleCapacity, kLittleRoom})
            fuzz_require(demangle(text_of(input), capacity).text.size() < capacity, "the text fits its room");
    }
}

} // namespace kaldran::test
