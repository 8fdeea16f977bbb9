// SPDX-License-Identifier: GPL-3.0-or-later
// The moments the window's benchmarks read from standard error
// (bench/startup.py, bench/window.py): "WHAT at MICROSECONDS", wall-clock
// microseconds since 1970, comparable with the benchmark's own clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/display/report.h"

namespace host {

inline void report_moment(std::string_view what) {
  using namespace std::chrono;
  const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  report(std::string(what) + " at " + std::to_string(us));
}

}  // namespace host
