// SPDX-License-Identifier: GPL-3.0-or-later
// What the checks on every file read and written cost: the TOML depth check
// against the parse it guards (the sample source, a settings file and a
// source of a thousand games).
#include <benchmark/benchmark.h>
#include <toml++/toml.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/toml_depth.h"

namespace {

std::string sample_source() {
  std::ifstream in(VORUR_SAMPLE_SOURCE);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string settings_file() {
  return "volume = 40\nmute = false\nscale = 3\nkeyboard = \"us\"\n[drives]\nA = \"/tmp\"\n";
}

std::string thousand_games() {
  std::string s;
  for (int g = 1; g <= 1000; ++g)
    s += "[[game]]\nnumber = " + std::to_string(g % 255 + 1) +
         "\nname = \"a name\"\npairs = [[\"one\", \"two\"], [\"three\", \"four\"]]\n";
  return s;
}

const std::string& input(std::int64_t which) {
  static const std::string inputs[] = {settings_file(), sample_source(), thousand_games()};
  return inputs[which];
}

void BM_TomlDepthCheck(benchmark::State& state) {
  const std::string& text = input(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(host::check_toml_depth(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TomlDepthCheck)->Arg(0)->Arg(1)->Arg(2);

void BM_TomlParse(benchmark::State& state) {
  const std::string& text = input(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(toml::parse(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_TomlParse)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
