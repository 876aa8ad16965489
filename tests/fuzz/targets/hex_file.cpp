// HEX-32 files through HEXCONV.
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sectfile/bsf/bsf.h"
#include "sectfile/tools.h"
#include "tests/fuzz/harness/fuzz_target.h"

namespace kaldran::test {
namespace {

using namespace sectfile;

// Chance would seldom get past the counts and the checksums. `line` has a colon, the address, the type and the data.
std::string completed_record(std::string_view line)
{
    // Two bytes of address and one of type, which the record's count leaves out.
    constexpr std::size_t kAddressAndType = 3;
    // The colon and an odd last digit are dropped, so that only whole bytes are counted and
    // summed.
    const std::string_view digits = line.substr(1, (line.size() - 1) / 2 * 2);
    // The sum begins with the count. For `:0000040080` there are five bytes, so the count is 2.
    // The bytes add up to 86 hexadecimal, whose negative is 7A, and the record becomes
    // `:0200000400807A`.
    auto sum = static_cast<std::uint8_t>(digits.size() / 2 - kAddressAndType);
    const std::string record = pc_format(":%02X%s", sum, digits);
    for (std::size_t place = 0; place < digits.size(); place += 2)
        sum = static_cast<std::uint8_t>(sum + bsf_hex_value(digits.substr(place, 2)));
    return record + pc_format("%02X\r\n", static_cast<std::uint8_t>(-sum));
}

void convert(std::string_view text)
{
    write_file("input.h32", bytes_of(text));
    // The output of an earlier input may still be there, so it is read before the conversion. If
    // there is none, both reads are empty and compare equal.
    const std::optional<Bytes> before = read_file("output.bsf");
    if (hex_main({"input", "output", "-a"}) == 0)
        fuzz_require(sectedit_main({"output"}) == 0, "HEXCONV makes a sound file");
    else
        fuzz_require(read_file("output.bsf") == before, "a failure leaves the output as it was");
}

} // namespace

FuzzSetup fuzz_setup()
{
    return {{":0400100001020304E2\r\n:00000001FF\r\n",
             ":0000040080\n:9800000102030405060708\n:98020011223344\n:00000300000000\n:0100000A0B0C0D\n:000001\n",
             ":00000400FF\n:FFFF0001020304\n:000001\n"},
            {"\r\n", ":000004", ":000001\n", "FFFF", "00000000"}};
}

void fuzz_one(ByteView input)
{
    std::string completed;
    for (const std::string_view line : split(text_of(input), "\r\n"))
        completed += completed_record(line);
    // The completed records reach the code behind the checks. The raw text is converted as well,
    // to reach the checks themselves.
    convert(completed);
    convert(text_of(input));
}

} // namespace kaldran::test
