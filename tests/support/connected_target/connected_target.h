// The debugger's lower rooms connected to a machine in memory, with the shell's double above them.
#pragma once

#include "debugger/program/symbols/modules.h"
#include "debugger/target/emulation/target_request.h"
#include "tests/support/machine/faulty_bus.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_double/shell_double.h"

#include <vector>

namespace kaldran::test {

// Mapping is off, and source files are looked for in the folder. Everything is put back at the end.
class ConnectedTarget {
public:
    ConnectedTarget();
    ConnectedTarget(const ConnectedTarget&) = delete;
    ConnectedTarget& operator=(const ConnectedTarget&) = delete;
    ~ConnectedTarget();

    // Writes the file as prog.out and loads it.
    bool load(ByteView object_file, debugger::LoadRequest request = {});

    ScratchFolder folder;
    TestMachine machine;
    FaultyBus bus{machine.bus()};
    ShellDouble& shell = shell_double();
    std::vector<debugger::TargetErrorCode> reported; // the target errors that would have been printed
};

} // namespace kaldran::test
