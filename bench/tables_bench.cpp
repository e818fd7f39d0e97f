// Table loading costs: unscrambling a resource and reading a large table.
// Each reports its time per run as a share of the 20 ms frame ("frame_pct").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame_share.h"
#include "shell/tables/csv_reader.h"
#include "shell/tables/scramble.h"

namespace {

// Times the two halves of loading a table: undoing the scramble on a byte buffer, and parsing
// generated table text into an SdTable. Each benchmark builds its input before the timed loop, so
// making it is not measured. The seed is fixed, so repeated runs work on the same bytes.
void BM_TableUnscramble(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    std::mt19937 gen(1);
    std::vector<uint8_t> text(n);
    for (auto& b : text) b = static_cast<uint8_t>(gen());
    const std::vector<uint8_t> scrambled = qv::Util::Scramble(text);
    std::vector<uint8_t> work(scrambled.size());
    FrameShare share(state);
    for (auto _ : state) {
        // The refill is timed along with the unscrambling. Without it, the second iteration would
        // start from the output of the first instead of from scrambled bytes.
        work.assign(scrambled.begin(), scrambled.end());  // unscrambling works in place
        benchmark::DoNotOptimize(qv::Util::Unscramble(std::span<uint8_t>(work)));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
    state.counters["MB"] = benchmark::Counter(static_cast<double>(state.iterations() * n) / 1e6,
                                              benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableUnscramble)->Arg(64 << 10)->Arg(1 << 20);

// A table of `rows` rows and 20 columns with numbers, texts and quoted cells.
std::string MakeTable(int rows) {
    // Three header lines come before the rows: column names, column types and a line of free text.
    // MakeTable(1000) therefore gives 1003 lines.
    std::string t = "id";
    for (int c = 1; c < 20; ++c) t += ",col" + std::to_string(c);
    t += "\nint";
    for (int c = 1; c < 20; ++c) t += ",string";
    t += "\ngenerated\n";
    for (int r = 0; r < rows; ++r) {
        t += std::to_string(1000 + r);
        for (int c = 1; c < 20; ++c) {
            // Columns 5, 10 and 15 carry a comma inside quotes, so cells cannot be found by
            // splitting at commas alone. The others look like "14.7", which is row 2, column 7.
            if (c % 5 == 0)
                t += ",\"text, with comma " + std::to_string(c) + "\"";
            else
                t += "," + std::to_string(r * c) + "." + std::to_string(c);
        }
        t += "\r\n";
    }
    return t;
}

void BM_TableExplainString(benchmark::State& state) {
    const std::string text = MakeTable(static_cast<int>(state.range(0)));
    FrameShare share(state);
    for (auto _ : state) {
        qv::SdTable t = qv::CSVReader::ExplainString(text);
        benchmark::DoNotOptimize(t.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TableExplainString)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
