#include "simulator/scan_controller.h"

#include "simulator/data_path.h"
#include "simulator/dsp_time.h"
#include "simulator/machine.h"

#include <algorithm>
#include <functional>

namespace kaldran::sim {
namespace {

constexpr std::uint16_t kControllerRevision = 1;
constexpr std::uint16_t kPathActionMask = 0xF000;
constexpr std::uint64_t kEndlessRun = UINT64_MAX;

constexpr bool is_setting(unsigned offset)
{
    return offset < 2 * kScanBankPorts;
}

std::uint16_t& setting(ScanControllerState& scan, unsigned offset)
{
    return scan.ports[offset / 2];
}

// The count ports hold one less than the number of bits or clocks.
std::uint64_t programmed_count(ScanControllerState& scan)
{
    return (std::uint64_t{setting(scan, SCANREG_COUNT_HIGH)} << kScanWordBits | setting(scan, SCANREG_COUNT)) + 1;
}

const ScanFamily& family_of(const Machine& machine)
{
    return scan_family(machine.model.family);
}

ScanImage image_of(std::uint32_t word)
{
    return {static_cast<std::uint16_t>(word), static_cast<std::uint16_t>(word >> kScanWordBits)};
}

bool is_data_path(const Machine& machine, unsigned path, std::uint32_t bits)
{
    return (path == kDataPath || path == kRevisionPath) && bits == family_of(machine).data_path_bits;
}

bool is_control_path(const Machine& machine, unsigned path, std::uint32_t bits)
{
    return path == kControlPath && bits == family_of(machine).control_path_bits;
}

void select_path(Machine& machine, unsigned path)
{
    if (!dsp_on_scan_path(machine))
        return;
    ScanControllerState& scan = machine.state.scan;
    if (path == kControlPath || (path == kFreeRunPath && scan_controller_holds_dsp(scan)))
        machine.state.dsp.idl = 0;
    if (path == kFreeRunPath) {
        scan_controller_release(scan);
        return;
    }
    dsp_take_over(machine);
    scan.scan_state = kScanStateHalted;
    scan.clocking = 0;
}

ScanImage capture(const Machine& machine, unsigned path, std::uint32_t bits)
{
    const MachineState& state = machine.state;
    if (!dsp_on_scan_path(machine))
        return {};
    if (is_data_path(machine, path, bits))
        return capture_data_path(family_of(machine), state.dsp, state.scan.instruction);
    if (is_control_path(machine, path, bits))
        return image_of(state.scan.control_path);
    const SiliconRevision* revision = find_silicon(machine.model.silicon);
    if (path == kRevisionPath && bits <= kRevisionBitsMax && revision != nullptr)
        return image_of(revision->signature);
    return {};
}

// Out of line, as is obey: the ports that the driver uses for every word stay quick.
[[gnu::noinline]] void apply_shift(Machine& machine)
{
    ScanControllerState& scan = machine.state.scan;
    if (!dsp_on_scan_path(machine) || !scan_controller_holds_dsp(scan))
        return;
    if (is_control_path(machine, scan.shift_path, scan.shift_bits)) {
        const std::uint32_t word = std::uint32_t{scan.incoming[1]} << kScanWordBits | scan.incoming[0];
        scan.control_path = word & ((1U << scan.shift_bits) - 1);
    } else if (is_data_path(machine, scan.shift_path, scan.shift_bits)) {
        const ImageOrder order = load_data_path(family_of(machine), scan.incoming, machine.state.dsp, scan.instruction);
        scan.reset_armed = order == ImageOrder::Reset ? 1 : 0;
        if (order == ImageOrder::Execute)
            machine.processor.execute(scan.instruction);
    }
}

// The later shifts of a list follow the first without a gap and have no dummy word. They are known by their count,
// which is just the length of the path.
bool begins_with_dummy(const Machine& machine, std::uint16_t control, unsigned path, std::uint32_t count)
{
    return reads_fifo(shift_direction(control)) && (control & kControlNoDummyWord) == 0 && count > kScanWordBits &&
           !is_data_path(machine, path, count) && !is_control_path(machine, path, count);
}

void start_shift(Machine& machine, std::uint16_t path)
{
    ScanControllerState& scan = machine.state.scan;
    const std::uint16_t control = setting(scan, SCANREG_CONTROL);
    const auto count = static_cast<std::uint32_t>(programmed_count(scan));
    const std::uint32_t dummies = begins_with_dummy(machine, control, path, count) ? 1 : 0;

    scan.shift_path = path;
    scan.shift_bits = count - dummies * kScanWordBits;
    scan.dummy_words = dummies;
    scan.write_count = writes_fifo(shift_direction(control)) ? scan_words(count) : 0;
    scan.read_count = reads_fifo(shift_direction(control)) ? scan_words(count) : 0;
    scan.written = 0;
    scan.read = 0;
    if (scan.read_count != 0)
        scan.captured = capture(machine, path, scan.shift_bits);
}

// The shift takes its count of words, in order: first its dummy words, which are lost, then the image, which ends at
// the size of the FIFO. The last word applies the shift.
void write_fifo(Machine& machine, ScanControllerState& scan, std::span<const std::uint16_t> words)
{
    if (scan.written >= scan.write_count)
        return;
    const auto taken = static_cast<std::uint32_t>(std::min<std::size_t>(words.size(), scan.write_count - scan.written));
    const std::uint32_t dummies =
        scan.written < scan.dummy_words ? std::min(taken, scan.dummy_words - scan.written) : 0;
    if (const std::uint32_t first = scan.written + dummies - scan.dummy_words; first < kScanFifoWords)
        std::copy_n(words.begin() + dummies, std::min(taken - dummies, kScanFifoWords - first), &scan.incoming[first]);
    scan.written += taken;
    if (scan.written == scan.write_count)
        apply_shift(machine);
}

// The capture gives its count of words in the same way. A dummy word, a word beyond the size of the FIFO and a read
// after the last give 0.
void read_fifo(ScanControllerState& scan, std::span<std::uint16_t> words)
{
    const auto given = static_cast<std::uint32_t>(
        scan.read < scan.read_count ? std::min<std::size_t>(words.size(), scan.read_count - scan.read) : 0);
    const std::uint32_t dummies = scan.read < scan.dummy_words ? std::min(given, scan.dummy_words - scan.read) : 0;
    std::ranges::fill(words, 0);
    if (const std::uint32_t first = scan.read + dummies - scan.dummy_words; first < kScanFifoWords)
        std::copy_n(&scan.captured[first], std::min(given - dummies, kScanFifoWords - first), words.begin() + dummies);
    scan.read += given;
}

void start_clocking(Machine& machine)
{
    ScanControllerState& scan = machine.state.scan;
    scan.cycles_clocked = 0;
    if (!dsp_on_scan_path(machine))
        return;
    select_path(machine, kDataPath);
    machine.state.dsp.idl = 0;

    const auto end = static_cast<ScanEndAction>(setting(scan, SCANREG_PATHEND));
    if (scan.reset_armed != 0) {
        scan.reset_armed = 0;
        machine.processor.reset();
        machine.processor.start();
    } else if (end == ScanEndAction::SingleStep) {
        scan.cycles_clocked = static_cast<std::uint32_t>(machine.processor.step().cycles);
    } else {
        scan.cycles_left = end == ScanEndAction::UntilHalted ? kEndlessRun : programmed_count(scan);
        scan.clocking = 1;
    }
}

// Moving the scan state ends a run. It does not take a DSP that runs free.
void move_state(ScanControllerState& scan, std::uint16_t state)
{
    scan.clocking = 0;
    if (scan_controller_holds_dsp(scan))
        scan.scan_state = state;
}

// The processor stays as it is, held or free.
void reset_controller(ScanControllerState& scan)
{
    scan.ports = {};
    scan.write_count = 0;
    scan.read_count = 0;
    scan.clocking = 0;
}

// The commands that obey acts on. The status ports are always fresh, and the other commands prepare for what happens
// in these at once, so they are taken without a call.
constexpr bool is_obeyed(ScanCommand command)
{
    switch (command) {
    case ScanCommand::SelectPath:
    case ScanCommand::Clock:
    case ScanCommand::MoveToState1:
    case ScanCommand::MoveToState2:
    case ScanCommand::MoveToState4:
    case ScanCommand::Reset:
        return true;
    default:
        return false;
    }
}

[[gnu::noinline]] void obey(Machine& machine, ScanCommand command)
{
    ScanControllerState& scan = machine.state.scan;
    const std::uint16_t path_word = setting(scan, SCANREG_PATH);
    switch (command) {
    case ScanCommand::SelectPath:
        select_path(machine, path_word & kPathNumberMask);
        if ((path_word & kPathActionMask) == kPathShift)
            start_shift(machine, path_word & kPathNumberMask);
        break;
    case ScanCommand::Clock:
        start_clocking(machine);
        break;
    case ScanCommand::MoveToState1:
        move_state(scan, kScanStateStopped);
        break;
    case ScanCommand::MoveToState2:
        move_state(scan, kScanStateHalted);
        break;
    case ScanCommand::MoveToState4:
        move_state(scan, kScanStatePaused);
        break;
    case ScanCommand::Reset:
        reset_controller(scan);
        break;
    default:
        break;
    }
}

std::uint32_t counter(const ScanControllerState& scan)
{
    return ~(scan.cycles_clocked + kCounterOverhead);
}

// Inline in the bank too, where the driver polls for every word of a shift.
[[gnu::always_inline]] inline std::uint16_t read_port(ScanControllerState& scan, unsigned offset)
{
    // The driver polls this port for every word of a shift.
    if (offset == SCANREG_FIFOSTAT)
        return (scan.read < scan.read_count ? kFifoReadReady : 0) | (scan.scan_state & kScanStateMask);

    switch (offset) {
    case SCANREG_RDFIFO: {
        std::uint16_t word = 0;
        read_fifo(scan, std::span(&word, 1));
        return word;
    }
    case SCANREG_STATUS1:
        return scan.clocking != 0 ? kStatusBusy : 0;
    case SCANREG_REVISION:
        return static_cast<ScanReadback>(setting(scan, SCANREG_MODE)) == ScanReadback::Revision ? kControllerRevision
                                                                                                : 0;
    case SCANREG_COUNTER:
        return static_cast<std::uint16_t>(counter(scan));
    case SCANREG_COUNTER_HIGH:
        return static_cast<std::uint16_t>(counter(scan) >> kScanWordBits);
    case SCANREG_HANDSHAKE:
        return kHandshakeReady;
    default:
        return is_setting(offset) ? setting(scan, offset) : 0;
    }
}

// `scan` is the machine's.
[[gnu::always_inline]] inline void write_port(Machine& machine, ScanControllerState& scan, unsigned offset,
                                              std::uint16_t value)
{
    if (offset == SCANREG_COMMAND) {
        if (const auto command = static_cast<ScanCommand>(value); is_obeyed(command))
            obey(machine, command);
    } else if (offset == SCANREG_WRFIFO) {
        write_fifo(machine, scan, std::span(&value, 1));
    } else if (offset == SCANREG_RESET) {
        reset_controller(scan);
    } else if (is_setting(offset)) {
        setting(scan, offset) = value;
    }
}

// The FIFOs as the controller's driver polls them, refreshing a status that is always fresh.
bool is_own_fifo(const FifoPorts& fifo)
{
    const FifoPorts own{
        .command = SCANREG_COMMAND,
        .refresh = static_cast<std::uint16_t>(ScanCommand::RefreshFifo),
        .status = SCANREG_FIFOSTAT,
        .full = kFifoWriteFull,
        .ready = kFifoReadReady,
        .write_port = SCANREG_WRFIFO,
        .read_port = SCANREG_RDFIFO,
        .polls = fifo.polls,
    };
    return fifo == own && fifo.polls != 0;
}

// How many words of a transfer find their FIFOs ready at the first poll. The write FIFO is never full, and the read
// FIFO holds what is left of the capture, which no write changes, not even one that completes the shift.
std::size_t words_ready(const ScanControllerState& scan, std::size_t outgoing, std::size_t incoming)
{
    const std::size_t readable = scan.read < scan.read_count ? scan.read_count - scan.read : 0;
    return incoming <= readable ? std::max(outgoing, incoming) : readable;
}

// Whether a word read lands where a later word is still to be written.
bool reads_ahead_of_writes(std::span<const std::uint16_t> outgoing, std::span<const std::uint16_t> incoming)
{
    const std::less<const std::uint16_t*> before;
    return before(outgoing.data(), incoming.data()) && before(incoming.data(), outgoing.data() + outgoing.size());
}

[[gnu::noinline]] std::uint16_t in16_by_bus(Bus& bus, Port port)
{
    return bus.in16(port);
}

[[gnu::noinline]] void out16_by_bus(Bus& bus, Port port, std::uint16_t value)
{
    bus.out16(port, value);
}

[[gnu::noinline]] std::uint16_t read_in_turn(const ControllerBank& bank, unsigned offset)
{
    const DspTurn turn(bank.machine, HostActivity::Polling, bank.idle_polls);
    return scan_controller_read(bank.machine, offset);
}

[[gnu::noinline]] void write_in_turn(const ControllerBank& bank, unsigned offset, std::uint16_t value)
{
    const DspTurn turn(bank.machine, HostActivity::Polling, bank.idle_polls);
    scan_controller_write(bank.machine, offset, value);
}

} // namespace

std::uint16_t scan_controller_read(Machine& machine, unsigned offset)
{
    return read_port(machine.state.scan, offset);
}

void scan_controller_write(Machine& machine, unsigned offset, std::uint16_t value)
{
    write_port(machine, machine.state.scan, offset, value);
}

// No read starts or ends a run.
// Inline in the write and read that come together, as for every poll of a shift.
[[gnu::always_inline]] inline std::uint16_t bank_in16(void* bank, Port base, unsigned offset)
{
    ControllerBank& ports = *static_cast<ControllerBank*>(bank);
    if (!is_scan_port(offset)) [[unlikely]] {
        ports.quiet = false;
        return in16_by_bus(ports.bus, port_at(base, offset));
    }
    if (!ports.quiet) [[unlikely]] {
        if (!scan_controller_is_still(ports.state.scan))
            return read_in_turn(ports, offset);
        DspTurn::while_still(ports.state, ports.idle_polls);
        ports.quiet = true;
    }
    return read_port(ports.state.scan, offset);
}

[[gnu::always_inline]] inline void bank_out16(void* bank, Port base, unsigned offset, std::uint16_t value)
{
    ControllerBank& ports = *static_cast<ControllerBank*>(bank);
    if (!is_scan_port(offset)) [[unlikely]] {
        ports.quiet = false;
        return out16_by_bus(ports.bus, port_at(base, offset), value);
    }
    if (scan_controller_may_start(offset, value)) {
        ports.quiet = false;
        return write_in_turn(ports, offset, value);
    }
    if (!ports.quiet) [[unlikely]] {
        if (!scan_controller_is_still(ports.state.scan))
            return write_in_turn(ports, offset, value);
        DspTurn::while_still(ports.state, ports.idle_polls);
        ports.quiet = true;
    }
    write_port(ports.machine, ports.state.scan, offset, value);
}

std::uint16_t scan_controller_bank_in16(void* bank, Port base, unsigned offset)
{
    return bank_in16(bank, base, offset);
}

void scan_controller_bank_out16(void* bank, Port base, unsigned offset, std::uint16_t value)
{
    bank_out16(bank, base, offset, value);
}

std::uint16_t scan_controller_bank_out_in16(void* bank, Port base, unsigned written, std::uint16_t value, unsigned read)
{
    bank_out16(bank, base, written, value);
    return bank_in16(bank, base, read);
}

// Each word is what its poll, write, poll and read through the bank would be: nothing but the write and the read. The
// writes can all go first, since no write changes what a read gives and no read what a write takes, unless a read
// lands on a word that is still to be written.
std::size_t scan_controller_bank_fifo_words(void* bank, Port /*base*/, const FifoPorts& fifo,
                                            std::span<const std::uint16_t> outgoing, std::span<std::uint16_t> incoming)
{
    ControllerBank& ports = *static_cast<ControllerBank*>(bank);
    if (!is_own_fifo(fifo) || (outgoing.empty() && incoming.empty()) || reads_ahead_of_writes(outgoing, incoming))
        return 0;
    // As the first poll would find it.
    if (!ports.quiet) {
        if (!scan_controller_is_still(ports.state.scan))
            return 0;
        DspTurn::while_still(ports.state, ports.idle_polls);
        ports.quiet = true;
    }
    ScanControllerState& scan = ports.state.scan;
    const std::size_t words = words_ready(scan, outgoing.size(), incoming.size());
    write_fifo(ports.machine, scan, outgoing.first(std::min(words, outgoing.size())));
    read_fifo(scan, incoming.first(std::min(words, incoming.size())));
    return words;
}

void scan_controller_clock(Machine& machine, std::uint64_t cycles)
{
    ScanControllerState& scan = machine.state.scan;
    if (scan.clocking == 0)
        return;
    const RunResult run = machine.processor.run(std::min(cycles, scan.cycles_left));
    scan.cycles_clocked += static_cast<std::uint32_t>(run.cycles);
    if (scan.cycles_left != kEndlessRun)
        scan.cycles_left -= std::min(run.cycles, scan.cycles_left);
    if (run.trapped || scan.cycles_left == 0)
        scan.clocking = 0;
}

} // namespace kaldran::sim
