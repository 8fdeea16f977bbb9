// SPDX-License-Identifier: GPL-3.0-or-later
// In-process tests of program functions: the machine reset with a headless
// host that follows a key script, so that a test can call program code
// directly and inspect pc::machine() or the screen dump.
//
//   vt::InProcess pc("Enter Esc");
//   int status = pc.run([] { ui::some_dialog(); });   // -1: returned normally
//   EXPECT_EQ(pc.row(3).substr(...), "...");
//
// A test program that links this starts every test on a fresh program
// (shell::reset_program before each test), so that tests pass in any order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "host/headless/headless_host.h"
#include "pc/machine.h"

namespace vt {

class InProcess {
 public:
  // Resets the machine with a headless host following `keys` from virtual
  // time `clock` ("HH:MM:SS"). A bad script or clock throws
  // std::invalid_argument. With `dir`, that directory is drive C: and the
  // current directory C:\.
  explicit InProcess(const std::string& keys = "", const std::string& clock = "10:00:00",
                     const std::filesystem::path& dir = {});
  ~InProcess();
  InProcess(const InProcess&) = delete;
  InProcess& operator=(const InProcess&) = delete;

  // Runs fn; returns the status of a pc::halt that ended it (3 when the key
  // script ran out), or -1 when it returned.
  int run(const std::function<void()>& fn);

  host::HeadlessHost& host() { return host_; }
  pc::Machine& machine() const { return pc::machine(); }
  nlohmann::json dump() const { return host_.dump(); }
  std::string row(int row) const;                // screen row 1..25, UTF-8
  std::uint8_t attr(int column, int row) const;  // text modes, 1-based cell
  std::uint8_t pixel(int x, int y) const;        // mode 4, 0..3
  std::uint32_t beeps() const { return host_.beeps(); }
  std::uint32_t clock_ms() const { return host_.clock_ms(); }

 private:
  host::HeadlessHost host_;
};

}  // namespace vt
