// The messages for the entries of the target's error stack.
#include "debugger/shell/settings/options.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"

#include <algorithm>
#include <iterator>

namespace kaldran::debugger {
namespace {

// What the "%" conversions of a text stand for.
enum class Detail { None, Address, BoardFile, ProcessorAndBoardFile };

// Pairs an error code with its message. With a detail other than None the text serves as a
// pc_format string, so its conversions must agree in number, order and type with the arguments
// error_text passes for that detail.
struct ErrorText {
    int code;
    std::string_view text;
    // A text without a detail is returned unformatted, so a conversion in it would be shown as it
    // stands.
    Detail detail = Detail::None;
};

// Some of these come only from emulators for other processors.
constexpr ErrorText kErrorTexts[] = {
    {-2148, "Emulator not communicating with target"},
    {-2144, "Execution error"},
    {-2141, "Register access error"},
    {-2140, "Memory access error at %08lx", Detail::Address},
    {-2120, "Cannot allocate host memory"},
    {-2082, "Lost power (or cable disconnected)"},
    {-2081, "Lost processor clock"},
    {-2080, "Command timed out, emulator busy"},
    {-2072, "Cannot find \"%s\" in \"%s\"", Detail::ProcessorAndBoardFile},
    {-2071, "Cannot find configuration file: \"%s\"", Detail::BoardFile},
    {-2070, "Emulator I/O address is invalid"},
    {-2065, "Cannot restart processor"},
    {-2064, "Cannot read processor status"},
    {-2063, "Cannot reset the processor"},
    {-2062, "Cannot halt the processor"},
    {-2060, "Processor is already running"},
    {-2053, "Cannot map into reserved memory: %08lx", Detail::Address},
    {-2052, "Memory access outside valid range: %08lx", Detail::Address},
    {-2051, "Invalid memory attribute"},
    {-2050, "Memory map table full"},
    {-2046, "Unexpected breakpoint at %08lx", Detail::Address},
    {-2044, "No breakpoint at %08lx", Detail::Address},
    {-2043, "Cannot clear breakpoint at %08lx", Detail::Address},
    {-2042, "Cannot set/verify breakpoint at %08lx", Detail::Address},
    {-2041, "Breakpoint already exists at %08lx", Detail::Address},
    {-2040, "Breakpoint table full"},
    {-2032, "Can not set register to monitor memory%08lx", Detail::Address},
    {-2030, "Invalid register"},
    {-2020, "Invalid memory attribute"},
    {-2012, "Can not perform command while running"},
    {-2011, "Command disabled"},
    {-1260, "Memory access from odd address: %08lx", Detail::Address},
    {-1206, "Cannot set/verify breakpoint at %08lx", Detail::Address},
    {-1203, "Invalid target revision"},
    {-1202, "Lost target power or clock "},
    {-1200, "Processor access timeout at %08lx", Detail::Address},
    {-1128, "Emulator chip not responding"},
    {-1111, "Cannot acquire use of EMU0/1"},
    {-1110, "Invalide scan path"},
    {-1109, "Emulator memory error"},
    {-1108, "Emulator translation error"},
    {-1106, "Cannot open  emulator process"},
    {-1105, "Cannot release emulator process"},
    {-1104, "Cannot acquire emulator process"},
    {-1011, "Instruction invalid for this chip"},
};

// Looks the code up in the table and fills in what its detail asks for: the address comes from the
// error, the board file and processor name from the options. Code -2140 at address 0x1000 gives
// "Memory access error at 00001000".
std::string error_text(const TargetError& error)
{
    const auto* known = std::ranges::find(kErrorTexts, static_cast<int>(error.code), &ErrorText::code);
    // A code that is not in the table still yields a message made of raw numbers: code -3000,
    // request 5 and address 0x20 give "TARGET ERROR:#-3000,cmd:5,addr:20".
    if (known == std::end(kErrorTexts))
        return pc_format("TARGET ERROR:#%d,cmd:%d,addr:%lx", error.code, error.request, error.address);
    const DebuggerOptions& options = dbg_options();
    switch (known->detail) {
    case Detail::Address:
        return pc_format(known->text, error.address);
    case Detail::BoardFile:
        return pc_format(known->text, options.board_file);
    case Detail::ProcessorAndBoardFile:
        return pc_format(known->text, options.processor_name, options.board_file);
    default:
        return std::string(known->text);
    }
}

// A target that no longer answers while it runs is not asked again by the real-time refresh.
constexpr int kProcessorAccessTimeout = -1200;

// Some registers are also memory words, and some memory words registers.
void take_notice(TargetErrorCode code)
{
    if (code == TargetErrorCode::RegisterWritten)
        dbg_raise_updates(WIN_F_MEMORY);
    else if (code == TargetErrorCode::PeripheralWritten)
        dbg_raise_updates(WIN_F_REGISTERS);
}

} // namespace

// Takes entries off the target's error stack, newest first, and prints them unless the mode is
// Discard. Returns how many it took, printed or not, leaving out notices met in profiler mode.
// After a result of 0 a fatal entry can still be waiting on the stack.
int dbg_report_target_errors(ErrorReport mode)
{
    int taken = 0;
    while (const TargetError* newest = tgt_error_find(tgt_target())) {
        // The copy is needed because the entry is removed before its fields are used.
        const TargetError error = *newest;
        // Outside Everything mode a fatal entry ends the loop before it is removed, so it stays on
        // the stack together with the older entries beneath it.
        if (mode != ErrorReport::Everything && (error.classes & TGT_ERRC_FATAL) != 0)
            break;
        tgt_error_remove(tgt_target(), newest);

        // This happens in every mode, so even a timeout that is not printed stops the refresh.
        if (static_cast<int>(error.code) == kProcessorAccessTimeout)
            dbg_shell().real_time_rate = 0;
        const bool notice = (error.classes & TGT_ERRC_NOTICE) != 0;
        if (!notice || !dbg_shell().profiler_mode)
            ++taken;
        if (notice) {
            take_notice(error.code);
            // The notice itself is not printed, and the change of mode silences the older entries
            // too. They are still removed and counted, until a fatal one ends the loop.
            mode = ErrorReport::Discard;
        }
        if (mode != ErrorReport::Discard)
            cmd_printf(ERROR_MSG, "\r --- %s", error_text(error));
    }
    return taken;
}

} // namespace kaldran::debugger
