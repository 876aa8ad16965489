// KRTXMON: the screen and keyboard of a program on the DSP. It sets nothing up, and expects the window at its default
// segment with the mailbox in view.

#include "boards/console/keyboard_helpers.h"
#include "boards/tool/messages.h"
#include "boardtest/board_tests.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

#include <optional>

namespace kaldran::boardtest {
namespace {

constexpr std::uint32_t kMailboxOffset = 0x100;

// Byte offsets. A producer sets its flag after the character; the consumer clears it.
enum class MonitorMailbox : std::uint32_t {
    OutputFlag = 0x00,
    OutputCharacter = 0x04,
    InputFlag = 0x08,
    InputCharacter = 0x0C,
    Counter = 0x10,
};
using enum MonitorMailbox;

constexpr std::uint32_t kFloatingWord = 0xFFFFFFFF;

// After that many passes with nothing to do, the loop sleeps between passes. A key wakes it at once.
constexpr unsigned kEagerPasses = 200;
constexpr auto kIdleSleep = std::chrono::milliseconds(10);

AdapterAddress place_of(MonitorMailbox word)
{
    return segment_address(kDefaultSmpSegment, kMailboxOffset + static_cast<std::uint32_t>(word));
}

std::uint32_t rtx_load_u32(Bus& bus, MonitorMailbox word)
{
    return bus.read32(place_of(word));
}

void rtx_store_u32(Bus& bus, MonitorMailbox word, std::uint32_t value)
{
    bus.write32(place_of(word), value);
}

// Prints the character that is waiting, if any, and gives its whole word.
std::optional<std::uint32_t> show_output(Bus& bus)
{
    if (rtx_load_u32(bus, OutputFlag) == 0)
        return std::nullopt;
    const std::uint32_t word = rtx_load_u32(bus, OutputCharacter);
    rtx_store_u32(bus, OutputFlag, 0);
    put_text(displayable(std::string(1, static_cast<char>(word))));
    return word;
}

void post_key(Bus& bus, std::uint16_t key)
{
    rtx_store_u32(bus, InputCharacter, static_cast<std::uint8_t>(key));
    rtx_store_u32(bus, InputFlag, 1);
}

void converse(Bus& bus)
{
    std::optional<std::uint16_t> pending_key;
    unsigned idle_passes = 0;
    for (bool first_pass = true;; first_pass = false) {
        const std::optional<std::uint32_t> output = show_output(bus);
        const bool typed = boards::kbd_key_waiting();
        if (typed)
            pending_key = boards::kbd_read_key();
        if (pending_key == kKeyEscape)
            return;

        if (pending_key && rtx_load_u32(bus, InputFlag) == 0) {
            post_key(bus, *pending_key);
            pending_key.reset();
        }
        // A program that has been waiting in silence is made to show its prompt.
        if (first_pass && !output && !typed)
            post_key(bus, kKeyEnter);

        // With the window off there seems to be output without end, which is no reason to hurry.
        if (typed || output.value_or(kFloatingWord) != kFloatingWord)
            idle_passes = 0;
        else if (idle_passes < kEagerPasses)
            ++idle_passes;
        else
            wait_for_input(kIdleSleep);
    }
}

} // namespace

int rtx_main(Bus& bus)
{
    put_text(boards::tool_banner("KALDRAN-31 Monitor for Nucleus RTX DEBUGGER", "v.1.0"));
    print("press ESC to exit to DOS ...    (cnt:%x)\n\n", rtx_load_u32(bus, Counter));
    converse(bus);
    put_text("\n\n");
    return 0;
}

} // namespace kaldran::boardtest
