// The main of every benchmark program without one of its own: the library's
// output, then the growth of each case from 10 000 to 100 000 works.
#include "bench/bench_growth.h"

int main(int argc, char** argv) { return RunWithGrowthReport(argc, argv); }
