// vorur-make play: a source built into a temporary folder and played there by
// the player: the vorur beside the tool, else the one on the path.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"
#include "hebrew_text.h"
#include "library/catalogue_format.h"
#include "messages.h"
#include "source_game.h"
#include "temp_library.h"

// POSIX leaves this declaration to the program; it hands the tool's own environment on to the
// player.
extern char** environ;

namespace tools {

namespace {

constexpr const char* kPlayer = "vorur";
constexpr const char* kNoTimeLimit = "6";
constexpr const char* kFlashOn = "y";

// The file test is needed beside access(), because a folder that may be searched also passes X_OK.
// A missing path gives false, not an exception.
bool executable(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// Linux links /proc/self/exe to the running program, so the folder is found even when the tool was
// called by its bare name.
std::filesystem::path program_folder() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

// The first match wins: beside the tool, then the folders of PATH from left to right, then the
// path set at build time, if there is one. An empty path means not found.
std::filesystem::path find_player() {
  if (const auto beside = program_folder() / kPlayer; executable(beside)) return beside;
  if (const char* path = std::getenv("PATH")) {
    std::string_view rest(path);
    while (!rest.empty()) {
      // For "/usr/bin::/opt" the turns give "/usr/bin", "" and "/opt"; the empty one is skipped.
      // The last entry has no colon, which empties rest and ends the loop.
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

}  // namespace

int run_play(const PlayOptions& options) {
  SourceGames games;
  if (!load_source(options.source, options.csv, options.strict, games)) return kStatusInputFaults;
  // Stays null when no game was asked for; the whole library is then written and the player gets
  // no game arguments.
  const CompiledGame* game = nullptr;
  int row = 0;
  if (!options.game.empty()) {
    std::string error;
    game = choose_compiled(games, options.game, row, error);
    if (!game) {
      std::fprintf(stderr, "%s%s\n", tr("error: "), error.c_str());
      return kStatusUsage;
    }
  }
  const std::filesystem::path player = find_player();
  if (player.empty()) {
    std::fprintf(stderr, "%s%s\n", tr("error: "),
                 tr("the player vorur is neither beside vorur-make nor on the path"));
    return kStatusInputFaults;
  }
  // Lives until the function returns, so the folder outlasts the wait for the player below and is
  // removed after it.
  TempLibrary temp;
  std::string error;
  // A game out of the list is played alone, at the list's first place.
  const CompiledGame* only = (game && row == 0) ? game : nullptr;
  if (!temp.ok() || !write_compiled_library(temp.dir(), games.compiled, only, error)) {
    // An empty error means that the folder itself could not be made, since no writer ran to fill
    // it.
    std::fprintf(stderr, "%s%s\n", tr("error: "),
                 error.empty() ? tr("cannot make a temporary folder") : error.c_str());
    return kStatusInputFaults;
  }
  std::vector<std::string> args = {player.string()};
  args.insert(args.end(), options.player_options.begin(), options.player_options.end());
  args.insert(args.end(), {"--dir", temp.dir().string()});
  if (game) {
    // A game written alone sits at place 1, so 1 is passed; a listed game, say at row 7, is played
    // from the full library and passes 7.
    args.insert(args.end(), {std::to_string(only ? 1 : row), kNoTimeLimit, kFlashOn,
                             board_argument(board_size_of(*game))});
    const std::string name = logical_text(library::decode_names_record(game->names_record).name);
    std::printf("%s\n", fill(tr("playing game {1} \"{2}\" from a temporary library"),
                             {std::to_string(game->number), name})
                            .c_str());
  } else {
    std::printf("%s\n", tr("playing the source from a temporary library"));
  }
  // Without the flush, a line held in the buffer could appear after the player's own output when
  // stdout is not a terminal.
  std::fflush(stdout);
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must not change or grow until the player is
  // started.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn takes the path as it stands, with no search, and returns its error number
  // directly.
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "%s%s\n", tr("error: "),
                 fill(tr("cannot start {1}"), {player.string()}).c_str());
    return kStatusInputFaults;
  }
  int status = 0;
  pid_t waited = 0;
  do {
    // A signal can interrupt the wait while the player still runs, so EINTR means wait again.
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // A player ended by a signal has no exit code and counts as a fault; otherwise its code becomes
  // the tool's.
  if (waited < 0 || !WIFEXITED(status)) return kStatusInputFaults;
  return WEXITSTATUS(status);
}

}  // namespace tools
