#include "debugger/windows/quodbw.h"
#include "platform/program.h"
#include "simulator/attach.h"

int main(int argc, char** argv)
{
    using namespace kaldran;
    return run_program(argc, argv, [](const Arguments& arguments) {
        const auto bus = sim::attach_machine("31");
        return debugger::con_win_main(arguments, *bus);
    });
}
