// Memory is reached by shifting a load or a store into INS, with its address in AR0 and its data in R0 and R1.
#include "debugger/target/emulation/handlers.h"
#include "debugger/target/emulation/scan_operations.h"
#include "debugger/target/emulation/work_area.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

// An injected instruction, and the words that it moves.
struct Injection {
    std::uint32_t instruction;
    std::uint32_t words;
};

constexpr Injection kStoreWord = {0x1540C000, 1};
constexpr Injection kStorePair = {0xC240C000, 2};
constexpr Injection kLoadWord = {0x0840C000, 1};
constexpr Injection kLoadPair = {0xC640C000, 2};

// The QDSP32's two memory-interface control words, and the bit in each that selects the bus mode of program memory.
constexpr std::array kBusControlWords = {WordAddress(0x808064), WordAddress(0x808068)};
constexpr std::uint32_t kProgramBusMode = 1U << 17;

// The control words as they were, if the bus mode had to be switched.
using BusModeSave = std::optional<std::array<std::uint32_t, kBusControlWords.size()>>;

// Words of the DSP, and where they lie in the data buffer.
struct Run {
    WordAddress address;
    std::uint32_t words;
    std::uint32_t data = kDataBuffer;

    void advance(std::uint32_t count)
    {
        address += count;
        words -= count;
        data += count * kHalves;
    }
};

bool place_bits(EmuState& emu, std::uint32_t bits, std::uint32_t vector, std::uint32_t from, std::uint32_t to)
{
    return emu_scatter(emu, bits, {vector, kVectorTable + from}, {kInjectionImage, kInjectionTable + to});
}

bool place_data(EmuState& emu, std::uint32_t words, std::uint32_t data, std::uint32_t first_register = kR0Entries)
{
    return place_bits(emu, words * kWordBits, data, kR0Entries, first_register);
}

// Every injection starts from the program's registers. Those that the injections before it changed (AR0, R0, R1, INS
// and the flags of a load) are either set again or make no difference to it, and all are put back at the end.
bool prepare(EmuState& emu, const Injection& injection)
{
    return emu_copy_image(emu, kSavedImage, kInjectionImage) &&
           emu_download_word(emu, injection.instruction, kInjectedInstruction) &&
           place_bits(emu, kWordBits, kInjectionVector, kInstructionEntries, kInstructionEntries);
}

// The address comes with the four clear control bits that make the processor execute INS.
bool execute_at(EmuState& emu, WordAddress address)
{
    return emu_download_word(emu, address.value, kInjectedAddress) &&
           place_bits(emu, kInstructionEntries - kAddressEntries, kInjectionVector, kAddressEntries, kAddressEntries) &&
           emu_shift_image_in(emu, kInjectionImage);
}

bool store(EmuState& emu, const Injection& injection, Run run)
{
    if (!prepare(emu, injection))
        return false;
    for (; run.words > 0; run.advance(injection.words)) {
        if (!place_data(emu, injection.words, run.data) || !execute_at(emu, run.address))
            return false;
    }
    return true;
}

bool fill(EmuState& emu, const Injection& injection, Run run)
{
    if (!prepare(emu, injection) || !place_data(emu, 1, kDataBuffer) || !place_data(emu, 1, kDataBuffer, kR1Entries))
        return false;
    for (; run.words > 0; run.advance(injection.words)) {
        if (!execute_at(emu, run.address))
            return false;
    }
    return true;
}

bool load(EmuState& emu, const Injection& injection, Run run)
{
    if (!prepare(emu, injection))
        return false;
    for (; run.words > 0; run.advance(injection.words)) {
        if (!execute_at(emu, run.address) || !emu_capture(emu, kLoadedImage) ||
            !emu_scatter(emu, injection.words * kWordBits, {kLoadedImage, kInjectionTable + kR0Entries},
                         {run.data, kVectorTable + kR0Entries}))
            return false;
    }
    return true;
}

using Mover = bool (*)(EmuState&, const Injection&, Run);

// An odd word goes first and by itself; the rest go in pairs.
bool move_run(EmuState& emu, Mover move, const Injection& single, const Injection& pair, Run run)
{
    if (run.words % 2 != 0) {
        if (!move(emu, single, {run.address, 1}))
            return false;
        run.advance(1);
    }
    return run.words == 0 || move(emu, pair, run);
}

bool emu_write_words(EmuState& emu, WordAddress address, std::span<std::uint32_t> words)
{
    return emu_download(emu, words, kDataBuffer) &&
           move_run(emu, store, kStoreWord, kStorePair, {address, static_cast<std::uint32_t>(words.size())});
}

bool emu_read_words(EmuState& emu, WordAddress address, std::span<std::uint32_t> words)
{
    // The first QDSP30 cannot be given a pair of loads.
    const Injection& pair = emu.silicon == SiliconId::Qdsp30Pg1 ? kLoadWord : kLoadPair;
    return move_run(emu, load, kLoadWord, pair, {address, static_cast<std::uint32_t>(words.size())}) &&
           emu_upload(emu, words, kDataBuffer);
}

bool emu_write_word(EmuState& emu, WordAddress address, std::uint32_t word)
{
    return emu_write_words(emu, address, {&word, 1});
}

bool emu_read_word(EmuState& emu, WordAddress address, std::uint32_t& word)
{
    return emu_read_words(emu, address, {&word, 1});
}

// Switches both memory interfaces to the bus mode of program memory.
bool emu_q32_bus_mode(EmuState& emu, BusModeSave& save)
{
    BusModeSave::value_type words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!emu_read_word(emu, kBusControlWords[i], words[i]))
            return false;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if ((words[i] & kProgramBusMode) != 0)
            continue;
        save = words;
        if (!emu_write_word(emu, kBusControlWords[i], words[i] | kProgramBusMode))
            return false;
    }
    return true;
}

bool restore_bus_mode(EmuState& emu, const BusModeSave& save)
{
    for (std::size_t i = 0; save && i < save->size(); ++i) {
        if (!emu_write_word(emu, kBusControlWords[i], (*save)[i]))
            return false;
    }
    return true;
}

// Loads and stores run on the DSP itself and use AR0, R0 and R1, so the program's values are put back afterwards.
template <typename Transfer>
bool on_processor(EmuState& emu, const TargetRequest& request, const Transfer& transfer)
{
    const bool program_bus = emu.family == DspFamily::Qdsp32 && (request.attribute & kAttrText) != 0;
    BusModeSave save;
    return emu_know_image(emu) && (!program_bus || emu_q32_bus_mode(emu, save)) && transfer() &&
           restore_bus_mode(emu, save) && emu_shift_known_image(emu);
}

bool refuse(EmuState& emu, const TargetRequest& request)
{
    return emu_set_error(emu, TargetErrorCode::MemoryAccess, TGT_ERRC_MEMORY, request.address.value);
}

using BufferMover = bool (*)(EmuState&, WordAddress, std::span<std::uint32_t>);

// A request may be longer than the data buffer, and then goes through it in pieces.
bool move_buffer(EmuState& emu, const TargetRequest& request, BufferMover move)
{
    const std::uint32_t words = words_of_request(request).value_or(0);
    if (words == 0 || words > request.buffer.size())
        return refuse(emu, request);
    return on_processor(emu, request, [&] {
        for (std::uint32_t done = 0; done < words; done += kDataBufferWords) {
            if (!move(emu, request.address + done,
                      request.buffer.subspan(done, std::min(words - done, kDataBufferWords))))
                return false;
        }
        return true;
    });
}

} // namespace

std::optional<InstructionSwap> emu_swap_instruction(EmuState& emu, WordAddress address,
                                                    std::optional<std::uint32_t> expected, std::uint32_t word)
{
    InstructionSwap swap;
    std::uint32_t written = ~word;
    const TargetRequest request{.address = address, .length = kWordBits, .attribute = kAttrText};
    const bool reached = on_processor(emu, request, [&] {
        if (!emu_read_word(emu, address, swap.found))
            return false;
        return (expected && swap.found != *expected) ||
               (emu_write_word(emu, address, word) && emu_read_word(emu, address, written));
    });
    swap.replaced = written == word;
    return reached ? std::optional(swap) : std::nullopt;
}

bool emu_read_mem(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    return move_buffer(emu, request, emu_read_words);
}

bool emu_write_mem(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    return move_buffer(emu, request, emu_write_words);
}

bool emu_fill_mem(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    const std::uint32_t words = words_of_request(request).value_or(0);
    if (words == 0 || request.buffer.empty())
        return refuse(emu, request);
    return on_processor(emu, request, [&] {
        return emu_download_word(emu, request.buffer[0], kDataBuffer) &&
               move_run(emu, fill, kStoreWord, kStorePair, {request.address, words});
    });
}

} // namespace kaldran::debugger
