// Text rendering of large search results, reading included: the time per byte should stay flat
// as the result grows.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/tape.hpp"
#include "text/render.hpp"

namespace {

// A search result of about `bytes` bytes of JSON, made of hits shaped like the app's.
std::string search_result(std::size_t bytes) {
  std::string text = R"({"query":"moving to Berlin","next":"c2","hits":[)";
  for (std::size_t n = 0; text.size() < bytes; ++n) {
    if (n > 0) text += ',';
    const std::string ref = std::to_string(10000000 + n);
    text +=
        R"({"page":{"title":"Berlin plans )" + ref +
        R"("},"path":["Flat hunting","Deposit"],"text":"Deposit is 2 months, \"ask\" about )" +
        ref +
        R"( \u2192 landlord","task":"todo","mirrors":1,"createdAt":"2026-09-02T08:00:00.000",)" +
        R"("matched":"text","ref":")" + ref + R"("})";
  }
  text += "]}";
  return text;
}

// As the program renders: the result read onto a tape, then rendered and made visible a piece
// at a time, each piece handed on as it fills.
void BM_RenderSearch(benchmark::State& state) {
  const std::string text = search_result(static_cast<std::size_t>(state.range(0)));
  const text::Sink discard = [](std::string_view piece) { benchmark::DoNotOptimize(piece.data()); };
  for (auto _ : state) {
    text::render(args::Command::Search, json::Tape::read(text), discard);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}

constexpr std::int64_t mebibyte = 1 << 20;

BENCHMARK(BM_RenderSearch)
    ->Arg(5 * mebibyte / 2)
    ->Arg(5 * mebibyte)
    ->Arg(10 * mebibyte)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
