// A DSP program's requests for NETHOST's graphics service.
#include "nethost/graphics_operations.h"
#include "tests/fuzz/harness/mailbox_session.h"
#include "tests/support/scratch_folder.h"

namespace kaldran::test {
namespace {

using namespace nethost;

// Three glyphs, for the blank, "!" and the quotation mark.
constexpr std::string_view kStrokedFont = "12345  1JZ\n12345  6MWRFRT RRYQZ\n12345  3JZNFVM\n";

// The operation code travels as the first slot of the message, and the arguments follow it as raw
// bytes, either packed slots or text.
std::string request(int operation, const std::string& arguments)
{
    return mailbox_request(SRV_GRAPHICS, 0, slots({operation}) + arguments);
}

// They are the only hexadecimal numbers in their header.
std::vector<int> operation_codes()
{
    // The codes are read from the header's text when the fuzzer starts, so an operation added
    // there gets a seed and a dictionary entry without a change here.
    std::vector<int> codes;
    for (const std::string& word : words_of({contents_of(source_path("nethost/graphics_operations.h"))})) {
        if (word.starts_with("0x"))
            codes.push_back(std::stoi(word, nullptr, 16));
    }
    return codes;
}

} // namespace

FuzzSetup fuzz_setup()
{
    // A seed is fixed bytes and cannot use the answer to GOP_INSTALLUSERFONT, so the number which
    // the first installed font will get has to be known beforehand.
    constexpr int kFirstUserFont = 11;
    // Each seed is a session of its own, so it has to begin by starting graphics.
    const std::string start = request(GOP_INITGRAPH, slots({0, 0}));

    FuzzSetup setup = mailbox_setup();
    setup.files["own.jhf"] = kStrokedFont;
    for (const int code : operation_codes()) {
        setup.seeds.push_back(start + request(code, slots({3, 2, 40, 90, 25, 1})));
        setup.dictionary.push_back(request(code, slots({1, 1, 1, 1, 1, 1})));
    }
    // The text drawn uses just the three characters for which the font has glyphs.
    setup.seeds.push_back(start + request(GOP_INSTALLUSERFONT, "own") +
                          request(GOP_SETTEXTSTYLE, slots({kFirstUserFont, 1, 4})) +
                          request(GOP_OUTTEXTXY, slots({50, 50}) + "! \"!") + request(GOP_TEXTSIZE, "!"));
    setup.seeds.push_back(start + request(GOP_GETIMAGE, slots({0, 0, 20, 20})) +
                          request(GOP_PUTIMAGE, slots({5, 5, 1, 1})) + request(GOP_ENTER_TEXT, "") +
                          request(GOP_LEAVE_TEXT, ""));
    // The ends of the signed 16-bit range and -1.
    setup.dictionary.insert(setup.dictionary.end(), {packed({0x7FFF}), packed({-0x8000}), packed({-1})});
    return setup;
}

void fuzz_one(ByteView input)
{
    serve_requests(input, Graphics::With);
}

} // namespace kaldran::test
