// SPDX-License-Identifier: GPL-3.0-or-later
// reset_program: every record and file-scope state of the program layers
// (shell/program_records.h) back to what a fresh start finds.
#include "shell/program_main.h"
#include "shell/program_records.h"

namespace shell {

void reset_program() {
  for (const ProgramRecord& record : kProgramRecords)
    if (record.reset != nullptr) record.reset();
}

void set_given_deal(const std::vector<std::int16_t>& questions) {
  play::set_given_deal(questions);
}

}  // namespace shell
