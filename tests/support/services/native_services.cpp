// SPDX-License-Identifier: GPL-3.0-or-later
// The test programs call the tool's core in-process: its native services are
// set before any test runs, as vorur-make's main sets them.
#include "native_services.h"

namespace {

const bool services_set = [] {
  tools::use_native_services();
  return true;
}();

}  // namespace
