/*
 * Passes the command line and dspasm_main to run_program, whose result becomes the exit status.
 */
#include "tools/assembler/command_line.h"

int main(int argc, char** argv)
{
    return kaldran::run_program(argc, argv, kaldran::tools::dspasm_main);
}
