// One run of a control centre: the options are parsed, the actions run in the program's fixed order, and the first
// that fails ends the run. The other programs follow KPAN30's design, so many shared actions have its prefix, cc30_.
#pragma once

#include "boards/access/host_interface.h"
#include "boards/centres/pager.h"
#include "boards/centres/requests.h"
#include "platform/format.h"
#include "platform/program.h"

#include <array>
#include <functional>

namespace kaldran::boards {

// What tells one control centre from another in the code that they share.
struct CentreProfile {
    std::string_view board_name;
    std::string_view version;
    std::size_t longest_option = 100;
    bool pages_help = false; // without -p
    std::string (*error_text)(int status) = nullptr;

    std::uint8_t reset_field = kControlRun;
    std::array<std::string_view, 4> reset_states; // by the field's value

    std::string_view flag_data_label = "FLAG STATUS";
    std::string_view sys_status_label = "SYS STATUS flag rg";
    bool has_dpram = false;
    bool device_id_with_flags = false; // -frdi's line calls for the flag group's empty line, not the first group's

    std::string_view default_window_note = "will be switched off on exit";
    bool clears_old_sb_error = false; // before a write or a dump
    bool writes_whole_words = false;  // and not as two half words
};

struct Centre {
    const CentreProfile& profile;
    Requests requests = {};
    Pager pager = {};
    int exit_value = 0;       // the last value that a display has read
    bool default_smp = false; // the run has switched the window on for its own use

    template <typename... Args>
    void say(std::string_view format, const Args&... args)
    {
        cc_put_text(pager, pc_format(format, args...));
    }
};

struct FlagName {
    std::string text;
    bool valid = true; // the board has the register
};

// A board as the shared actions need it, over whichever layer its program stands on. A failure ends the run.
class CentreBoard {
public:
    virtual ~CentreBoard() = default;

    virtual const HostInterface& host() const = 0;

    // Comes before every use of CONTROL, SYS_STATUS and the SMP window's pages.
    virtual void prepare() {}

    virtual FlagName flag_name(std::uint8_t selector) = 0;
    virtual std::uint8_t sys_status() = 0;
    virtual void signal(HostSignal signal) = 0;

    // Segment 0 is off.
    virtual std::uint16_t smp_segment() = 0;
    virtual void set_smp_segment(std::uint16_t segment) = 0;
    virtual unsigned smp_windows() const { return 1; }

    // Brings a byte's page into a window.
    virtual FarPointer map_sb(ByteAddress address, unsigned window) = 0;
};

struct CentreProgram {
    Rules options;
    std::vector<UsagePage> usage;
    std::function<void()> actions;
};

// Gives the exit value, or 255 after the usage or an error.
int cc_main(Centre& centre, const CentreProgram& program, const Arguments& arguments);

// Ends the run with the status's error line.
[[noreturn]] void cc_fail(BoardStatus status);

void cc_require(BoardStatus status);

template <typename Value>
Value cc_require(BoardResult<Value> result)
{
    cc_require(result.status);
    return result.value;
}

// For a register that has been set: ends the run unless it has read back what it was given.
void cc_verify(bool reads_back);

// The I/O base that -ipXXX gives, or the default.
Port cc_io_base(const Centre& centre);

// The empty line after a group of actions, if one of them was asked for.
void cc_end_group(Centre& centre, const std::vector<Ask>& group);

// The line of a whole register, which becomes the exit value, and the indented line of one of its fields.
void cc_register_line(Centre& centre, std::string_view label, std::uint8_t value);
void cc_field_line(Centre& centre, std::string_view label, std::string_view state);

constexpr std::string_view on_off(bool on)
{
    return on ? "ON" : "OFF";
}

} // namespace kaldran::boards
