// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run_vorur.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

// Starts a program as a child process, captures its two output streams and turns the JSON screen
// dump it leaves into values a test can compare. Every run goes through spawn_and_wait, which
// builds the environment, drains the pipes and then reaps the child. run_vorur also gives the
// child a fresh directory for its dump and parses the file once the child has ended; the other
// runs leave the dump null. The Run accessors give a fallback value when their field is absent, so
// a 0, -1 or empty result can also mean that no dump was written.
extern char** environ;

namespace vt {

namespace {

namespace fs = std::filesystem;

// A run that takes longer than this has hung; it is killed.
constexpr auto kRunTimeout = std::chrono::seconds(120);

// Removal uses the error_code form because an exception leaving a destructor would end the test
// program.
struct TempDirs {
  std::mutex mutex;
  std::vector<fs::path> dirs;
  ~TempDirs() {
    std::error_code ec;
    for (const auto& d : dirs) fs::remove_all(d, ec);
  }
};
// A function-local static is built on first use, even with several threads, and destroyed at
// normal exit, which is when the directories go.
TempDirs& temp_dirs() {
  static TempDirs dirs;
  return dirs;
}

int decode64(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// An fd of -1 means closed, so close_end followed by the destructor, or an early return, closes
// each end just once.
struct Pipe {
  int fd[2] = {-1, -1};
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) ::close(f);
  }
  void close_end(int i) {
    if (fd[i] >= 0) ::close(fd[i]);
    fd[i] = -1;
  }
};

// Runs argv[0] with argv in work_dir (empty: this process's directory);
// collects its output. Returns the exit status, 128 + n for signal n, -1
// when it could not be started or was killed for taking too long.
int spawn_and_wait(const std::vector<std::string>& args, const fs::path& work_dir, std::string& out,
                   std::string& err, const std::vector<EnvChange>& env = {}) {
  Pipe out_pipe, err_pipe;
  // With O_CLOEXEC the child keeps only the copies that dup2 puts on 1 and 2; an inherited extra
  // write end would hold the pipe open.
  if (::pipe2(out_pipe.fd, O_CLOEXEC) != 0 || ::pipe2(err_pipe.fd, O_CLOEXEC) != 0) {
    err = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe.fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe.fd[1], 2);
  // A child that reads standard input gets end of file at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!work_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, work_dir.c_str());
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env_s;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    // The "=" is part of the prefix, so a change to HOME leaves HOME_DIR alone.
    const bool changed = std::any_of(env.begin(), env.end(), [&](const EnvChange& c) {
      return entry.rfind(c.name + "=", 0) == 0;
    });
    if (!changed) env_s.push_back(entry);
  }
  // A change without a value was dropped from the copy above and is not added back, which removes
  // the variable.
  for (const auto& c : env)
    if (c.value) env_s.push_back(c.name + "=" + *c.value);
  // The pointers are taken only when env_s is complete, since a later push_back could move the
  // strings.
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    err = "cannot start " + args[0] + ": " + std::strerror(rc);
    return -1;
  }
  // Our own write ends must go, or read would never report end of file after the child exits.
  out_pipe.close_end(1);
  err_pipe.close_end(1);

  // One deadline covers the whole run; output arriving does not extend it.
  auto deadline = std::chrono::steady_clock::now() + kRunTimeout;
  bool killed = false;
  pollfd fds[2] = {{out_pipe.fd[0], POLLIN, 0}, {err_pipe.fd[0], POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open_count = 2;
  // Both pipes are drained together: a child blocked on a full error pipe would never finish its
  // standard output.
  while (open_count > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      killed = true;
      break;
    }
    int n = ::poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    for (int i = 0; i < 2; ++i) {
      // poll skips negative descriptors. A hang-up also sets revents, and read then returns the
      // remaining bytes before 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  int wstatus = 0;
  // A killed child is waited for too, so that no zombie stays behind.
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (killed) {
    err += "\n[run_vorur: killed after " + std::to_string(kRunTimeout.count()) + " s]\n";
    return -1;
  }
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

}  // namespace

std::string Run::row(int r) const {
  if (!dump.is_object() || !dump.contains("text") || r < 1 ||
      r > static_cast<int>(dump["text"].size()))
    return {};
  return dump["text"][static_cast<std::size_t>(r - 1)].get<std::string>();
}

// Each column takes two hex digits: column 3 starts at index 4, and "1F" there gives 1 * 16 + 15 =
// 31.
std::uint8_t Run::attr(int column, int r) const {
  if (!dump.is_object() || !dump.contains("attrs") || r < 1 ||
      r > static_cast<int>(dump["attrs"].size()) || column < 1)
    return 0;
  const std::string line = dump["attrs"][static_cast<std::size_t>(r - 1)].get<std::string>();
  std::size_t at = static_cast<std::size_t>(column - 1) * 2;
  if (at + 2 > line.size()) return 0;
  return static_cast<std::uint8_t>(hex_digit(line[at]) * 16 + hex_digit(line[at + 1]));
}

std::uint8_t Run::pixel(int x, int y) const {
  return dump_pixel(dump, x, y);
}
std::vector<std::uint8_t> Run::video() const {
  return dump_video(dump);
}
int Run::mode() const {
  return dump.is_object() && dump.contains("mode") ? dump["mode"].get<int>() : -1;
}
int Run::beeps() const {
  return dump.is_object() && dump.contains("beeps") ? dump["beeps"].get<int>() : -1;
}

Run run_vorur(const std::vector<std::string>& options, const std::string& keys,
              const fs::path& work_dir) {
  static std::atomic<int> counter{0};
  fs::path dir = temp_dir("run" + std::to_string(counter++));
  fs::path dump_file = dir / "dump.json";
  std::vector<std::string> args = {VORUR_BIN, "--headless", "--dump", dump_file.string()};
  if (!keys.empty()) {
    args.push_back("--keys");
    args.push_back(keys);
  }
  args.insert(args.end(), options.begin(), options.end());
  Run run;
  run.status = spawn_and_wait(args, work_dir, run.out, run.err);
  run.dump = read_dump(dump_file);
  return run;
}

Run run_command(const std::vector<std::string>& argv, const std::vector<EnvChange>& env,
                const fs::path& work_dir) {
  Run run;
  run.status = spawn_and_wait(argv, work_dir, run.out, run.err, env);
  return run;
}

Run run_vorur_plain(const std::vector<std::string>& args, const std::vector<EnvChange>& env,
                    const fs::path& work_dir) {
  std::vector<std::string> argv = {VORUR_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv, env, work_dir);
}

// A missing file gives null and malformed JSON a discarded value; neither is an object, so the
// accessors fall back.
nlohmann::json read_dump(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// Base64 decoding, six bits per character. For "QUI=", 16 and 20 make 1044 in 12 bits: 1044 >> 4
// is byte 65, and 4 stays in the low bits. Then 4 * 64 + 8 = 264 in 10 bits gives 66, and the last
// two bits are dropped.
std::vector<std::uint8_t> dump_video(const nlohmann::json& dump) {
  std::vector<std::uint8_t> bytes;
  if (!dump.is_object() || !dump.contains("video") || !dump["video"].is_string()) return bytes;
  const std::string text = dump["video"].get<std::string>();
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v = decode64(c);
    if (v < 0) continue;  // padding
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  return bytes;
}

// Even rows start at 0 and odd rows at 0x2000, 80 bytes a row, four pixels a byte with the
// leftmost in the high bits. Pixel (5, 3) is in byte 8192 + 80 + 1 = 8273, shifted right by 4.
// Each call decodes the whole video string again.
std::uint8_t dump_pixel(const nlohmann::json& dump, int x, int y) {
  if (x < 0 || x >= 320 || y < 0 || y >= 200) return 0;
  std::vector<std::uint8_t> video = dump_video(dump);
  std::size_t offset = 0x2000u * static_cast<std::size_t>(y % 2) +
                       80u * static_cast<std::size_t>(y / 2) + static_cast<std::size_t>(x / 4);
  if (offset >= video.size()) return 0;
  return static_cast<std::uint8_t>((video[offset] >> (6 - 2 * (x % 4))) & 3);
}

// The process id keeps test programs running side by side apart, and the counter separates calls
// within one. remove_all clears what an earlier process with the same id may have left.
fs::path temp_dir(const std::string& name) {
  static std::atomic<int> counter{0};
  fs::path root = fs::path(VORUR_BINARY_DIR) / "test-tmp";
  fs::path dir = root / (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  auto& dirs = temp_dirs();
  std::lock_guard<std::mutex> lock(dirs.mutex);
  dirs.dirs.push_back(dir);
  return dir;
}

}  // namespace vt
