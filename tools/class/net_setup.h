// SPDX-License-Identifier: GPL-3.0-or-later
// What vorur-class needs of the machine: where its files are, the
// addresses pupils can reach it at, the open-file limit, the browser.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vclass {

// The sample library beside the program (installed or in the build tree).
std::filesystem::path sample_library();
// The class pages beside the program (share/vorur/web) or the build tree's.
std::filesystem::path default_site();
// The hosts that pupils' devices can reach: the listened address, or each
// of the machine's own network addresses (IPv4, not loopback); 127.0.0.1
// when it has none.
std::vector<std::string> join_hosts(const std::string& listen);
// The host of the teacher's own link: this machine itself.
std::string teacher_host(const std::string& listen);
// Raises the soft limit of open files towards connections (up to the hard limit).
void raise_open_file_limit(int connections);
// Opens the link in the desktop's browser when standard output is a terminal
// on a desktop (xdg-open, not waited for).
void open_browser(const std::string& url);

}  // namespace vclass
