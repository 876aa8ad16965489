/*
 * Builds a simulated machine over a block of zeroed state and gives a test direct access to its
 * memory and its DSP. The peeks and pokes go straight to the state, while start_dsp and run_dsp
 * call the simulator on it.
 */
#include "tests/support/machine/test_machine.h"

#include <new>
#include <stdexcept>

namespace kaldran::test {
namespace {

// calloc takes its zeros from the system page by page, so the 64 MB cost only what a test touches.
sim::MachineState* allocate_state()
{
    void* bytes = std::calloc(1, sizeof(sim::MachineState));
    if (!bytes)
        throw std::bad_alloc();
    // No constructor runs on these bytes, and as they come from calloc they must go back through
    // free, as the deleter Free does.
    return static_cast<sim::MachineState*>(bytes);
}

sim::BoardChoice choose(std::string_view board)
{
    const std::optional<sim::BoardChoice> choice = sim::parse_board_choice(board);
    if (!choice)
        throw std::invalid_argument("no such board");
    return *choice;
}

} // namespace

// The machine holds on to the state and reads now_ through the lambda, so both must be declared
// before it.
TestMachine::TestMachine(std::string_view board)
    : state_(allocate_state()), machine_(choose(board), *state_, [this] { return now_; }), bus_(machine_)
{
}

std::uint32_t TestMachine::peek(WordAddress address) const
{
    return state_->memory.at(address.value);
}

std::vector<std::uint32_t> TestMachine::peek(WordAddress address, std::size_t count) const
{
    std::vector<std::uint32_t> words;
    for (; words.size() < count; ++address)
        words.push_back(peek(address));
    return words;
}

void TestMachine::poke(WordAddress address, std::uint32_t word)
{
    state_->memory.at(address.value) = word;
}

void TestMachine::poke(WordAddress address, std::span<const std::uint32_t> words)
{
    for (const std::uint32_t word : words) {
        poke(address, word);
        ++address;
    }
}

void TestMachine::start_dsp()
{
    sim::dsp_assert_reset(machine_);
    sim::dsp_take_over(machine_);
}

void TestMachine::run_dsp(std::uint64_t cycles)
{
    sim::dsp_advance(machine_, cycles);
}

} // namespace kaldran::test
