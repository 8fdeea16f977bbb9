// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/files/screenshot_files.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

extern char** environ;

namespace host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSubfolder = "Vorur";

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// The first line `xdg-user-dir PICTURES` prints; empty when it cannot run.
std::string ask_xdg_user_dir() {
  int fd[2];
  if (::pipe(fd) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes its answer into the pipe in place of its standard output; its error messages
  // are kept off the terminal.
  posix_spawn_file_actions_adddup2(&actions, fd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fd[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
  std::array<char*, 3> argv = {const_cast<char*>("xdg-user-dir"), const_cast<char*>("PICTURES"),
                               nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fd[1]);
  // The parent's write end has to be closed by now: while it stayed open, read would never see the
  // end of the output.
  std::string out;
  if (spawned == 0) {
    char buf[512];
    // The size is tested before each append, so the text can pass 4096 bytes by less than one
    // buffer.
    for (ssize_t n; (n = ::read(fd[0], buf, sizeof buf)) > 0 && out.size() < 4096;)
      out.append(buf, static_cast<std::size_t>(n));
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Output from a run that failed or was killed is dropped, which sends the caller on to its
    // next source.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
  }
  ::close(fd[0]);
  const auto end = out.find('\n');
  if (end != std::string::npos) out.resize(end);
  return out;
}

}  // namespace

fs::path screenshot_folder() {
  const std::string home = environment("HOME");
  fs::path pictures = ask_xdg_user_dir();
  if (pictures.empty()) pictures = environment("XDG_PICTURES_DIR");
  // xdg-user-dir answers the home folder itself when no pictures folder is set.
  std::error_code ec;
  // With ec given, equivalent returns false instead of throwing, so a pictures folder that does
  // not exist yet is not taken for the home folder.
  const bool is_home = !home.empty() && !pictures.empty() && fs::equivalent(pictures, home, ec);
  // A relative answer is rejected too, as it would depend on the working directory. With
  // HOME=/home/me and the answer /home/me, the result is /home/me/Pictures/Vorur.
  if (pictures.empty() || !pictures.is_absolute() || is_home) {
    if (home.empty()) return {};
    pictures = fs::path(home) / "Pictures";
  }
  return pictures / kSubfolder;
}

std::string screenshot_name(std::int64_t ms_since_epoch) {
  const std::time_t seconds = static_cast<std::time_t>(ms_since_epoch / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "vorur-%Y%m%d-%H%M%S", &local);
  char ms[8];
  // Zero padding keeps text order equal to time order: 7 ms becomes -007, which sorts before -010.
  std::snprintf(ms, sizeof ms, "-%03d", static_cast<int>(ms_since_epoch % 1000));
  return std::string(stamp) + ms;
}

void free_screenshot_names(const fs::path& folder, std::int64_t ms_since_epoch, fs::path& shown,
                           fs::path& native) {
  // Both names must be free at the same moment, so that the pair shares one base: if only the
  // native picture of ...-120 exists, both move to ...-121. An error from exists counts as free,
  // which also ends the loop. Nothing is created here, so the names are not reserved.
  for (std::int64_t at = ms_since_epoch;; ++at) {
    const std::string base = screenshot_name(at);
    shown = folder / (base + ".png");
    native = folder / (base + "-native.png");
    std::error_code ec;
    if (!fs::exists(shown, ec) && !fs::exists(native, ec)) return;
  }
}

}  // namespace host
