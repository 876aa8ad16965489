/*
 * Runs KPAN3 with the arguments of the command line on the simulated machine "31".
 */
#include "boards/centres/centres.h"
#include "simulator/attach.h"

int main(int argc, char** argv)
{
    using namespace kaldran;
    return run_program(argc, argv, [](const Arguments& arguments) {
        return boards::cc3x_main(*sim::attach_machine("31"), arguments);
    });
}
