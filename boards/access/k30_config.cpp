/*
 * Shifts a configuration image into the ISA interface one bit at a time and keeps the state's
 * configuration number and window sizes in step. The order is fixed: forget the old number, close
 * the SMP window, run the reset handshake, send the image, test that the interface reports itself
 * configured, and only then adopt the new number. A download that stops before that point
 * therefore leaves a state that claims no configuration.
 */
#include "boards/access/k30_config.h"

#include "boards/console/keyboard_helpers.h"
#include "boards/console/tick_helpers.h"
#include "hardware/isa_config.h"

namespace kaldran::boards {
namespace {

constexpr std::uint8_t kResetHandshake[] = {0, 1, 3};
constexpr std::uint16_t kSettlingMilliseconds = 100;

// The echo of the first bits proves the data line; the interface itself checks the rest of the image.
constexpr std::uint32_t kEchoedBits = 40;

bool is_config_number(int number)
{
    return number >= 0 && number < std::ssize(kK30IsaConfigs);
}

BoardStatus close_smp_window(const K30BoardState& board)
{
    if (const BoardStatus selected = k30_select_flag(board, FLAG_SMP_BASE); !ok(selected))
        return selected;
    board.out8(PORT_FLAG_DATA, 0);
    return board.in8(PORT_FLAG_DATA) == 0 ? BRD_OK : BRD_E_HARDWARE;
}

BoardStatus send_image(K30BoardState& board, const IsaImage& image)
{
    for (const std::uint8_t byte : image) {
        // The highest bit of each byte goes first: 0xA0 is sent as 1, 0, 1 and five zeros. ESC is
        // looked at before each bit, so a stop never falls between a bit's data and its echo test.
        for (unsigned bit = 0x80; bit != 0; bit >>= 1) {
            if (kbd_escape_pressed())
                return ICFG_E_ABORTED;
            if (const BoardStatus sent = k30_icfg_send_bit(board, (byte & bit) != 0); !ok(sent))
                return sent;
        }
    }
    tick_delay_ms(kSettlingMilliseconds);
    return k30_check_config_done(board);
}

BoardStatus test_configured(const K30BoardState& board, BoardStatus if_not)
{
    const BoardResult<std::uint8_t> state = flag_bits(k30_read_flag(board, FLAG_ICFG_CTRL), kIcfgConfigured);
    if (!ok(state))
        return state.status;
    // The whole mask is compared, so every bit in kIcfgConfigured has to be set.
    return state.value == kIcfgConfigured ? BRD_OK : if_not;
}

} // namespace

BoardStatus k30_configure_isa_if(K30BoardState& board, int number)
{
    if (!is_config_number(number))
        return BRD_E_PARAM;
    // Must be read before close_smp_window, which already moves the selector.
    const std::uint8_t saved = board.in8(PORT_FLAG_SELECT);
    k30_adopt_config(board, kNoConfig);
    if (const BoardStatus closed = close_smp_window(board); !ok(closed))
        return closed;
    if (const BoardStatus reset = k30_icfg_reset(board); !ok(reset))
        return reset;
    if (const BoardStatus sent = send_image(board, isa_config_image(static_cast<unsigned>(number))); !ok(sent))
        return sent;
    k30_adopt_config(board, number);
    return k30_select_flag(board, saved);
}

BoardStatus k30_icfg_reset(const K30BoardState& board)
{
    if (const BoardStatus selected = k30_select_flag(board, FLAG_ICFG_CTRL); !ok(selected))
        return selected;
    for (const std::uint8_t control : kResetHandshake) {
        board.out8(PORT_FLAG_DATA, control);
        // Each step must read back in the control bits, and the done bit must be off throughout,
        // before the next value is written.
        if ((board.in8(PORT_FLAG_DATA) & kIcfgControl) != control)
            return ICFG_E_RESET_STATE;
        if ((board.in8(PORT_FLAG_DATA) & kIcfgDone) != 0)
            return ICFG_E_RESET_ERROR;
        tick_delay_ms(kSettlingMilliseconds);
    }
    return BRD_OK;
}

BoardStatus k30_icfg_send_bit(K30BoardState& board, bool bit)
{
    if (const BoardStatus selected = k30_select_flag(board, FLAG_ICFG_DATA); !ok(selected))
        return selected;
    board.out8(PORT_FLAG_DATA, bit ? 1 : 0);
    if (const BoardStatus selected = k30_select_flag(board, FLAG_ICFG_CTRL); !ok(selected))
        return selected;
    // The echo runs one bit behind. Counting from bits_sent 0, the first bit has nothing to
    // compare; if 1 and then 0 are sent, the echo seen after the 0 must be 1.
    if (board.bits_sent >= 1 && board.bits_sent <= kEchoedBits) {
        const bool echo = (board.in8(PORT_FLAG_DATA) & kIcfgEcho) != 0;
        if (echo != board.last_bit_sent)
            return ICFG_E_ECHO;
    }
    board.last_bit_sent = bit;
    ++board.bits_sent;
    return BRD_OK;
}

BoardStatus k30_check_configured(const K30BoardState& board)
{
    return test_configured(board, BRD_E_NO_CONFIG);
}

BoardStatus k30_check_config_done(const K30BoardState& board)
{
    return test_configured(board, ICFG_E_NOT_DONE);
}

void k30_adopt_config(K30BoardState& board, int number)
{
    // kNoConfig fails this range test too, which is how callers clear the configuration.
    const bool known = is_config_number(number);
    const K30IsaConfig config = known ? kK30IsaConfigs[static_cast<std::size_t>(number)] : K30IsaConfig{};
    board.cnf_id = known ? static_cast<std::int16_t>(number) : kNoConfig;
    board.smp_size = config.smp_size;
    board.smp_count = config.smp_count;
}

std::string_view k30_config_text(const K30BoardState& board)
{
    // The text comes from the table or a literal, so the view does not depend on the lifetime of
    // `board`.
    if (is_config_number(board.cnf_id))
        return kK30IsaConfigs[static_cast<std::size_t>(board.cnf_id)].text;
    return board.revision.dpram_paged() ? "ISA I/F configuration is not set" : "ISA I/F configuration not set";
}

} // namespace kaldran::boards
