// The QDSP3x. It works on a state and a memory that it does not own; anybody may change either between two calls.
#pragma once

#include "simulator/processor/memory_map.h"
#include "simulator/processor/state.h"

#include <cstdint>
#include <memory>

namespace kaldran::sim {

struct RunResult {
    std::uint64_t cycles = 0;
    bool trapped = false; // it met the breakpoint word: IDL is kIdlTrapped, and PC one past the word
};

class Processor {
public:
    Processor(ProcessorState& state, Journal& journal, MemoryWords& memory, const MemoryMap& map);
    ~Processor();

    // What the reset line does: clears ST, IE, IF, IOF, IDL, a pending branch, the idle state and the memory lock.
    void reset();

    // Leaves reset: loads PC from word 0.
    void start();

    // Executes until at least `cycles` more have passed or the breakpoint word is met.
    RunResult run(std::uint64_t cycles);

    // Executes one instruction, or takes one interrupt; a delayed branch and its slots count as one. A breakpoint word
    // that comes next is taken at once. Wakes a processor that waits in IDLE.
    RunResult step();

    // Executes a word that was not fetched from memory. PC, a repeat and a pending branch do not move on.
    void execute(std::uint32_t word);

    // True while only an interrupt or the host can change anything: in IDLE, or on a branch to itself.
    bool is_waiting() const;

    // Goes back to the last checkpoint if a run or step on this state was cut short.
    void recover();

private:
    class Sequencer;
    std::unique_ptr<Sequencer> sequencer_;
};

} // namespace kaldran::sim
