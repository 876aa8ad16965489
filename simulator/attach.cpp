/*
 * Gives a program a bus to a simulated board whose state lives in a file that several programs can
 * use. The environment setting, or else the default model, chooses between a bus with no board
 * behind it and one that opens the machine's file on first use. From then on an access locks the
 * file, lets the machine's own bus do the work and unlocks the file again. Inside a hold the lock
 * is already taken, so accesses go straight through. hold() and let_go() must come in pairs,
 * because only the outermost pair locks and unlocks.
 */
#include "simulator/attach.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "platform/program.h"
#include "platform/state_folder.h"
#include "simulator/machine_bus.h"
#include "simulator/state_file.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace kaldran::sim {
namespace {

constexpr std::string_view kNoBoard = "none";

std::string board_syntax()
{
    // The comma goes in only once `names` holds something, so models "30a" and "31" would come out
    // as "30a, 31".
    std::string names;
    for (const BoardModel& model : board_models())
        names += pc_format(names.empty() ? "%s" : ", %s", model.name);
    return pc_format("KALDRAN_BOARD must be %s or MODEL[@IO[,EMU]], with hexadecimal bases and one of the models %s",
                     kNoBoard, names);
}

// The simulator compares this with a last_run kept in the machine's state, which another program
// may have stored, so a clock that started anew with each process would not do.
std::chrono::nanoseconds steady_time()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

// Reads give all bits set at 16 and 32 bits, and writes vanish. Claims and holds are not
// overridden, so Bus's own versions apply.
class EmptyBus final : public Bus {
public:
    std::uint8_t in8(Port) override { return kFloatingBus; }
    std::uint16_t in16(Port) override { return UINT16_MAX; }
    void out8(Port, std::uint8_t) override {}
    void out16(Port, std::uint16_t) override {}

    std::uint8_t read8(AdapterAddress) override { return kFloatingBus; }
    std::uint16_t read16(AdapterAddress) override { return UINT16_MAX; }
    std::uint32_t read32(AdapterAddress) override { return UINT32_MAX; }
    void read_block(AdapterAddress, std::span<std::uint8_t> bytes) override { std::ranges::fill(bytes, kFloatingBus); }

    void write8(AdapterAddress, std::uint8_t) override {}
    void write16(AdapterAddress, std::uint16_t) override {}
    void write32(AdapterAddress, std::uint32_t) override {}
    void write_block(AdapterAddress, std::span<const std::uint8_t>) override {}
};

// The members are built in this order because the machine needs the file's state and the bus needs
// the machine; they are destroyed in reverse.
struct SharedMachine {
    SharedMachine(const BoardChoice& choice, const std::string& folder)
        : file(pc_format("%s/%s@%x.machine", folder, choice.model->name, choice.io_base)),
          machine(choice, file.state(), steady_time), bus(machine)
    {
        // This keeps the address of `file`, so a SharedMachine must stay where it was built.
        machine.bulk_copy = std::bind_front(&StateFile::write, &file);
    }

    StateFile file;
    Machine machine;
    MachineBus bus;
};

// Both lie on the way of every bus access, so they are not calls of their own.
[[gnu::always_inline]] inline void take(SharedMachine& shared)
{
    if (shared.file.lock()) [[unlikely]]
        shared.machine.processor.recover();
}

// A program that polls a DSP which waits could only see another program's change, so once it has polled for a while
// its accesses take as long as a real bus's would at that rate, and the PC is left to the others.
constexpr std::uint32_t kIdlePollsBeforeRest = 1000;
constexpr std::chrono::microseconds kRestAfterIdlePoll(1000);

[[gnu::always_inline]] inline void give_back(SharedMachine& shared)
{
    // Unlocking comes before the rest, so that other programs can use the machine during the
    // pause. Inside a hold no access gets here; only the last let_go() does.
    shared.file.unlock();
    if (shared.bus.idle_polls() >= kIdlePollsBeforeRest) [[unlikely]]
        rest(kRestAfterIdlePoll);
}

// Gives the machine back however the access that took it ends.
struct GivenBack {
    explicit GivenBack(SharedMachine& taken) : machine(taken) {}
    GivenBack(const GivenBack&) = delete;
    GivenBack& operator=(const GivenBack&) = delete;
    ~GivenBack() { give_back(machine); }

    SharedMachine& machine;
};

class SharedBus final : public Bus {
public:
    explicit SharedBus(const BoardChoice& choice) : choice_(choice) {}

    std::uint8_t in8(Port port) override
    {
        return access([port](MachineBus& bus) { return bus.in8(port); });
    }
    std::uint16_t in16(Port port) override
    {
        return access([port](MachineBus& bus) { return bus.in16(port); });
    }
    void out8(Port port, std::uint8_t value) override
    {
        access([port, value](MachineBus& bus) { bus.out8(port, value); });
    }
    void out16(Port port, std::uint16_t value) override
    {
        access([port, value](MachineBus& bus) { bus.out16(port, value); });
    }

    std::uint8_t read8(AdapterAddress address) override
    {
        return access([address](MachineBus& bus) { return bus.read8(address); });
    }
    std::uint16_t read16(AdapterAddress address) override
    {
        return access([address](MachineBus& bus) { return bus.read16(address); });
    }
    std::uint32_t read32(AdapterAddress address) override
    {
        return access([address](MachineBus& bus) { return bus.read32(address); });
    }
    void read_block(AdapterAddress from, std::span<std::uint8_t> bytes) override
    {
        // The whole block is one access, so no other program gets in between its bytes.
        access([from, bytes](MachineBus& bus) { bus.read_block(from, bytes); });
    }

    void write8(AdapterAddress address, std::uint8_t value) override
    {
        access([address, value](MachineBus& bus) { bus.write8(address, value); });
    }
    void write16(AdapterAddress address, std::uint16_t value) override
    {
        access([address, value](MachineBus& bus) { bus.write16(address, value); });
    }
    void write32(AdapterAddress address, std::uint32_t value) override
    {
        access([address, value](MachineBus& bus) { bus.write32(address, value); });
    }
    void write_block(AdapterAddress to, std::span<const std::uint8_t> bytes) override
    {
        access([to, bytes](MachineBus& bus) { bus.write_block(to, bytes); });
    }

    // Claims go to the file without take(), though either call may be the first use that opens it.
    bool claim(Port base) override { return shared().file.claim(base); }
    void release(Port base) override { shared().file.release(base); }

    // While the machine is held, its own bus needs no lock.
    Bus& hold() override
    {
        if (holds_++ == 0)
            take(shared());
        return shared_->bus;
    }

    void let_go() override
    {
        // Needs an earlier hold(), which has also opened the machine; that is why shared_ is used
        // here unchecked.
        if (--holds_ == 0)
            give_back(*shared_);
    }

private:
    [[gnu::noinline]] void open() { shared_.emplace(choice_, state_folder()); }

    SharedMachine& shared()
    {
        if (!shared_) [[unlikely]]
            open();
        return *shared_;
    }

    // One access through the machine's bus, held against other programs unless a hold already keeps them off.
    template <typename Access>
    [[gnu::always_inline]] std::invoke_result_t<Access&, MachineBus&> access(Access act)
    {
        SharedMachine& machine = shared();
        if (holds_ != 0)
            return act(machine.bus);
        take(machine);
        // Made only after take() has returned, so it never unlocks what was not locked. The result
        // of `act` is ready before the destructor gives the machine back.
        const GivenBack given_back(machine);
        return act(machine.bus);
    }

    // A copy, since the file is opened long after attach_machine's own choice is gone.
    BoardChoice choice_;
    std::optional<SharedMachine> shared_;
    unsigned holds_ = 0;
};

} // namespace

std::unique_ptr<Bus> attach_machine(std::string_view default_model)
{
    const std::string board = environment_setting("KALDRAN_BOARD").value_or(std::string(default_model));
    if (board == kNoBoard)
        return std::make_unique<EmptyBus>();
    const std::optional<BoardChoice> choice = parse_board_choice(board);
    if (!choice)
        throw FatalError(board_syntax());
    return std::make_unique<SharedBus>(*choice);
}

} // namespace kaldran::sim
