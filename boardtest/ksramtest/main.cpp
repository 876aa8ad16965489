/*
 * Runs the RAM test on a simulated machine, which lives until srt_main has returned.
 */
#include "boardtest/board_tests.h"
#include "platform/program.h"
#include "simulator/attach.h"

int main(int argc, char** argv)
{
    using namespace kaldran;
    return run_program(argc, argv, [](const Arguments&) { return boardtest::srt_main(*sim::attach_machine("31")); });
}
