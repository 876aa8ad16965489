// BSF files through the tools that list and change them.
#include "platform/files.h"
#include "sectfile/tools.h"
#include "tests/fuzz/harness/bsf_input.h"

namespace kaldran::test {
namespace {

using namespace sectfile;

// A file counts as sound when the editor, given no option, succeeds on it.
bool is_sound()
{
    return sectedit_main({"file"}) == 0;
}

// Writes the file afresh, so that each tool starts from the input and not from what the previous
// tool left.
void change(const Bytes& file, int (*tool)(const Arguments&), const Arguments& arguments)
{
    write_file("file.bsf", file);
    const bool was_sound = is_sound();
    if (tool(arguments) != 0)
        fuzz_require(read_file("file.bsf") == file, "a failure leaves the file as it was");
    else if (was_sound && file_exists("file.bsf"))
        fuzz_require(is_sound(), "a sound file stays sound");
}

} // namespace

FuzzSetup fuzz_setup()
{
    // The first record's checksum makes its bytes add up to 0 modulo 256: 04 + 10 + 01 + 02 + 03 +
    // 04 is 1E, and E2 brings it to 100.
    return {.seeds = bsf_seeds(),
            .files = {{"raw.bin", "seven b"}, {"records.h32", ":0400100001020304E2\r\n:00000001FF\r\n"}}};
}

void fuzz_one(ByteView input)
{
    const Bytes file = bsf_file_from(input);
    change(file, sectedit_main, {"file", "-d1"});
    change(file, sectedit_main, {"file", "-d3"});
    change(file, raw_main, {"raw", "file", "-fw16", "-l21", "-a"});
    change(file, hex_main, {"records", "file", "-a"});
}

} // namespace kaldran::test
