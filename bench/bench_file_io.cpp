// The cost of the field-by-field writes and reads every plan record makes.
#include "platform/file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

// Times 4-byte and 8-byte transfers made one call at a time through the platform file functions.
// The write case creates, fills and closes its file in every timed pass; the read case fills its
// file once, untimed, then times open, reads and close.
static void BM_WriteFields(benchmark::State& state)
{
    const std::string path = "/tmp/pertplan-bench-fields.bin";
    for (auto _ : state) {
        int h = FileCreate(path);
        for (int i = 0; i < state.range(0); ++i) {
            std::int32_t v = i;
            double d = i;
            FileWrite(h, &v, 4);
            FileWrite(h, &d, 8);
        }
        FileClose(h);
    }
    // Each record is 4 + 8 = 12 bytes, so the argument 100000 counts 1,200,000 bytes per pass.
    state.SetBytesProcessed(state.iterations() * state.range(0) * 12);
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteFields)->Arg(100000)->Arg(1000000);

static void BM_ReadFields(benchmark::State& state)
{
    const std::string path = "/tmp/pertplan-bench-read.bin";
    int h = FileCreate(path);
    for (int i = 0; i < state.range(0); ++i) {
        std::int32_t v = i;
        double d = i;
        FileWrite(h, &v, 4);
        FileWrite(h, &d, 8);
    }
    FileClose(h);
    for (auto _ : state) {
        // Reopening puts each pass back at the first record; a handle kept open would already
        // stand at the end.
        h = FileOpen(path, fmOpenRead);
        std::int32_t v;
        double d;
        for (int i = 0; i < state.range(0); ++i) {
            FileRead(h, &v, 4);
            FileRead(h, &d, 8);
        }
        benchmark::DoNotOptimize(v);
        FileClose(h);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 12);
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadFields)->Arg(100000)->Arg(1000000);
