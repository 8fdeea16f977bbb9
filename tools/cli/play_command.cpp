// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make play: a source built into a temporary folder and played there by
// the player: the vorur beside the tool, else the one on the path.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "commands.h"
#include "hebrew_text.h"
#include "library/catalogue_format.h"
#include "messages.h"
#include "source_game.h"
#include "temp_library.h"
#include "tool_say.h"

extern char** environ;

namespace tools {

namespace {

constexpr const char* kPlayer = "vorur";
constexpr const char* kNoTimeLimit = "6";
constexpr const char* kFlashOn = "y";

bool executable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

std::filesystem::path program_folder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

std::filesystem::path find_player() {
  if (const auto beside = program_folder() / kPlayer; executable(beside)) return beside;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      const auto colon = rest.find(':');
      const std::string dir(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (!dir.empty() && executable(std::filesystem::path(dir) / kPlayer))
        return std::filesystem::path(dir) / kPlayer;
    }
  }
#ifdef VORUR_BUILD_PLAYER
  if (executable(VORUR_BUILD_PLAYER)) return VORUR_BUILD_PLAYER;
#endif
  return {};
}

// The player while the tool waits for it, and the signal that ends the tool.
volatile std::sig_atomic_t g_player = 0;
volatile std::sig_atomic_t g_ending = 0;

constexpr int kIgnored[] = {SIGINT, SIGQUIT};
constexpr int kPassed[] = {SIGTERM, SIGHUP};
constexpr int kSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
static_assert(std::size(kIgnored) + std::size(kPassed) == std::size(kSignals));

// A signal that ends the tool is noted, so that the tool removes the
// temporary library before it ends by it. While the player plays, a SIGTERM
// or SIGHUP sent to the tool alone (a session's end, a service stopped, a
// kill) is passed on to the player, so that the player ends too and the
// tool, having waited for it, still removes the library.
extern "C" void pass_on(int signal) {
  g_ending = signal;
  if (g_player > 0) (void)::kill(static_cast<pid_t>(g_player), signal);
}

void set_handler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// From the moment the temporary library is made until it is removed, the
// signals that end a program are noted rather than ending the tool at once
// (one the tool was started ignoring, in the background or under nohup,
// stays ignored); what was there before is put back at the end.
class EndingSignals {
 public:
  EndingSignals() {
    sigemptyset(&taken_);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      ::sigaction(kSignals[i], nullptr, &before_[i]);
      if (before_[i].sa_handler == SIG_IGN) continue;
      sigaddset(&taken_, kSignals[i]);
      set_handler(kSignals[i], pass_on);
    }
  }
  ~EndingSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      ::sigaction(kSignals[i], &before_[i], nullptr);
  }
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;
  // The signals the player gets back with their default actions.
  const sigset_t& taken() const { return taken_; }

 private:
  struct sigaction before_[std::size(kSignals)]{};
  sigset_t taken_{};
};

enum class PlayerRun { kEnded, kNotStarted, kEnding };

// Runs the player to its end, waiting as a shell waits for a command: a
// Ctrl-C or a quit key reaches the player (which ends) and not the tool; a
// SIGTERM or SIGHUP is passed on to it. Not started when a signal has come
// to end the tool already.
PlayerRun run_player(std::vector<char*>& argv, const EndingSignals& signals, int& status) {
  sigset_t held, unheld;
  sigemptyset(&held);
  for (int s : kSignals) sigaddset(&held, s);
  // Held until the player's process is known, so that none is lost between.
  ::sigprocmask(SIG_BLOCK, &held, &unheld);
  if (g_ending != 0) {
    ::sigprocmask(SIG_SETMASK, &unheld, nullptr);
    return PlayerRun::kEnding;
  }
  for (int s : kIgnored)
    if (sigismember(&signals.taken(), s)) set_handler(s, SIG_IGN);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setsigdefault(&attributes, &signals.taken());
  ::posix_spawnattr_setsigmask(&attributes, &unheld);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  bool started = ::posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), environ) == 0;
  ::posix_spawnattr_destroy(&attributes);
  if (started) g_player = pid;
  ::sigprocmask(SIG_SETMASK, &unheld, nullptr);
  if (started) {
    pid_t waited = 0;
    do {
      waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    started = waited == pid;
  }
  g_player = 0;
  return started ? PlayerRun::kEnded : PlayerRun::kNotStarted;
}

int play_source(const PlayOptions& options) {
  SourceGames games;
  if (!load_source(options.source, options.csv, options.strict, games)) return kStatusInputFaults;
  const CompiledGame* game = nullptr;
  int row = 0;
  if (!options.game.empty()) {
    std::string error;
    game = choose_compiled(games, options.game, row, error);
    if (!game) {
      say_error(error);
      return kStatusUsage;
    }
  }
  const std::filesystem::path player = find_player();
  if (player.empty()) {
    say_error(tr("the player vorur is neither beside vorur-make nor on the path"));
    return kStatusInputFaults;
  }
  // Declared first, so that the library is removed before the signals are
  // given back.
  const EndingSignals signals;
  TempLibrary temp;
  std::string error;
  // A game out of the list is played alone, at the list's first place.
  const CompiledGame* only = (game && row == 0) ? game : nullptr;
  if (!temp.ok() || !write_compiled_library(temp.dir(), games.compiled, only, error)) {
    say_error(error.empty() ? tr("cannot make a temporary folder") : error);
    return kStatusInputFaults;
  }
  if (g_ending != 0) return kStatusInputFaults;  // the tool ends by the signal
  std::vector<std::string> args = {player.string()};
  args.insert(args.end(), options.player_options.begin(), options.player_options.end());
  // The temporary folder is gone afterwards: the player does not remember it.
  args.insert(args.end(), {"--no-remember", "--dir", temp.dir().string()});
  if (game) {
    args.insert(args.end(), {std::to_string(only ? 1 : row), kNoTimeLimit, kFlashOn,
                             board_argument(board_size_of(*game))});
    const std::string name = logical_text(library::decode_names_record(game->names_record).name);
    std::printf("%s\n", fill(tr("playing game {1} \"{2}\" from a temporary library"),
                             {std::to_string(game->number), name})
                            .c_str());
  } else {
    std::printf("%s\n", tr("playing the source from a temporary library"));
  }
  std::fflush(stdout);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int status = 0;
  const PlayerRun run = run_player(argv, signals, status);
  if (run == PlayerRun::kNotStarted) say_error(fill(tr("cannot start {1}"), {player.string()}));
  if (run != PlayerRun::kEnded || !WIFEXITED(status)) return kStatusInputFaults;
  return WEXITSTATUS(status);
}

}  // namespace

int run_play(const PlayOptions& options) {
  const int status = play_source(options);
  // Ended by a signal (passed on to the player, or come before it started):
  // the temporary library is gone, and the tool now ends as that signal ends
  // a program.
  if (const int signal = g_ending; signal != 0) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
  return status;
}

}  // namespace tools
