// The target interface on a simulated board, with the requests that tests and benchmarks make most.
#pragma once

#include "debugger/target/interface/target.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/machine/faulty_bus.h"
#include "tests/support/machine/test_machine.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace kaldran::test {

using Words = std::vector<std::uint32_t>;

// Connected, with the map check off. The helpers that return no status throw when their request fails.
struct TargetRig {
    TestMachine machine;
    FaultyBus bus{machine.bus()};
    debugger::Target target;

    explicit TargetRig(std::string_view board = "31") : machine(board)
    {
        // An ECC answers only once it has been given a base.
        const auto base = std::ranges::find(kEccBases, kDefaultScanBase);
        machine.state().host.ecc_base = static_cast<std::uint8_t>(base - kEccBases.begin());
        must(tgt_connect(target, bus, {}));
        tgt_set_options(target, debugger::TGT_OPT_MAP_CHECK, false);
    }

    static void must(bool done)
    {
        if (!done)
            throw std::runtime_error("a target request failed");
    }

    bool request(debugger::TargetCode code, debugger::TargetRequest record = {})
    {
        return tgt_request(target, code, record);
    }

    bool transfer(debugger::TargetCode code, WordAddress address, Words& words)
    {
        return request(code, {.address = address, .length = debugger::bits_of_words(words.size()), .buffer = words});
    }

    Words read(WordAddress address, std::size_t count, debugger::TargetCode code = debugger::TGT_READ_MEM)
    {
        Words words(count);
        must(transfer(code, address, words));
        return words;
    }

    void write(WordAddress address, Words words, debugger::TargetCode code = debugger::TGT_WRITE_MEM)
    {
        must(transfer(code, address, words));
    }

    std::uint32_t get(std::uint16_t number)
    {
        std::uint32_t value = 0;
        must(request(debugger::TGT_READ_REG, {.first_register = number, .buffer = {&value, 1}}));
        return value;
    }

    void put(std::uint16_t number, std::uint32_t value)
    {
        must(request(debugger::TGT_WRITE_REG, {.first_register = number, .buffer = {&value, 1}}));
        drain();
    }

    WordAddress pc() { return WordAddress(get(kScanPc)); }

    bool set_bp(WordAddress address)
    {
        return request(debugger::TGT_SET_BP, {.address = address, .attribute = debugger::TGT_BP_SOFTWARE});
    }

    bool clear_bp(WordAddress address)
    {
        return request(debugger::TGT_CLEAR_BP, {.address = address, .attribute = debugger::TGT_BP_SOFTWARE});
    }

    debugger::TargetStatus status()
    {
        debugger::TargetStatus word = 0;
        must(request(debugger::TGT_STATUS, {.buffer = {&word, 1}}));
        return word;
    }

    // Starts the target and answers the status with which it stops.
    debugger::TargetStatus go(debugger::TargetCode code = debugger::TGT_RUN, std::uint32_t count = 0)
    {
        must(request(code, {.count = count}));
        for (int poll = 0; poll < 10000; ++poll) {
            if (const debugger::TargetStatus word = status(); word != debugger::TGT_ST_RUNNING)
                return word;
        }
        throw std::runtime_error("the target does not stop");
    }

    // Assembles at address 0 and sets the PC to the label "start".
    TestProgram load(std::string_view source)
    {
        TestProgram program = assemble(source);
        write(program.origin, program.words, debugger::TGT_WRITE_BLOCK);
        put(kScanPc, program["start"].value);
        return program;
    }

    // Empties the error stack and answers its newest entry.
    debugger::TargetError drain()
    {
        const debugger::TargetError* newest = tgt_error_find(target);
        const debugger::TargetError answer = newest != nullptr ? *newest : debugger::TargetError{};
        while (const debugger::TargetError* error = tgt_error_find(target))
            tgt_error_remove(target, error);
        return answer;
    }

    int drain_code() { return static_cast<int>(drain().code); }
};

} // namespace kaldran::test
