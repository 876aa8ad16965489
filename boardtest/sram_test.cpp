// KSRAMTEST: writes and reads a range of the board's RAM through the window, until ESC or the first failure.

#include "boards/console/keyboard_helpers.h"
#include "boards/tool/messages.h"
#include "boardtest/board_tests.h"
#include "boardtest/hex_input.h"
#include "boardtest/verdict.h"
#include "platform/screen.h"

#include <optional>

namespace kaldran::boardtest {
namespace {

using boards::K3xApiState;

constexpr std::uint32_t kFirstSeed = 0xA5F1E251;
// Added after each pass, so each word gets another value than in the pass before, and a write that
// had no effect shows up as a mismatch.
constexpr std::uint32_t kSeedStep = 0x13579BDF;
constexpr std::uint32_t kPassesPerMode = 20;

constexpr std::uint32_t kPageWords = kSmpWindowSize / kBytesPerWord;
constexpr std::uint32_t kWordsPerMark = 0x4000;
// Sets the low 18 bits of the start address to propose an end: start 0 gives 3FFFFH, start 40010H
// gives 7FFFFH.
constexpr std::uint32_t kPresetBlockMask = 0x3FFFF;

struct SbMode {
    std::string_view name;
    std::uint8_t cycle;
};

constexpr SbMode kModes[] = {{"BYTE", kCycleByte}, {"W16", kCycleHalfWord}, {"W32", kCycleWord}};

// Nothing while the test goes on.
using Ending = std::optional<Verdict>;

// A phase covers the whole range before the next begins. Reading only after all writes also
// catches a write that changed some other address in the range.
struct Phase {
    std::string_view mark;
    Ending (*visit)(K3xApiState& api, WordAddress address, AdapterAddress place, std::uint32_t data);
};

Verdict report_status(boards::BoardStatus status)
{
    print("\n%s\n", boards::k3x_status_text(status));
    return Verdict::Failed;
}

template <typename... Args>
Verdict report_error(std::string_view format, const Args&... args)
{
    print("\nerror: %s\n\n", pc_format(format, args...));
    return Verdict::Failed;
}

// ESC is the regular way out of an endless test, and a failure would have ended it earlier, so the
// verdict is Passed.
Ending look_for_escape()
{
    if (!boards::kbd_escape_pressed())
        return std::nullopt;
    put_text("\nUser aborted. status: OK\n\n");
    return Verdict::Passed;
}

Ending write_word(K3xApiState& api, WordAddress address, AdapterAddress place, std::uint32_t data)
{
    api.bus.write32(place, data);
    if (set_or_unreadable(k3x_sb_error(api)))
        return report_error("SB error at write to SA=%lxH", address);
    return std::nullopt;
}

// The error flag is judged before the data, as a read that failed on the bus says nothing about
// the memory.
Ending compare_word(K3xApiState& api, WordAddress address, AdapterAddress place, std::uint32_t data)
{
    const std::uint32_t read = api.bus.read32(place);
    if (set_or_unreadable(k3x_sb_error(api)))
        return report_error("SB error at read from SA=%lxH", address);
    if (read != data)
        return report_error("SA=%lxH data_wr=%lxH  data_rd=%lxH", address, data, read);
    return std::nullopt;
}

constexpr Phase kPhases[] = {{"w", write_word}, {"r", compare_word}};

// Called only where a page begins. It looks for ESC there rather than at each word, and prints the
// mark when the address is also a multiple of 0x4000.
Ending turn_page(const Phase& phase, WordAddress address)
{
    if (address.value % kWordsPerMark == 0)
        put_text(phase.mark);
    return look_for_escape();
}

// The data rise by one from word to word.
Ending run_phase(K3xApiState& api, const Phase& phase, SbArea range, std::uint32_t seed)
{
    AdapterAddress place;
    for (WordAddress address = range.first; address <= range.last; ++address) {
        const bool page_begins = address.value % kPageWords == 0;
        // A range may start inside a page, so its first word needs a mapping too; this also sets
        // place before its first use. turn_page, however, is left to true page starts.
        if (page_begins || address == range.first) {
            const boards::BoardResult<boards::FarPointer> mapped = k3x_sb_map(api, to_byte_address(address));
            if (!ok(mapped))
                return report_status(mapped.status);
            place = mapped.value.address();
        }
        if (const Ending ending = page_begins ? turn_page(phase, address) : std::nullopt)
            return ending;
        // In the first pass the first word gets 0xA5F1E251 and the third 0xA5F1E253. Both phases
        // compute the data from the same seed, so nothing has to be stored for the comparison.
        if (const Ending ending = phase.visit(api, address, place, seed + (address - range.first)))
            return ending;
        // Moves in step with the address and holds only within the page; the next page start
        // replaces it with a new mapping.
        place = place + kBytesPerWord;
    }
    return std::nullopt;
}

// Has no end of its own: it returns only when a phase or the look for ESC gives a verdict.
Verdict run_passes(K3xApiState& api, SbArea range)
{
    std::uint32_t seed = kFirstSeed;
    // The seed wraps around in 32 bits. The second pass starts from 0xB9497E30.
    for (std::uint64_t pass = 1;; ++pass, seed += kSeedStep) {
        // Counting starts at 1, so passes 1 to 19 use BYTE, 20 to 39 W16, 40 to 59 W32, and 60
        // returns to BYTE. The number shown is the remainder, so it starts again at 0 with each
        // change of mode.
        const SbMode& mode = kModes[pass / kPassesPerMode % std::size(kModes)];
        boards::tool_clear_line();
        print("\rSB mode: %s    pass: %5u  ", mode.name, pass % kPassesPerMode);
        control_set(api, CTL_CYCLE, mode.cycle);
        for (const Phase& phase : kPhases) {
            if (const Ending ending = run_phase(api, phase, range, seed))
                return *ending;
        }
        // A short range may never turn a page.
        if (const Ending ending = look_for_escape())
            return *ending;
    }
}

// Nothing after ESC.
std::optional<WordAddress> ask_address(std::string_view question, WordAddress low, std::uint32_t preset)
{
    put_text(question);
    const HexAnswer answer = srt_input_hex({.low = low.value, .high = kAddressMask, .preset = preset});
    // A left_by of 0 means that the value was entered; anything else ends the question without an
    // address.
    if (answer.left_by == 0)
        return WordAddress(answer.value);
    boards::tool_clear_line();
    return std::nullopt;
}

std::optional<SbArea> ask_range()
{
    const std::optional<WordAddress> start = ask_address("start SB address [000000H..ffffffH]: ", WordAddress(0), 0);
    if (!start)
        return std::nullopt;
    // The start is passed on as the lowest end allowed, to keep the range from being empty or
    // reversed.
    const std::optional<WordAddress> end =
        ask_address(pc_format("end SB address   [%6lxH..ffffffH]: ", *start), *start, start->value | kPresetBlockMask);
    if (!end)
        return std::nullopt;
    return SbArea{*start, *end};
}

Verdict test_ram(K3xApiState& api)
{
    const boards::BoardResult<std::string> introduction = tool_open_k3x(api, kDefaultIoBase);
    if (!ok(introduction))
        return report_status(introduction.status);
    if (const boards::BoardStatus placed = k3x_set_smp_segment(api, kDefaultSmpSegment); !ok(placed))
        return report_status(placed);
    put_text(introduction.value);

    const std::optional<SbArea> range = ask_range();
    // Leaving at a question means that nothing was tested and nothing failed, which counts as
    // Passed.
    if (!range)
        return Verdict::Passed;
    put_text("\npress ESC to abort and exit to DOS ...\n\n");
    // The phases blame any error flag on the word just accessed, so an old one would fail the
    // first write.
    k3x_clear_sb_error(api);
    return run_passes(api, *range);
}

} // namespace

int srt_main(Bus& bus)
{
    put_text(boards::tool_banner("KALDRAN-3x SRAM Test Utility via Host I/F", "v.2.1"));
    K3xApiState api(bus);
    // The board is put back in order for each verdict, including a failure to open it.
    return end_board_test(api, test_ram(api));
}

} // namespace kaldran::boardtest
