/*
 * Attaches the simulated machine "30" and runs the ld30_main loader on it.
 */
#include "loaders/loaders.h"
#include "simulator/attach.h"

int main(int argc, char** argv)
{
    using namespace kaldran;
    return run_program(argc, argv, [](const Arguments& arguments) {
        return loaders::ld30_main(*sim::attach_machine("30"), arguments);
    });
}
