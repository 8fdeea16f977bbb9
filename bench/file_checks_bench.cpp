// SPDX-License-Identifier: GPL-3.0-or-later
// What the checks on every file read and written cost: the TOML depth check
// against the parse it guards (the sample source, a settings file and a
// source of a thousand games), and the output-path rule against writing the
// file it guards.
#include <benchmark/benchmark.h>
#include <toml++/toml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/display/toml_depth.h"
#include "host/files/output_path.h"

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

std::filesystem::path output_file() {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "vorur-file-checks-bench.png";
  std::ofstream(file) << "a picture";
  return file;
}

// The rule alone (one lstat), and opening and writing 16 KB through it.
void BM_MayWriteFile(benchmark::State& state) {
  const std::filesystem::path file = output_file();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(host::may_write_file(file, error));
}
BENCHMARK(BM_MayWriteFile);

void BM_WriteOutputFile(benchmark::State& state) {
  const std::filesystem::path file = output_file();
  const std::string bytes(16384, 'x');
  std::string error;
  for (auto _ : state) {
    std::FILE* f = host::open_output_file(file, error);
    if (f == nullptr) {
      state.SkipWithError(error.c_str());
      break;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}
BENCHMARK(BM_WriteOutputFile);

void BM_WriteFopen(benchmark::State& state) {
  const std::filesystem::path file = output_file();
  const std::string bytes(16384, 'x');
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}
BENCHMARK(BM_WriteFopen);

}  // namespace

BENCHMARK_MAIN();
