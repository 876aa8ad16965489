// The requests that shift bit vectors through a scan path, by way of the controller's two FIFOs.
#include "debugger/target/scan/handlers.h"
#include "hardware/scan_path.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr unsigned kFifoPolls = 65535;

// The accesses of the loop below, for a bank that can make them all at once.
constexpr FifoPorts kFifoPorts{
    .command = SCANREG_COMMAND,
    .refresh = static_cast<std::uint16_t>(ScanCommand::RefreshFifo),
    .status = SCANREG_FIFOSTAT,
    .full = kFifoWriteFull,
    .ready = kFifoReadReady,
    .write_port = SCANREG_WRFIFO,
    .read_port = SCANREG_RDFIFO,
    .polls = kFifoPolls,
};

// The count is programmed as one word that holds it less one, and has to leave room for a dummy word.
constexpr std::uint32_t kLongestShift = 0x10000 - kScanWordBits;

// Inside the loop of every word, so it is not a call of its own.
[[gnu::always_inline]] inline bool wait_for_fifo(const ControllerPorts& ports, std::uint16_t flag, bool want)
{
    for (unsigned poll = 0; poll < kFifoPolls; ++poll) {
        if (((ports.after(ScanCommand::RefreshFifo, SCANREG_FIFOSTAT) & flag) != 0) == want)
            return true;
    }
    return false;
}

// Writes `outgoing` and reads `incoming`, word by word. Either may be empty, and they may be the same words.
bool scan_fifo_transfer(const ControllerPorts ports, std::span<const std::uint16_t> outgoing,
                        std::span<std::uint16_t> incoming)
{
    // A bank may move some or all of the words itself. The count it returns covers both
    // directions, and the loop goes on from there.
    const std::size_t moved = ports.bank.move_fifo_words(kFifoPorts, outgoing, incoming);
    for (std::size_t i = moved; i < std::max(outgoing.size(), incoming.size()); ++i) {
        // outgoing[i] is sent before incoming[i] is stored, which is what lets both spans be the
        // same words.
        if (i < outgoing.size()) {
            if (!wait_for_fifo(ports, kFifoWriteFull, false))
                return false;
            ports.write(SCANREG_WRFIFO, outgoing[i]);
        }
        if (i < incoming.size()) {
            if (!wait_for_fifo(ports, kFifoReadReady, true))
                return false;
            incoming[i] = ports.read(SCANREG_RDFIFO);
        }
    }
    return true;
}

bool wants_dummy_word(unsigned pin_options)
{
    return (pin_options & kPinDummyWord) != 0 && (pin_options & kPinFirstShift) != 0;
}

// Zero would wrap when start_shift takes one off. The upper limit is 65520, so that with 16 bits
// of dummy the count is 65536 and the programmed value 0xFFFF.
bool is_valid_length(std::uint32_t bits)
{
    return bits >= 1 && bits <= kLongestShift;
}

// The controller has to be idle, for which the callers wait first. Path, direction and count are
// all in place before the start command, as the shift runs by them; a count of 32 is programmed as
// 31.
void start_shift(const ScanDevice& device, std::uint16_t path, ShiftDirection direction, std::uint32_t bits)
{
    const ControllerPorts ports = ports_of(device);
    send_pre_shift(device);
    ports.write(SCANREG_PATH, path | kPathShift);
    ports.replace_bits(SCANREG_CONTROL, kControlDirectionMask, direction_bits(direction));
    ports.write_pair(SCANREG_COUNT, bits - 1);
    ports.command(ScanCommand::Start);
    ports.command(ScanCommand::SelectPath);
}

// A shift that also writes sends its first word twice, the first time for the dummy.
ScanStatus drop_dummy_word(const ControllerPorts& ports, std::span<const std::uint16_t> outgoing)
{
    // Only the filler for the dummy goes out here. The whole vector, first word included, follows
    // in move_words.
    if (!outgoing.empty() && !scan_fifo_transfer(ports, outgoing.first(1), {}))
        return ScanStatus::FifoTimeout;
    if (!ports.wait_for(SCANREG_FIFOSTAT, kFifoReadReady, true))
        return ScanStatus::Timeout;
    // The value is thrown away. Without this read it would land in incoming[0] and the words after
    // it would be one place off.
    ports.read(SCANREG_RDFIFO);
    return ScanStatus::Ok;
}

ScanStatus move_words(const ScanDevice& device, bool dummy_word, std::span<const std::uint16_t> outgoing,
                      std::span<std::uint16_t> incoming)
{
    if (dummy_word && !incoming.empty()) {
        if (const ScanStatus dropped = drop_dummy_word(ports_of(device), outgoing); dropped != ScanStatus::Ok)
            return dropped;
    }
    return scan_fifo_transfer(ports_of(device), outgoing, incoming) ? ScanStatus::Ok : ScanStatus::FifoTimeout;
}

// The arguments are checked before the first port access, so a refused shift leaves the controller
// as it was.
ScanStatus shift_vectors(ScanDevice& device, const ShiftDescriptor& shift, unsigned pin_options)
{
    const ShiftDirection direction = shift_direction(shift.mode);
    if (direction == ShiftDirection::Undefined || !is_valid_length(shift.count))
        return ScanStatus::BadRequest;

    const std::uint32_t words = scan_words(shift.count);
    const bool writes = writes_fifo(direction);
    const bool reads = reads_fifo(direction);
    // Only the vectors that the direction uses are checked; the other offset is ignored.
    if ((writes && !in_memory(device, shift.source, words)) || (reads && !in_memory(device, shift.destination, words)))
        return ScanStatus::NoMemory;
    if (!ports_of(device).wait_until_idle())
        return ScanStatus::Timeout;

    const bool dummy_word = wants_dummy_word(pin_options) && direction != ShiftDirection::In;
    // A shift of 20 bits takes two words of memory. With a dummy word the controller is told 36
    // bits, but the spans stay at two words because the dummy is not stored.
    start_shift(device, shift.path, direction, shift.count + (dummy_word ? kScanWordBits : 0));
    return move_words(device, dummy_word, writes ? vector_at(device, shift.source, words) : std::span<std::uint16_t>(),
                      reads ? vector_at(device, shift.destination, words) : std::span<std::uint16_t>());
}

} // namespace

ScanStatus scan_shift(ScanDevice& device, ScanRequest& request)
{
    return shift_vectors(device, {request.path, request.mode, request.count, request.source, request.destination},
                         device.pin_options);
}

ScanStatus scan_shift_list(ScanDevice& device, ScanRequest& request)
{
    if (request.count > request.descriptors.size())
        return ScanStatus::BadRequest;
    // Works on a copy: the first shift counts as first even if the device's option is clear, and
    // the later ones do not, while the device's own options stay as they are.
    unsigned pin_options = device.pin_options | kPinFirstShift;
    for (const ShiftDescriptor& shift : request.descriptors.first(request.count)) {
        if (const ScanStatus shifted = shift_vectors(device, shift, pin_options); shifted != ScanStatus::Ok)
            return shifted;
        pin_options &= ~unsigned{kPinFirstShift};
    }
    return ScanStatus::Ok;
}

// The host buffer is source and destination at once, so its vector is overwritten by what is read
// back. Words beyond the vector's length are left alone.
ScanStatus scan_shift_host(ScanDevice& device, ScanRequest& request)
{
    if (!is_valid_length(request.count) || request.buffer.size() < scan_words(request.count))
        return ScanStatus::BadRequest;
    ScanRequest select{.path = kControlPath, .mode = kSelectPath};
    // scan_select is called directly, under the bus hold of the running request. Whatever status
    // it fails with, the answer is Timeout.
    if (scan_select(device, select) != ScanStatus::Ok || !ports_of(device).wait_until_idle())
        return ScanStatus::Timeout;

    const bool dummy_word = wants_dummy_word(device.pin_options);
    start_shift(device, request.path, shift_direction(request.mode), request.count + (dummy_word ? kScanWordBits : 0));
    const std::span<std::uint16_t> words = request.buffer.first(scan_words(request.count));
    return move_words(device, dummy_word, words, words);
}

} // namespace kaldran::debugger
