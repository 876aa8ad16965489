// The requests that set the controller up, read its state and make it clock the processor.
#include "debugger/target/scan/handlers.h"

namespace kaldran::debugger {
namespace {

constexpr std::uint16_t kInitialA = 0x0003;
constexpr std::uint16_t kInitialB = 0x0710;
constexpr std::uint16_t kInitialControl = 0x3082;
constexpr std::uint16_t kResetPinHigh = 0x0808;
constexpr std::uint16_t kResetPinLow = 0x0800;

// The go mode is the low four bits of the request's mode; scan_go ignores the rest.
constexpr std::uint16_t kGoModeMask = 0x000F;
constexpr std::uint16_t kControlLowBits = 0x001F;

// Four event bits from the bottom of SCANREG_STATUS0, which scan_status moves up to bits 5 to 8 of
// its answer.
constexpr std::uint16_t kStatusEvents = 0x000F;
constexpr unsigned kStatusEventsShift = 5;

constexpr std::uint16_t kCounterMode = 0x0608;
constexpr std::uint16_t kCounterGated = 0x0020;
constexpr std::uint16_t kCounterGatedPath = 64;
// Variants 0 to 3 fit the two bits from bit 6 up, which are clear in kCounterMode.
constexpr std::uint16_t kLastCounterVariant = 3;
constexpr unsigned kCounterVariantShift = 6;

// What scan_go writes for a mode: the value for the count ports and the action for the end of the
// path.
struct Clocking {
    std::uint32_t count;
    ScanEndAction end;
};

Clocking clocking_for(unsigned mode, std::uint32_t count)
{
    switch (mode) {
    case kGoOneStep:
    case kGoSteps:
        return {0, ScanEndAction::SingleStep};
    case kGoCounted:
        // The controller is given one less than the number wanted, so 10 is written as 9. The
        // count must be at least 1, as 0 would wrap round to the largest value.
        return {count - 1, ScanEndAction::Counted};
    case kGoUntilHalted:
        return {UINT32_MAX, ScanEndAction::UntilHalted};
    default:
        // The same as a counted go with a count of 1.
        return {0, ScanEndAction::Counted};
    }
}

} // namespace

// Writes the same three values as scan_init, but with the control word first and with no reset or
// pin change.
void write_initial_settings(const ControllerPorts& ports)
{
    ports.write(SCANREG_CONTROL, kInitialControl);
    ports.write(SCANREG_INIT_B, kInitialB);
    ports.write(SCANREG_INIT_A, kInitialA);
}

// The two commands belong together and go out in this order, or not at all for a device whose pin
// options exclude them.
void send_pre_shift(const ScanDevice& device)
{
    if ((device.pin_options & kPinNoPreShift) != 0)
        return;
    ports_of(device).command(ScanCommand::PreShiftFirst);
    ports_of(device).command(ScanCommand::PreShiftSecond);
}

ScanStatus scan_init(ScanDevice& device, ScanRequest& request)
{
    const ControllerPorts ports = ports_of(device);
    // Two separate bits, so a request can ask for either reset, for both or for neither. The
    // settings below are written in every case.
    if ((request.mode & kInitByCommand) != 0)
        ports.command(ScanCommand::Reset);
    if ((request.mode & kInitByPort) != 0)
        ports.write(SCANREG_RESET, 0);
    ports.write(SCANREG_INIT_A, kInitialA);
    ports.write(SCANREG_CONTROL, kInitialControl);
    ports.write(SCANREG_INIT_B, kInitialB);
    // The two values differ in bit 3 alone, so this pair raises that bit and drops it again.
    ports.write(SCANREG_PINS, kResetPinHigh);
    ports.write(SCANREG_PINS, kResetPinLow);
    return ScanStatus::Ok;
}

// Sets up the path, the count and the end action, and then starts the clock. It returns without
// waiting for the last clock command to finish, which is why it begins by waiting for whatever an
// earlier request left running.
ScanStatus scan_go(ScanDevice& device, ScanRequest& request)
{
    const ControllerPorts ports = ports_of(device);
    if (!ports.wait_until_idle())
        return ScanStatus::Timeout;
    ports.command(ScanCommand::PrepareClock);
    send_pre_shift(device);

    const unsigned mode = request.mode & kGoModeMask;
    const Clocking clocking = clocking_for(mode, request.count);
    ports.write(SCANREG_PATH, request.path | kPathClock);
    ports.write_pair(SCANREG_COUNT, clocking.count);
    ports.command(ScanCommand::Start);
    ports.write(SCANREG_PATHEND, static_cast<std::uint16_t>(clocking.end));
    ports.command(ScanCommand::Clock);

    // The first step has been clocked above, so a count of 3 makes two passes here, while 0 and 1
    // make none. After a timeout the steps already made stand.
    for (std::uint32_t step = 1; mode == kGoSteps && step < request.count; ++step) {
        // The controller must have finished one step before it is told to make the next.
        if (!ports.wait_until_idle())
            return ScanStatus::Timeout;
        ports.command(ScanCommand::Clock);
    }
    return ScanStatus::Ok;
}

// The two mode bits are independent. With both set the path is selected first, so the state is
// read after the select command has gone out. With neither set nothing happens.
ScanStatus scan_select(ScanDevice& device, ScanRequest& request)
{
    const ControllerPorts ports = ports_of(device);
    if ((request.mode & kSelectPath) != 0) {
        if (!ports.wait_until_idle())
            return ScanStatus::Timeout;
        ports.write(SCANREG_PATH, request.path | kPathSelect);
        ports.command(ScanCommand::SelectPath);
    }
    if ((request.mode & kSelectReadState) != 0)
        return answer_word(request, ports.read_fresh(SCANREG_FIFOSTAT) & kScanStateMask);
    return ScanStatus::Ok;
}

ScanStatus scan_move_state(ScanDevice& device, ScanRequest& request)
{
    const ControllerPorts ports = ports_of(device);
    // With the busy bit clear no command is sent, and the request still counts as done. A path
    // that names none of the three states below ends the same way.
    if ((ports.read_fresh(SCANREG_STATUS1) & kStatusBusy) == 0)
        return ScanStatus::Ok;
    if (request.path == kScanStateStopped)
        ports.command(ScanCommand::MoveToState1);
    else if (request.path == kScanStateHalted)
        ports.command(ScanCommand::MoveToState2);
    else if (request.path == kScanStatePaused)
        ports.command(ScanCommand::MoveToState4);
    return ScanStatus::Ok;
}

ScanStatus scan_status(ScanDevice& device, ScanRequest& request)
{
    const ControllerPorts ports = ports_of(device);
    // Either bit is enough to make the target count as active.
    const bool active = (ports.read_fresh(SCANREG_STATUS1) & (kStatusBusy | kStatusActive)) != 0;
    const unsigned events = ports.read(SCANREG_STATUS0) & kStatusEvents;
    // The shift binds tighter than the |, so events 0x5 add 0xA0 to the answer, besides the
    // kScanAnyEvent flag.
    return answer_word(request, kScanAlive | (active ? kScanActive : 0U) | (events != 0 ? kScanAnyEvent : 0U) |
                                    events << kStatusEventsShift);
}

ScanStatus scan_read_port(ScanDevice& device, ScanRequest& request)
{
    return answer_word(request, ports_of(device).read_fresh(request.port));
}

ScanStatus scan_write_port(ScanDevice& device, ScanRequest& request)
{
    if (request.buffer.empty())
        return ScanStatus::BadRequest;
    // This port number stands for part of a register: the five low bits of the control register
    // are replaced and the others kept.
    if (request.port == kControlLowBitsPort)
        ports_of(device).replace_bits(SCANREG_CONTROL, kControlLowBits, request.buffer[0] & kControlLowBits);
    else
        ports_of(device).write(request.port, request.buffer[0]);
    return ScanStatus::Ok;
}

// Answers 1 without touching the controller.
ScanStatus scan_present(ScanDevice& /*device*/, ScanRequest& request)
{
    return answer_word(request, 1);
}

// Reads the counter, loads a new preset and starts it again. The buffer brings the preset in, low
// word first, so it is used up before the old count is given as the answer.
ScanStatus scan_counter(ScanDevice& device, ScanRequest& request)
{
    if (request.buffer.size() < 2)
        return ScanStatus::BadRequest;
    const ControllerPorts ports = ports_of(device);

    // The counter shows on its ports only in this readback mode. Normal has to be restored before
    // other ports are read.
    ports.show(ScanReadback::Counter);
    const std::uint32_t low = ports.read(SCANREG_COUNTER);
    const std::uint32_t high = ports.read(SCANREG_COUNTER_HIGH);
    ports.show(ScanReadback::Normal);

    ports.write(SCANREG_PRESET, request.buffer[0]);
    ports.write(SCANREG_PRESET_HIGH, request.buffer[1]);
    // Built up from 0x0608: variant 2 adds 0x0080 and makes it 0x0688, and gating adds 0x0020. A
    // port above 3 leaves the variant bits at 0.
    unsigned mode = kCounterMode;
    if (request.path == kCounterGatedPath && request.mode == 0)
        mode |= kCounterGated;
    if (request.port <= kLastCounterVariant)
        mode |= request.port << kCounterVariantShift;
    ports.write(SCANREG_CNTMODE, mode);
    ports.command(ScanCommand::StartCounter);
    return answer_long(request, high << kScanWordBits | low);
}

} // namespace kaldran::debugger
