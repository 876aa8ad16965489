/*
 * Runs the debugger on a simulated machine owned by the lambda, whose explicit return type is
 * needed because quodb_main never returns.
 */
#include "debugger/dos/quodb.h"
#include "platform/program.h"
#include "simulator/attach.h"

int main(int argc, char** argv)
{
    using namespace kaldran;
    return run_program(argc, argv, [](const Arguments& arguments) -> int {
        const auto bus = sim::attach_machine("31");
        debugger::quodb_main(arguments, *bus);
    });
}
