// A DSP program's C I/O requests, one after another in its buffer.
#include "debugger/program/symbols/lookup.h"
#include "debugger/target/control/cio.h"
#include "debugger/target/control/cio_host.h"
#include "tests/fuzz/harness/debugger_session.h"

namespace kaldran::test {
namespace {

using namespace debugger;
using namespace std::string_literals;

constexpr std::size_t kParameterBytes = 8;

// The name has to be a variable that the debugger knows, as the result is used unchecked.
WordAddress address_of(std::string_view name)
{
    return WordAddress(sym_find_variable(name).variable->value);
}

// In an input: the number of words that follow, then the buffer's words.
std::string request(CioCommand command, std::string parameters, std::string data = "")
{
    Bytes head;
    // Taken before the data is padded below, so 5 bytes are announced as 5 though they fill two
    // words.
    append_le32(head, static_cast<std::uint32_t>(data.size()));
    append_le32(head, command);
    parameters.resize(kParameterBytes);
    data.resize((data.size() + 3) / 4 * 4);
    const std::string words = std::string(text_of(head)) + parameters + data;
    // The count has one byte, so a request can have at most 255 words. One without data has 4: two
    // of head and two of parameters.
    return static_cast<char>(words.size() / 4) + words;
}

} // namespace

FuzzSetup fuzz_setup()
{
    // The s suffix keeps the zero bytes within a literal. Without it the string would end at the
    // first of them.
    return {.seeds = {request(CIO_OPEN, "\3\0\2\2"s, "new.txt\0"s) + request(CIO_WRITE, "\3\0\6"s, "a\r\nb\r\n") +
                          request(CIO_LSEEK, "\3\0\1"s) + request(CIO_READ, "\3\0\x20"s) + request(CIO_CLOSE, "\3"),
                      request(CIO_OPEN, "\4\0\0\x80"s, "DEMO.C\0"s) + request(CIO_READ, "\4\0\x21\4"s),
                      request(CIO_RENAME, "", "demo.c\0other.c\0"s) + request(CIO_UNLINK, "", "other.c\0"s),
                      request(CIO_WRITE, "\1\0\6"s, "a\tb\n%s") + request(CIO_READ, "\0\0\x10"s),
                      request(CIO_GETENV, "", "PATH\0"s) + request(CIO_GETTIME, "") + request(CIO_GETCLK, "")},
            .dictionary = {"..", "C:", "\\", "demo.c"},
            .files = debugger_files(),
            .start =
                [] {
                    start_debugger({"-ox", "demo"});
                },
            .runs_per_worker = 128};
}

void fuzz_one(ByteView input)
{
    use_debugger(impatient_user(), [=] {
        // The requests share one session and one buffer, so a file opened by one can be read by
        // the next. A request cut off by the end of the input is filled up with zeros.
        for (InputReader reader(input); !reader.empty();) {
            const std::uint32_t word_count = reader.byte();
            // A count of 0 writes nothing and has the buffer served again as it stands.
            for (std::uint32_t index = 0; index < word_count; ++index)
                debugged_machine().poke(address_of("_CIOBUF_") + index, reader.word());
            // Only the handling is checked. An error that the request itself gets back is no
            // finding.
            fuzz_require(cio_check_stop(address_of("C$$IO$$")) == CioStop::Served, "the request is served");
        }
    });
}

} // namespace kaldran::test
