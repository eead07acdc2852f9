// The benchmark program of the module: its table, then the ratios to the
// reference implementations and the time goals.

#include "Run.h"

int main(int argc, char** argv)
{
    return bench::RunAll(argc, argv);
}
