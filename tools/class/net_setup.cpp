// SPDX-License-Identifier: GPL-3.0-or-later
#include "net_setup.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

// Asks the machine for what a class server needs. The two folder lookups start from the running
// program's own folder, try known places beside it in turn and end with a path fixed at compile
// time. The link hosts come from the listen text: a wildcard is expanded over the network
// interfaces, anything else is used as given. Raising the file limit and opening the browser are
// best effort, and neither tells its caller of a failure.
extern char** environ;

namespace vclass {

namespace {

namespace fs = std::filesystem;

constexpr rlim_t kFilesBesideConnections = 64;  // the program's own files, the disk's

fs::path program_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

bool is_any(const std::string& listen) {
  return listen.empty() || listen == "0.0.0.0" || listen == "::";
}

}  // namespace

fs::path sample_library() {
  std::error_code ec;
  for (const char* beside : {"../share/vorur/games", "../../data/games"}) {
    const fs::path dir = program_folder() / beside;
    if (fs::exists(dir / "HBINDX.DAT", ec)) return fs::weakly_canonical(dir, ec);
  }
  return VORUR_SAMPLE_DIR;
}

fs::path default_site() {
  std::error_code ec;
  const fs::path installed = program_folder() / "../share/vorur/web";
  if (fs::exists(installed / "class.html", ec)) return fs::weakly_canonical(installed, ec);
  if (fs::exists(fs::path(VORUR_BUILD_SITE) / "class.html", ec)) return VORUR_BUILD_SITE;
  // The last resort, returned without checking that class.html is there.
  return VORUR_INSTALLED_SITE;
}

std::vector<std::string> join_hosts(const std::string& listen) {
  std::vector<std::string> hosts;
  if (!is_any(listen)) {
    // A colon marks an IPv6 address, which a link needs in brackets so that its colons are not
    // taken for the port: ::1 becomes [::1].
    hosts.push_back(listen.find(':') != std::string::npos ? "[" + listen + "]" : listen);
    return hosts;
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
      if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
      char text[INET_ADDRSTRLEN] = {};
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) continue;
      if (std::find(hosts.begin(), hosts.end(), text) == hosts.end()) hosts.emplace_back(text);
    }
    freeifaddrs(list);
  }
  if (hosts.empty()) hosts.emplace_back("127.0.0.1");
  return hosts;
}

std::string teacher_host(const std::string& listen) {
  if (is_any(listen)) return "127.0.0.1";
  return join_hosts(listen).front();
}

void raise_open_file_limit(int connections) {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return;
  const rlim_t want = static_cast<rlim_t>(connections) + kFilesBesideConnections;
  if (r.rlim_cur >= want) return;
  // The soft limit cannot pass the hard one: 200 connections want 264, but a hard limit of 256
  // gives 256.
  r.rlim_cur = r.rlim_max == RLIM_INFINITY ? want : std::min(want, r.rlim_max);
  setrlimit(RLIMIT_NOFILE, &r);
}

void open_browser(const std::string& url) {
  if (isatty(STDOUT_FILENO) == 0) return;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) return;
  const char* args[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnp(&pid, "xdg-open", &actions, nullptr, const_cast<char* const*>(args), environ);
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace vclass
