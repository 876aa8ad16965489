#include "simulator/processor/processor.h"

#include "hardware/scan_path.h"
#include "simulator/processor/instructions.h"

#include <algorithm>
#include <bit>

namespace kaldran::sim {
namespace {

constexpr std::uint32_t kResetVector = 0;
constexpr std::uint32_t kFirstInterruptVector = 1;

struct Decoded {
    std::uint32_t word;
    std::uint32_t cycles;
    Handler handler;
};

void do_nothing(Core&, InstructionWord) {}

Decoded decode(std::uint32_t value)
{
    if (!dasm_is_instruction(value))
        return {value, 1, do_nothing};
    const InstructionWord word{value};
    const Handler handler = data_handler(word) ? data_handler(word) : control_handler(word);
    return {value, instruction_cycles(word), handler ? handler : do_nothing};
}

// Remembers the word decoded last for each of a few thousand addresses. An entry is used only if the word is still the
// same, so nothing has to be told when memory changes.
class DecodeCache {
public:
    DecodeCache() { entries_.fill(decode(0)); }

    const Decoded& find(std::uint32_t address, std::uint32_t word)
    {
        Decoded& entry = entries_[address % entries_.size()];
        if (entry.word != word) [[unlikely]]
            entry = decode(word);
        return entry;
    }

private:
    std::array<Decoded, 4096> entries_;
};

// While one of these exists, Processor::recover can undo what the processor does.
class Checkpoint {
public:
    explicit Checkpoint(const Core& core) : journal_(core.journal)
    {
        journal_.checkpoint = core.state;
        journal_.store_count = 0;
        ++journal_.checkpoint_count;
        set_open(true);
    }
    Checkpoint(const Checkpoint&) = delete;
    Checkpoint& operator=(const Checkpoint&) = delete;
    ~Checkpoint() { set_open(false); }

private:
    void set_open(bool open)
    {
        keep_store_order();
        journal_.open = open;
        keep_store_order();
    }

    Journal& journal_;
};

bool in_repeat(const ProcessorState& state)
{
    return (state.registers[kRegSt] & kStRepeatMode) != 0;
}

bool in_delay_slots(const ProcessorState& state)
{
    return state.delayed.pending && ((state.registers[kRegPc] - state.delayed.first_slot) & kAddressMask) < kDelaySlots;
}

bool is_idle(const ProcessorState& state)
{
    return state.idle && state.registers[kRegPc] == state.idle_pc;
}

bool interrupt_requested(const ProcessorState& state)
{
    return (state.registers[kRegIe] & state.registers[kRegIf]) != 0 &&
           (state.registers[kRegSt] & kStInterruptsEnabled) != 0;
}

bool can_be_interrupted(const ProcessorState& state)
{
    return !state.delayed.pending && !(in_repeat(state) && state.repeating_single);
}

void take_interrupt(const Core& core)
{
    const auto number = static_cast<std::uint32_t>(std::countr_zero(core.reg(kRegIe) & core.reg(kRegIf)));
    core.reg(kRegIf) &= ~(1U << number);
    core.call_vector(kFirstInterruptVector + number);
}

// Where an instruction has moved PC to. Out of line, so that the choice at the end of Sequencer::run stays a branch
// that the next fetch need not wait for.
[[gnu::noinline]] std::uint32_t moved_pc(const ProcessorState& state)
{
    return state.registers[kRegPc] & kAddressMask;
}

// Once the instruction at `address` is done, sends a repeat back to its start, or ends it after the last pass.
void finish_repeat_pass(ProcessorState& state, std::uint32_t address)
{
    auto& registers = state.registers;
    if (!in_repeat(state) || address != (registers[kRegRe] & kAddressMask))
        return;
    if (static_cast<std::int32_t>(--registers[kRegRc]) >= 0) {
        registers[kRegPc] = registers[kRegRs] & kAddressMask;
        return;
    }
    registers[kRegSt] &= ~kStRepeatMode;
    state.repeating_single = false;
}

// Moves a pending delayed branch on, once the instruction at `address` is done.
void finish_delay_slot(ProcessorState& state, std::uint32_t address)
{
    DelayedBranch& delayed = state.delayed;
    const bool last_slot = ((address - delayed.first_slot) & kAddressMask) == kDelaySlots - 1;
    if (last_slot && delayed.taken)
        state.registers[kRegPc] = delayed.target & kAddressMask;
    delayed.pending = !last_slot && in_delay_slots(state);
}

// Moves a repeat and a delayed branch on, once the instruction at `address` is done.
void finish_instruction(ProcessorState& state, std::uint32_t address)
{
    finish_repeat_pass(state, address);
    if (state.delayed.pending)
        finish_delay_slot(state, address);
}

} // namespace

// Fetches instructions and hands them to their handlers.
class Processor::Sequencer {
public:
    explicit Sequencer(const Core& parts) : core(parts) {}

    Core core;
    DecodeCache cache;
    Decoded injected = decode(0); // the word executed last, which a debugger injects many times over

    // Takes account of what a debugger may have done to PC since the processor last ran, and wakes it.
    void resume()
    {
        core.state.delayed.pending = in_delay_slots(core.state);
        core.state.idle = false;
        core.pause = Pause::None;
    }

    // Runs until `cycles` have passed or an instruction pauses, and returns the cycles that it used.
    [[gnu::flatten]] std::uint32_t run(std::uint32_t cycles)
    {
        ProcessorState& state = core.state;
        const MemoryWords& memory = core.memory;
        std::uint32_t used = 0;
        std::uint32_t address = state.registers[kRegPc] & kAddressMask;
        while (used < cycles) {
            if (interrupt_requested(state) && can_be_interrupted(state)) [[unlikely]] {
                take_interrupt(core);
                used += kInterruptCycles;
                address = state.registers[kRegPc] & kAddressMask;
                continue;
            }
            const std::uint32_t word = memory[address];
            const Decoded& decoded = cache.find(address, word);
            const std::uint32_t next = (address + 1) & kAddressMask;
            state.registers[kRegPc] = next;
            used += decoded.cycles;
            decoded.handler(core, {word});
            if (core.pause != Pause::None) [[unlikely]] {
                pause_after(address);
                break;
            }
            if (in_repeat(state) || state.delayed.pending)
                finish_instruction(state, address);

            // Most instructions leave PC as it was set above, and the passes of an RPTS send it back. Going on from a
            // known value then, instead of from what is read back, spares the next fetch the wait for the store to PC.
            const std::uint32_t pc = state.registers[kRegPc];
            address = pc == next ? next : pc == address ? address : moved_pc(state);
        }
        return used;
    }

    bool trapped() const { return core.pause == Pause::Breakpoint; }

    // A breakpoint word stands in for an instruction that has yet to run, so it moves no repeat or branch on.
    void pause_after(std::uint32_t address) const
    {
        if (trapped()) {
            core.state.idl = kIdlTrapped;
            return;
        }
        finish_instruction(core.state, address);
        core.state.idle = true;
        core.state.idle_pc = core.reg(kRegPc);
    }

    void take_breakpoint_at_pc()
    {
        const std::uint32_t address = core.reg(kRegPc);
        if (core.load(address) != kSwiWord)
            return;
        core.jump(address + 1);
        core.pause = Pause::Breakpoint;
        pause_after(address);
    }
};

Processor::Processor(ProcessorState& state, Journal& journal, MemoryWords& memory, const MemoryMap& map)
    : sequencer_(std::make_unique<Sequencer>(Core{state, journal, memory, map}))
{
}

Processor::~Processor() = default;

void Processor::reset()
{
    ProcessorState& state = sequencer_->core.state;
    for (const RegisterCode code : {kRegSt, kRegIe, kRegIf, kRegIof})
        state.registers[code] = 0;
    state.idl = 0;
    state.delayed = {};
    state.repeating_single = false;
    state.idle = false;
    state.signals.memory_lock = false;
}

void Processor::start()
{
    const Core& core = sequencer_->core;
    core.jump(core.load(kResetVector));
}

RunResult Processor::run(std::uint64_t cycles)
{
    RunResult result;
    while (result.cycles < cycles && !result.trapped) {
        if (is_waiting())
            return {cycles};
        const Checkpoint checkpoint(sequencer_->core);
        const std::uint64_t stretch = std::min<std::uint64_t>(cycles - result.cycles, Journal::kCheckpointCycles);
        sequencer_->resume();
        result.cycles += sequencer_->run(static_cast<std::uint32_t>(stretch));
        result.trapped = sequencer_->trapped();
    }
    return result;
}

RunResult Processor::step()
{
    const Core& core = sequencer_->core;
    const Checkpoint checkpoint(core);
    sequencer_->resume();
    std::uint32_t cycles = sequencer_->run(1);
    for (std::uint32_t slot = 0; slot < kDelaySlots && core.state.delayed.pending && core.pause == Pause::None; ++slot)
        cycles += sequencer_->run(1);
    if (!sequencer_->trapped())
        sequencer_->take_breakpoint_at_pc();
    return {cycles, sequencer_->trapped()};
}

void Processor::execute(std::uint32_t word)
{
    Core& core = sequencer_->core;
    const std::uint32_t pc = core.reg(kRegPc);
    const DelayedBranch delayed = core.state.delayed;
    Decoded& injected = sequencer_->injected;
    if (injected.word != word)
        injected = decode(word);
    injected.handler(core, {word});
    core.reg(kRegPc) = pc;
    core.state.delayed = delayed;
}

bool Processor::is_waiting() const
{
    const Core& core = sequencer_->core;
    if (interrupt_requested(core.state))
        return false;
    return is_idle(core.state) || (branches_to_itself(core) && !in_repeat(core.state) && !core.state.delayed.pending);
}

void Processor::recover()
{
    const Core& core = sequencer_->core;
    Journal& journal = core.journal;
    if (!journal.open)
        return;
    for (std::uint32_t index = std::min(journal.store_count, Journal::kCapacity); index-- > 0;)
        core.memory[journal.stores[index].address & kAddressMask] = journal.stores[index].old_word;
    core.state = journal.checkpoint;
    keep_store_order();
    journal.open = false;
}

} // namespace kaldran::sim
