#include "platform/program.h"
#include "sectfile/tools.h"

int main(int argc, char** argv)
{
    return kaldran::run_program(argc, argv, kaldran::sectfile::raw_main);
}
