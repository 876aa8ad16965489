#include "boards/centres/usage.h"

#include "boards/centres/kpan30_board.h"

namespace kaldran::boards {
namespace {

// An option and what it does; a description goes on in the same column after a line end.
struct OptionLine {
    std::string form;
    std::string description;
    std::string_view alias = {};
};

using Lines = std::vector<OptionLine>;

enum class Aliases { Hidden, Shown };

constexpr std::size_t kDescriptionColumn = 19;

std::string laid_out(const Lines& lines, Aliases aliases = Aliases::Hidden)
{
    std::string text;
    for (const OptionLine& line : lines) {
        const bool with_alias = aliases == Aliases::Shown && !line.alias.empty();
        text += pc_format("  %-15s- ", with_alias ? pc_format("%-5s(%s)", line.form, line.alias) : line.form);
        for (const char c : line.description) {
            text += c;
            if (c == '\n')
                text.append(kDescriptionColumn, ' ');
        }
        text += '\n';
    }
    return text;
}

Lines operator+(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string section(std::string_view heading, const Lines& lines, Aliases aliases = Aliases::Hidden)
{
    return pc_format("\n%s:\n", heading) + laid_out(lines, aliases);
}

constexpr std::string_view kControlHeading = "CONTROL REGISTER setup options";
constexpr std::string_view kFlagHeading = "FLAG REGISTERs and FLAGs control options";
constexpr std::string_view kSbHeading = "SB access options";
constexpr std::string_view kBaseHeading = "ISA-bus base address setup options";

Lines reset_lines(std::string_view running = "DSP is RUNNING; program execution",
                  std::string_view stopped = "DSP is in RESET state")
{
    return {
        {"-c", "display contents of CONTROL REGISTER", "-cd"},
        {"-cr", "display state of DSP RESET", "-crd"},
        {"-cr0", pc_format("set DSP RESET to 'OFF' (%s)", running)},
        {"-cr1", pc_format("set DSP RESET to 'ON'  (%s)", stopped)},
    };
}

Lines cycle_and_glock_lines()
{
    return {
        {"-cc", "display state of SB CYCLE", "-ccd"},
        {"-ccb", "set 8-bit  (byte) SB CYCLE"},
        {"-cch", "set 16-bit (half word) SB CYCLE"},
        {"-ccw", "set 32-bit (word) SB CYCLE"},
        {"-cg", "display state of SB GLOCK", "-cgd"},
        {"-cg0", "set SB GLOCK to 'OFF'"},
        {"-cg1", "set SB GLOCK to 'ON'"},
    };
}

Lines lock_lines()
{
    return {
        {"-cl", "display state of SB LOCK", "-cld"},
        {"-cl0", "set SB LOCK to 'OFF'"},
        {"-cl1", "set SB LOCK to 'ON'"},
    };
}

Lines interrupt_lines()
{
    return {
        {"-cie", "display state of INTERRUPT ENABLE on SB ERROR", "-cied"},
        {"-cie0", "set INTERRUPT ENABLE on SB ERROR to 'OFF'"},
        {"-cie1", "set INTERRUPT ENABLE on SB ERROR to 'ON'"},
        {"-cim", "display state of INTERRUPT ENABLE on\nDSP-to-HOST REQUEST", "-cimd"},
        {"-cim0", "set INTERRUPT ENABLE on DSP-to-HOST REQUEST to 'OFF'"},
        {"-cim1", "set INTERRUPT ENABLE on DSP-to-HOST REQUEST to 'ON'"},
    };
}

// With a program's own lines for a further status flag, and for further registers.
Lines flag_lines(const Lines& status_flags, const Lines& registers)
{
    const Lines first = {
        {"-fsr", "display contents of FLAG SELECTOR REGISTER"},
        {"-fsrXX", "set FLAG SELECTOR REGISTER to the XX hex value"},
        {"-fr", "display contents of current FLAG REGISTER"},
        {"-frXX", "set current FLAG REGISTER to the XX hex value"},
        {"-frs (-fd)", "display contents of SYS_STATUS flag register"},
        {"-fe", "display state of SB ERROR flag", "-fed"},
        {"-fe0", "clear SB ERROR"},
        {"-fh", "display state of DSP-to-HOST_REQUEST flag", "-fhd"},
        {"-fh0", "clear DSP-to-HOST REQUEST "},
    };
    const Lines middle = {
        {"-fb", "display state of SB ACKNOWLEDGE flag", "-fbd"},
        {"-fm1", "generate HOST-to-DSP REQUEST"},
    };
    return first + status_flags + middle + registers +
           Lines{{"-frdi", "display contents of DEVICE ID #0/#1 flag registers"}};
}

// `window` ends each description.
Lines dump_lines(std::string_view keyword, std::string_view memory, std::string_view window = {})
{
    return {
        {pc_format("%sSA,EA", keyword),
         pc_format("display %s 32-bit data words from the SA start hex address\nup to the EA end hex address%s", memory,
                   window)},
        {pc_format("%sSA@hS,EA@hE", keyword),
         pc_format(
             "display %s 16-bit data words from the S-th (0..1) word with\n32-bit word SA start hex address up to "
             "the E-th (0..1) word\nwith 32-bit word EA end hex address%s",
             memory, window)},
        {pc_format("%sSA@bS,EA@bE", keyword),
         pc_format("display %s 8-bit bytes from the S-th (0..3) byte with 32-bit\nword SA start hex address up to the "
                   "E-th (0..3) byte with\n32-bit word EA end hex address%s",
                   memory, window)},
    };
}

// `window` ends each description, and has a line of its own in the first.
Lines write_lines(std::string_view keyword, std::string_view address, std::string_view window = {})
{
    return {
        {pc_format("%sA,XXXXXXXX", keyword), pc_format("write XXXXXXXX hex 32-bit data to the %s address%s%s", address,
                                                       window.empty() ? "" : "\n", trimmed(window))},
        {pc_format("%sA@hS,XXXX", keyword),
         pc_format("write XXXX hex 16-bit data to the S-th word (0..1) with\n32-bit word %s address%s", address,
                   window)},
        {pc_format("%sA@bS,XX", keyword),
         pc_format("write XXXX hex 8-bit data (byte) to the S-th byte (0..3)\nwith 32-bit word %s address%s", address,
                   window)},
    };
}

constexpr std::string_view kSbAddress = "AAAAAA hex SB";

Lines one_window_sb_lines()
{
    const Lines mapper = {
        {"-ba", "display contents of SB PAGE MAPPER (SBPM) register", "-bad"},
        {"-balXXXXXX", "load SBPM register to access the SB page with 32-bit\nword at XXXXXX hex SB address"},
    };
    return mapper + dump_lines("-bd", "SB") + write_lines("-bw", kSbAddress);
}

Lines smp_lines()
{
    return {
        {"-imXXXXX", "set memory base address for ISA-bus Memory I/F (SMP) to\nXXXXX (default=-imD8000)"},
        {"-im", "display current memory base address for ISA-bus Memory I/F"},
        {"-im0", "switch off ISA-bus Memory I/F on exit"},
    };
}

Lines base_address_lines()
{
    return Lines{{"-ipXXX", "set I/O base address for ISA-bus I/O I/F to XXX\n(default=-ip350)"}} + smp_lines();
}

std::string other_options()
{
    return section("other options", {
                                        {"-p", "provide page-by-page display output"},
                                        {"-?", "display current help information"},
                                    });
}

OptionLine state_folder_line(const Kpan30Build& build, std::string_view form, std::string_view file)
{
    return {std::string(form), pc_format("set disk path for the %s file\n(default is disk path for the %s.EXE file)",
                                         file, build.program_name)};
}

Lines kpan30_reset_lines(const Kpan30Build& build)
{
    return {
        {"-cre", pc_format("set DSP RESET under the %s control, save DSP RESET\nstate in the $CR$XXX.K30 file",
                           build.emuctl_name)},
        {"-crs", "restore DSP RESET state from the $CR$XXX.K30 file"},
        state_folder_line(build, "-crfPATH", "$CR$XXX.K30"),
    };
}

constexpr std::string_view kUsingWindow0 = " using SMP#0";
constexpr std::string_view kUsingWindowN = " using SMP#N (N=0..1)";

Lines kpan30_sb_read_lines()
{
    const Lines mappers = {
        {"-ba", "display contents of SB PAGE MAPPER (SBPM) #0/#1 registers"},
        {"-baN", "display contents of SBPM#N register (N=0..1)"},
        {"-balXXXXXX", "load SBPM#0 for the 32-bit word at XXXXXX hex SB address"},
        {"-baNlXXXXXX", "load SBPM#N for the 32-bit word at XXXXXX hex SB address"},
    };
    return mappers + dump_lines("-bd", "SB", kUsingWindow0) + dump_lines("-bNd", "SB", kUsingWindowN);
}

Lines kpan30_dpram_lines()
{
    const Lines dump = {
        {"-dmdSA,EA", "display DPRAM 32-bit data words from the SA start hex\naddress up to the EA end hex address"},
        {"-dmdSA@hS,EA@hE", "display DPRAM 16-bit data words from the S-th (0..1) word\nat SA hex address up to the "
                            "E-th (0..1) word at EA"},
        {"-dmdSA@bS,EA@bE", "display DPRAM 8-bit bytes from the S-th (0..3) byte\nat SA hex address up to the E-th "
                            "(0..3) byte at EA"},
    };
    const Lines fixed_words = {
        {"-drh", "display DSP-to-HOST REQUEST word and clear the request"},
        {"-drhXXXX", "write XXXX hex data to the DSP-to-HOST REQUEST word"},
        {"-drm", "display HOST-to-DSP REQUEST word"},
        {"-drmXXXX", "write XXXX hex data to the HOST-to-DSP REQUEST word and\ngenerate the request"},
        {"-ds", "display state of all DPRAM semaphores"},
        {"-dsN", "display state of DPRAM semaphore #N (N=0..7)"},
    };
    return dump + write_lines("-dmw", "AAA hex DPRAM") + fixed_words;
}

Lines kpan30_interface_lines(const Kpan30Build& build)
{
    const Lines config = {
        {"-ic", "display current configuration of ISA-bus I/F"},
        {"-icX", "set configuration #X of ISA-bus I/F (X=0..5)"},
        state_folder_line(build, "-icfPATH", "$IC$XXX.K30"),
    };
    const Lines two_modes = {
        {"-idXXXXX", "set memory base address for dual-page/16KB ISA-bus DPRAM\nI/F to XXXXX (default=-idD4000)"},
        {"-idsXXXXX", "set memory base address for single-page/32KB ISA-bus DPRAM\nI/F to XXXXX (default=-idD0000)"},
    };
    const Lines one_mode = {
        {"-idXXXXX", "set memory base address for ISA-bus DPRAM I/F to XXXXX\n(default=-idD4000)"},
    };
    const Lines last = {
        {"-id", "display current memory base address for ISA-bus DPRAM I/F"},
        {"-id0", "switch off ISA-bus DPRAM I/F on exit"},
        {"-epXXX", pc_format("set I/O base address for %s to XXX (default=-ep240)", build.emuctl_name)},
    };
    return config + base_address_lines() + (build.revision.dpram_paged() ? two_modes : one_mode) + last;
}

Lines kpan30_emuctl_lines(const Kpan30Build& build)
{
    return {
        {"-ei", pc_format("connect %s to %s", build.emuctl_name, build.onboard_dsp_in_usage)},
        {"-ex",
         pc_format("connect %s to external %s DSP via active\nbuffer pod", build.emuctl_name, build.external_dsp)},
        {"-er", pc_format("reset %s", build.emuctl_name)},
    };
}

} // namespace

std::vector<UsagePage> cc30_usage(const Kpan30Build& build)
{
    return {
        {pc_format("usage:  %s [option1] ...  [option10]\n", build.program_name) +
         section(kControlHeading, reset_lines() + kpan30_reset_lines(build) + cycle_and_glock_lines())},
        {laid_out(lock_lines() + interrupt_lines())},
        {section(kFlagHeading, flag_lines({{"-fdh", "display state of DSP-to-HOST_REQUEST_via_DPRAM flag"}}, {})), 9},
        {section(kSbHeading, kpan30_sb_read_lines())},
        {laid_out(write_lines("-bw", kSbAddress, kUsingWindow0) + write_lines("-bNw", kSbAddress, kUsingWindowN))},
        {section("DPRAM access options", kpan30_dpram_lines())},
        {laid_out({{"-dsN,X", "set DPRAM semaphore #N (N=0..7) to X (X=0..1)"}})},
        {section("ISA-bus I/F configuration and base address setup options", kpan30_interface_lines(build)), 5},
        {section(pc_format("%s control options", build.emuctl_name), kpan30_emuctl_lines(build)) + other_options() +
             "\n",
         13},
    };
}

std::vector<UsagePage> cc32_usage()
{
    const Lines ecc = {
        {"-epXXX", "set I/O base address for ECC to XXX(hex) value"},
        {"-ei", "set I/O base address for ECC to default 240H value"},
        {"-ep", "display current I/O base address for ECC"},
        {"-ep0 (-ex)", "deactivate ECC and remove it from ISA-bus I/O address space"},
        {"-er", "reset ECC"},
    };
    return {
        {"usage:  KPAN32 [option#1] ...  [option#10]\n" +
         section(kControlHeading, reset_lines() + cycle_and_glock_lines())},
        {laid_out(lock_lines() + interrupt_lines())},
        {section(kFlagHeading, flag_lines({}, {})), 10},
        {section(kSbHeading, one_window_sb_lines()), 6},
        {section(kBaseHeading, base_address_lines()) + section("emulation controller (ECC) control options", ecc) +
             other_options() + "\n",
         4},
    };
}

std::vector<UsagePage> cc3x_usage()
{
    const Lines control =
        reset_lines("DSP is in the RUN state", "DSP is in the RESET state") + cycle_and_glock_lines() + lock_lines();
    const Lines registers = {
        {"-fc", "display contents of COMPATIBILITY flag rg"},
        {"-fcr", "display state of DSP_PXSX_SFT_RESET_EN bit"},
        {"-fcr0", "clear DSP_PXSX_SFT_RESET_EN bit "},
        {"-fcr1", "set DSP_PXSX_SFT_RESET_EN bit"},
        {"-fds", "display contents of DSP STATUS flag rg"},
        {"-fdsm", "display state of MLOCK bit in DSP STATUS flag rg"},
        {"-fdsr", "display state of MRESET bit in DSP STATUS flag rg"},
    };
    const Lines io_base = {{"-ipXXX", "set I/O address for ISA-bus I/O I/F to XXX (default=-ip350)"}};
    const Lines emulators = {
        {"-epXXX", "set I/O base address for EMUCTL/ECC to XXX(hex) value"},
        {"-ep", "display current I/O base address for ECC"},
        {"-ep0", "close ECC and disconnect it from ISA-bus"},
        {"-ei",
         "EMUCTL: connect EMUCTL to the on-board 'Q3x DSP\nECC:  set I/O base address for ECC to default 240H value"},
        {"-ex", "EMUCTL: connect EMUCTL to external QDSX DSP via QSCN/JTAG pod\nECC:  close ECC and disconnect it from "
                "ISA-bus"},
        {"-er", "reset EMUCTL/ECC"},
    };
    return {
        {"usage:  KPAN3 [option#1] ...  [option#10]\n" + section(kControlHeading, control, Aliases::Shown)},
        {laid_out(interrupt_lines(), Aliases::Shown)},
        {section(kFlagHeading, flag_lines({}, registers), Aliases::Shown), 3},
        {section(kSbHeading, one_window_sb_lines(), Aliases::Shown), 6},
        {section(kBaseHeading, io_base + smp_lines()) +
         section("EMUCTL and ECC emulation controllers options", emulators) +
         section("general system options", {{"-r", "perform software reset of host ISA-bus I/F"}}) + other_options()},
    };
}

} // namespace kaldran::boards
