/*
 * Keeps the debugger's single connection: the bus, the Target that requests go to and the host's
 * own record of it, together in one function-local static. tgt_attach_bus has to come before
 * tgt_start_emulator, which sets the connected flag that tgt_access tests before it sends
 * anything. tgt_stop_emulator disconnects and then resets the record.
 */
#include "debugger/target/control/host_target.h"

#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/settings/options.h"
#include "debugger/shell_calls/shell_calls.h"
#include "platform/text.h"

#include <charconv>

namespace kaldran::debugger {
namespace {

constexpr int kConnectFailed = -1;
constexpr std::string_view kConnectFailureLines[] = {"CANNOT INITIALIZE THE QUODB !!", "- Check I/O configuration", ""};

struct FlagWord {
    char letter;
    int number;
    std::uint32_t bit;
    bool sets;
};

constexpr FlagWord kFlagWords[] = {
    {'M', 0, 0x10, true},
    {'M', 1, 0x10, false},
    {'V', 30, 0x01, false},
    {'V', 31, 0x01, true},
};

struct Connection {
    Bus* bus = nullptr;
    Target target;
    HostTargetState host;
};

Connection& connection()
{
    static Connection only;
    return only;
}

} // namespace

HostTargetState& tgt_host()
{
    return connection().host;
}

Target& tgt_target()
{
    return connection().target;
}

void tgt_attach_bus(Bus& bus)
{
    connection().bus = &bus;
}

bool tgt_real_time_mode()
{
    return dbg_options().real_time;
}

bool tgt_start_emulator()
{
    const DebuggerOptions& options = dbg_options();
    const TargetConnect connect{
        .io_base = options.io_base,
        .target_flags = options.target_flags,
        .processor_name = to_lower(options.processor_name),
        .board_file = path_search(options.board_file, SearchList::ConfigDirList).path,
    };
    Bus* bus = connection().bus;
    // Without a bus tgt_connect is not called, and the start fails just as it does for a refused
    // connection.
    tgt_host().connected = bus && tgt_connect(tgt_target(), *bus, connect);
    if (!tgt_host().connected)
        tgt_init_failed(kConnectFailureLines, kConnectFailed);
    return tgt_host().connected;
}

void tgt_init_failed(std::span<const std::string_view> lines, int code)
{
    cmd_maximize_window();
    cmd_printf(ERROR_MSG, "\rInit error %d", code);
    for (const std::string_view line : lines)
        cmd_printf(ERROR_MSG, "\r%s", line);
    cmd_print(CMD_ECHO, "\rType QUIT to exit");
}

void tgt_stop_emulator()
{
    tgt_disconnect(tgt_target());
    // Replacing the whole record clears the flags, the last stop and the words read ahead in one
    // step; only the PC is carried over.
    tgt_host() = {.pc = tgt_host().pc};
}

std::uint32_t tgt_parse_m_option(std::string_view word, std::uint32_t flags)
{
    if (word.empty())
        return flags;
    int number = 0;
    // With no digits after the letter, from_chars leaves the number at 0, so "m" acts as "m0".
    // Given flags 0x11, "v30" clears bit 0x01 and returns 0x10; a word that matches no row changes
    // nothing.
    std::from_chars(word.data() + 1, word.data() + word.size(), number);
    for (const FlagWord& row : kFlagWords)
        if (row.letter == to_upper(word.front()) && row.number == number)
            return row.sets ? flags | row.bit : flags & ~row.bit;
    return flags;
}

bool tgt_access(TargetCode code, TargetRequest request)
{
    // Any other request may make the words read ahead stale, so they are dropped before it is
    // sent, even if it then fails.
    if (code != TGT_READ_FIELD && code != TGT_READ_REG)
        tgt_host().held_words.clear();
    return tgt_host().connected && tgt_request(tgt_target(), code, request);
}

void tgt_reset_processor()
{
    if (tgt_request(tgt_target(), TGT_RESET))
        tgt_host().running = false;
}

} // namespace kaldran::debugger
