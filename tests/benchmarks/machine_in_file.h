// A machine in a file of its own, as the programs use it.
#pragma once

#include "simulator/attach.h"
#include "tests/support/scratch_folder.h"

#include <cstdlib>
#include <memory>

namespace kaldran::test {

struct MachineInFile {
    MachineInFile()
    {
        setenv("KALDRAN_STATE", folder.path().c_str(), 1);
        unsetenv("KALDRAN_BOARD");
        bus = sim::attach_machine("31");
    }

    ScratchFolder folder;
    std::unique_ptr<Bus> bus;
};

} // namespace kaldran::test
