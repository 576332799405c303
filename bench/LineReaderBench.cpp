// The automation input's line reader on one line of N bytes without a newline, in the pieces a
// pipe hands over: the time per byte must not grow with N (a line past the limit is dropped as
// it arrives, never searched again).
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "platform/shared/LineReader.h"

namespace {

void BM_OneLongLine(benchmark::State& state) {
  const std::string piece(4096, 'x');
  const auto bytes = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    platform::LineReader reader;
    std::deque<platform::LineReader::Line> lines;
    for (std::size_t done = 0; done < bytes; done += piece.size()) reader.feed(piece, lines);
    reader.feed("\n", lines);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OneLongLine)->RangeMultiplier(8)->Range(1 << 16, 1 << 27)->Complexity(benchmark::oN);

}  // namespace
