// Time of EncryptText and DecryptText on mixed texts, per character.
#include <benchmark/benchmark.h>

#include "cipher/cipher.h"
#include "testing/cipher_texts.h"

namespace {

template <auto Command>
void BM_Command(benchmark::State& state) {
  const std::u16string text = cipher::testing::MixedText(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string result = Command(text, cipher::SymbolAlphabet);
    benchmark::DoNotOptimize(result.data());
  }
  // Seconds per character, printed with an SI prefix ("1.5n" is 1.5 ns).
  state.counters["per_char"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Command<cipher::EncryptText>)
    ->Name("EncryptText")
    ->Arg(1)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(6553);
BENCHMARK(BM_Command<cipher::DecryptText>)
    ->Name("DecryptText")
    ->Arg(1)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(6553);

}  // namespace
