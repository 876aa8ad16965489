#include "boards/centres/kpan30_dpram.h"

#include "boards/centres/memory_access.h"
#include "boards/centres/memory_syntax.h"

namespace kaldran::boards {
namespace {

constexpr std::size_t kRequestWordDigits = 4;

constexpr std::array<std::string_view, 3> kDumpHeaders = {
    "addr      --------------- DPRAM HEX BYTE data -------------    ----- ASCII ----\n",
    "addr      ----------- DPRAM HEX 16-bit word data ----------    ----- ASCII ----\n",
    "addr      ----------- DPRAM HEX 32-bit word data ----------    ----- ASCII ----\n",
};

struct RequestWord {
    Ask group;
    WordAddress address;
    std::string_view shown;
    std::string_view set;
};

constexpr RequestWord kRequestWords[] = {
    {Ask::DspRequestWord, DPRAM_DSP_RQ_WORD, "DPRAM *%Xh (DSP->Host rq) : %.4Xh  (DSP->Host rq is set to OFF)\n",
     "DPRAM *%Xh (DSP->Host rq) data is set to %.4Xh\n"},
    {Ask::HostRequestWord, DPRAM_HOST_RQ_WORD, "DPRAM *%Xh (Host->DSP rq) : %.4Xh\n",
     "DPRAM *%Xh (Host->DSP rq) data is set to %.4Xh  (Host->DSP is set to ON)\n"},
};

// A segment, which also gives the request the size of its mode.
ValueSyntax window_value(std::span<const std::uint16_t> segments, std::uint16_t size, Requests& requests)
{
    ValueSyntax syntax = segment_value(segments);
    syntax.read = [read = syntax.read, size, &requests](std::string_view text) {
        requests.dpram_size = size;
        return read(text);
    };
    return syntax;
}

// "N" or "N,X".
OptionValue read_semaphore(std::string_view text, Requests& requests)
{
    const bool sets = text.size() > 1;
    if (sets && (text.size() != 3 || text[1] != ','))
        return {OptionStatus::Invalid};
    const std::optional<unsigned> number = hex_digit_value(text.front());
    if (!number || *number >= kDpramSemaphores || (sets && text.back() != '0' && text.back() != '1'))
        return {OptionStatus::BadValue};
    if (sets)
        requests.semaphore_state = hex_digit_value(text.back());
    return {.number = *number};
}

// The length follows the separator where the window can have more than one.
std::string window_text(const K30BoardState& state, std::string_view separator)
{
    std::string text = pc_format("%X:0000", state.dpram_segment);
    if (state.revision.dpram_paged())
        text += pc_format("%slen=%s", separator, state.dpram_size == kDpramPageSize ? "16K" : "32K");
    return text;
}

void cc30_default_dpram(Centre& centre, Kpan30Board& board)
{
    cc_require(k30_read_dpram_window(board.state));
    if (board.state.dpram_segment != 0)
        return;
    cc_require(k30_set_dpram_window(board.state, kDefaultDpramSegment, kDpramPageSize));
    board.default_dpram = true;
    centre.say("ISA DPRAM segment is set to %s default (%s)\n\n", window_text(board.state, "/"),
               centre.profile.default_window_note);
}

void cc30_dpram_write(Centre& centre, const WindowedMemory& dpram)
{
    if (!centre.requests.given(Ask::DpramWrite))
        return;
    cc_write_memory(centre, dpram, centre.requests.dpram_write);
    centre.say("\n");
}

void cc30_dpram_dump(Centre& centre, const WindowedMemory& dpram)
{
    if (!centre.requests.given(Ask::DpramDump))
        return;
    const MemoryRange& range = centre.requests.dpram_dump;
    centre.say(for_unit(range.unit, kDumpHeaders));
    cc_dump_memory(centre, dpram, range, "%.4lX      ");
    centre.say("\n");
}

// Both displays come before both changes.
void request_word_actions(Centre& centre, const WindowedMemory& dpram, const K30Revision& revision)
{
    for (const RequestWord& word : kRequestWords) {
        const WordAddress address = revision.dpram_word(word.address);
        if (centre.requests.shown(word.group))
            centre.say(word.shown, address, dpram.bus.read16(dpram.reach(to_byte_address(address)).address()));
    }
    for (const RequestWord& word : kRequestWords) {
        const WordAddress address = revision.dpram_word(word.address);
        if (const auto value = centre.requests.value(word.group)) {
            centre.say(word.set, address, *value);
            dpram.bus.write16(dpram.reach(to_byte_address(address)).address(), static_cast<std::uint16_t>(*value));
        }
    }
    cc_end_group(centre, {Ask::DspRequestWord, Ask::HostRequestWord});
}

void cc30_show_semaphores(Centre& centre, const K30BoardState& state)
{
    centre.say("DPRAM semaphore #:   -0-  -1-  -2-  -3-  -4-  -5-  -6-  -7-\n");
    centre.say("  semaphore state:   ");
    for (unsigned number = 0; number < kDpramSemaphores; ++number)
        centre.say("<%i>  ", cc_require(k30_read_semaphore(state, number)));
    centre.say("\n");
}

void cc30_show_semaphore(Centre& centre, const K30BoardState& state, unsigned number)
{
    centre.say("DPRAM semaphore #%i state  : <%i>\n", number, cc_require(k30_read_semaphore(state, number)));
}

// Losing a semaphore to the DSP is no error.
void cc30_set_semaphore(Centre& centre, const K30BoardState& state, unsigned number, unsigned wanted)
{
    cc_require(k30_write_semaphore(state, number, wanted));
    const bool now = cc_require(k30_read_semaphore(state, number));
    if (now == (wanted != 0))
        centre.say("DPRAM semaphore #%i is set to <%i>\n", number, wanted);
    else
        centre.say("unable to set DPRAM semaphore #%i to <%i> (reads as <%i>)\n", number, wanted, now);
}

void semaphore_actions(Centre& centre, const K30BoardState& state)
{
    if (!centre.requests.given(Ask::Semaphore))
        return;
    const auto number = centre.requests.value(Ask::Semaphore);
    if (!number)
        cc30_show_semaphores(centre, state);
    else if (const auto wanted = centre.requests.semaphore_state)
        cc30_set_semaphore(centre, state, *number, *wanted);
    else
        cc30_show_semaphore(centre, state, *number);
    centre.say("\n");
}

} // namespace

void cc30_add_dpram_options(Rules& rules, Requests& requests, const K30Revision& revision)
{
    const WordFilter is_dpram_word = [revision](WordAddress word) { return k30_is_dpram_word(revision, word); };
    const ValueSyntax semaphore = {1, 3, [&requests](std::string_view text) { return read_semaphore(text, requests); }};
    rules += Rules{
        {"-ID", Ask::Dpram},
        {"-ID", Ask::Dpram, window_value(revision.dpram_segments, kDpramPageSize, requests)},
        {"-ID0", Ask::DpramOff},
        {"-DMD", Ask::DpramDump, cc_range_value(is_dpram_word, requests.dpram_dump)},
        {"-DMW", Ask::DpramWrite, cc_write_value(is_dpram_word, requests.dpram_write)},
        {"-DRH", Ask::DspRequestWord},
        {"-DRH", Ask::DspRequestWord, hex_value(kRequestWordDigits)},
        {"-DRM", Ask::HostRequestWord},
        {"-DRM", Ask::HostRequestWord, hex_value(kRequestWordDigits)},
        {"-DS", Ask::Semaphore},
        {"-DS", Ask::Semaphore, semaphore},
        {"-FDH", Ask::DpramRequest, {}, {Ask::SysStatus}},
    };
    if (revision.dpram_paged())
        rules.push_back({"-IDS", Ask::Dpram, window_value(kSmpSegments, kDpramSinglePageSize, requests)});
}

void cc30_show_dpram(Centre& centre, K30BoardState& state)
{
    if (centre.requests.shown(Ask::Dpram)) {
        cc_require(k30_read_dpram_window(state));
        centre.say("ISA DPRAM segment       : %s\n", state.dpram_segment != 0 ? window_text(state, "  ") : "OFF");
    }
}

void cc30_set_dpram(Centre& centre, K30BoardState& state)
{
    if (const auto segment = centre.requests.value(Ask::Dpram)) {
        cc_require(k30_set_dpram_window(state, static_cast<std::uint16_t>(*segment), centre.requests.dpram_size));
        centre.say("ISA DPRAM segment is set to %s\n", window_text(state, "  "));
    }
}

void cc30_dpram_actions(Centre& centre, Kpan30Board& board)
{
    if (!centre.requests.any_given(
            {Ask::DpramWrite, Ask::DpramDump, Ask::DspRequestWord, Ask::HostRequestWord, Ask::Semaphore}))
        return;
    cc30_default_dpram(centre, board);
    const K30BoardState& state = board.state;
    const WindowedMemory dpram = {
        state.bus, "DPRAM", [&state](ByteAddress address) { return cc_require(k30_dpram_locate(state, address)); }};
    cc30_dpram_write(centre, dpram);
    cc30_dpram_dump(centre, dpram);
    request_word_actions(centre, dpram, state.revision);
    semaphore_actions(centre, state);
}

bool cc30_dpram_off(Centre& centre, Kpan30Board& board)
{
    if (!centre.requests.given(Ask::DpramOff) && !board.default_dpram)
        return false;
    cc_require(k30_dpram_off(board.state));
    centre.say("ISA DPRAM segment is set to OFF\n");
    return true;
}

} // namespace kaldran::boards
