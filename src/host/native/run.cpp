// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/native/run.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <system_error>

#include "host/display/key_script.h"
#include "host/display/player_status.h"
#include "host/display/report.h"
#include "host/display/restart.h"
#include "host/files/dump.h"
#include "host/files/png.h"
#include "host/headless/headless_host.h"
#include "host/native/options.h"
#include "host/native/settings_files.h"
#include "host/native/window_program.h"
#include "library/catalogue_format.h"
#include "pc/cp862.h"
#include "pc/dos.h"
#include "pc/machine.h"

namespace host {

namespace {

namespace fs = std::filesystem;

int bad_option(const std::string& message) {
  report(message);
  return kExitBadOption;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool holds_catalogue(const fs::path& dir) {
  bool names = false, index = false;
  std::error_code ec;
  // Stepped with an error code: a directory that cannot be read to its end
  // holds no catalogue, it does not end the program.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fec;
    if (!it->is_regular_file(fec)) continue;
    std::string name = upper(it->path().filename().string());
    names = names || name == library::kNamesFileName;
    index = index || name == library::kIndexFileName;
  }
  return names && index;
}

bool is_directory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

fs::path sample_library() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path dir = exe.parent_path() / "../share/vorur/games";
    if (holds_catalogue(dir)) return fs::weakly_canonical(dir, ec);
  }
#ifdef VORUR_BUILD_SAMPLE_DIR
  if (holds_catalogue(VORUR_BUILD_SAMPLE_DIR)) return VORUR_BUILD_SAMPLE_DIR;
#endif
  if (holds_catalogue(VORUR_SAMPLE_DIR)) return VORUR_SAMPLE_DIR;
  return {};
}

// The drive C: of a run without --dir, the first that applies: the current
// directory when it holds a catalogue, the settings' games folder, the last
// folder played (window runs), the sample library that comes with the
// program. That is looked for beside the program first, installed
// (bin/../share/vorur/games), so that a moved installation finds its own;
// then where the build tree built it (recorded at build time), for the
// programs of the build tree; then where the build meant to install it.
fs::path default_drive_c(const Options& options, const std::string& last_folder) {
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  if (!ec && holds_catalogue(cwd)) return cwd;
  if (!options.games.empty()) return options.games;
  if (!last_folder.empty() && is_directory(last_folder)) return last_folder;
  fs::path sample = sample_library();
  return sample.empty() ? cwd : sample;
}

// The command line's UTF-8 as the code page 862 bytes of a DOS path; false
// when it is not UTF-8 or holds a character the code page lacks.
bool dos_bytes(const std::string& utf8, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    auto cp = pc::decode_utf8(utf8, i);
    auto code = cp ? pc::cp862_from_unicode(*cp) : std::nullopt;
    if (!code) return false;
    out.push_back(static_cast<char>(*code));
  }
  return true;
}

// "C:\" and a directory of at most 64 characters, as DOS holds it.
constexpr int kLongestStart = 3 + 64;

int map_drives(const Options& options, const std::string& last_folder = {}) {
  if (!options.dir.empty()) {
    // The same check and words as for a folder dropped on the window.
    if (std::string fault; !games_folder_ok(options.dir, fault))
      return bad_option("--dir: " + fault);
    pc::map_drive('C', fs::absolute(options.dir));
  } else {
    pc::map_drive('C', default_drive_c(options, last_folder));
  }
  for (const auto& [letter, path] : options.drives) {
    if (std::string fault; !games_folder_ok(path, fault))
      return bad_option(std::string("--drive ") + letter + ": " + fault);
    pc::map_drive(letter, fs::absolute(path));
  }
  if (!options.start.empty()) {
    // The DOS services themselves take the start directory, as a change of
    // directory on the freshly booted machine: drive letters, "." and "..",
    // names matched without regard to case.
    std::string dos;
    if (!dos_bytes(options.start, dos))
      return bad_option("--start: not a DOS directory: " + options.start);
    pc::change_dir(pc::Text(dos));
    const int error = pc::io_result();
    if (error == pc::kErrInvalidDrive)
      return bad_option("--start: drive " + options.start.substr(0, 2) + " is not mapped");
    // A diskette drive without a diskette is started from all the same: the
    // program finds out when it reads from it.
    if (error != 0 && error != pc::kErrDriveNotReady)
      return bad_option("--start: no directory " + options.start);
    if (pc::get_current_dir().length() > kLongestStart)
      return bad_option("--start: the directory is too long for DOS: " + options.start);
  }
  return 0;
}

// A key script is a few kilobytes; a file far larger than any script (or an
// endless one such as /dev/zero) is refused rather than read on and on.
constexpr std::size_t kMaxScriptBytes = 16u * 1024u * 1024u;

bool read_script(const Options& options, std::string& script, std::string& error) {
  script.clear();
  if (options.keys_file.empty()) {
    script = options.keys;
    return true;
  }
  error = "--keys-file: cannot read " + options.keys_file;
  std::error_code ec;
  if (fs::is_directory(options.keys_file, ec)) return false;
  std::ifstream in(options.keys_file, std::ios::binary);
  if (!in) return false;
  char buf[65536];
  while (in) {
    in.read(buf, sizeof buf);
    script.append(buf, static_cast<std::size_t>(in.gcount()));
    if (script.size() > kMaxScriptBytes) {
      error = "--keys-file: " + options.keys_file + " is too large for a key script";
      return false;
    }
  }
  return !in.bad();
}

// Writes --dump (made only when asked for) and --snap; false when either
// could not be written.
template <typename MakeDump>
bool write_results(const Options& options, const MakeDump& make_dump) {
  std::string error;
  bool written = true;
  if (!options.dump.empty() && !write_dump(options.dump, make_dump(), error)) {
    report("--dump: " + error);
    written = false;
  }
  if (!options.snap.empty() && !write_snapshot(options.snap, pc::display(), error)) {
    report("--snap: " + error);
    written = false;
  }
  return written;
}

int run_headless(const Program& program, const Options& options) {
  std::string script;
  std::string error;
  if (!read_script(options, script, error)) return bad_option(error);
  std::vector<ScriptToken> tokens;
  if (!parse_key_script(script, tokens, error)) return bad_option(error);
  std::uint32_t clock = kDefaultClockMs;
  if (!options.clock.empty()) {
    auto ms = parse_clock(options.clock);
    if (!ms) return bad_option("--clock wants HH:MM:SS, not '" + options.clock + "'");
    clock = *ms;
  }
  HeadlessHost host(std::move(tokens), clock);
  host.set_pointer_enabled(options.mouse);
  pc::reset_machine(&host);
  if (int status = map_drives(options)) return status;
  if (!options.deal.empty() && program.deal != nullptr) program.deal(options.deal);
  int status = run_program(program, host, options.program_args, options.drives);
  if (!write_results(options, [&host] { return host.dump(); }) || host.file_token_failed())
    status = kExitNotWritten;
  pc::machine().host = nullptr;
  return status;
}

void say(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) report(m);
}

// What a window run remembers of its window: what the pupil or teacher
// changed in it (Alt-Enter, resizing, moving). --scale and --fullscreen hold
// for their run only: a window still as they opened it keeps the size and
// the full screen remembered before.
WindowPlace place_to_remember(const WindowPlace& before, const WindowPlace& opened,
                              const WindowPlace& closed, const Options& options) {
  WindowPlace place = closed;
  if (options.scale > 0 && closed.width == opened.width && closed.height == opened.height) {
    place.known = before.known && closed.known;
    place.width = before.width;
    place.height = before.height;
  }
  if (options.fullscreen && closed.fullscreen) place.fullscreen = before.fullscreen;
  return place;
}

int run_window(const Program& program, const Options& options, const WindowStart& window) {
  if (window.way != WindowStart::Way::kOpen || window.open == nullptr) {
    report("this build has no window; use --headless");
    return kExitNoWindow;
  }
  // What the last run remembered (read here, written when the window closes).
  std::vector<std::string> messages;
  const fs::path remembered = state_file();
  const State before = read_state(remembered, messages);
  say(messages);
  WindowMemory memory{before.window, before.last_folder};
  std::unique_ptr<pc::Host> host = window.open(options, memory);
  if (!host) return kExitNoWindow;
  const WindowPlace opened = memory.place;  // as --scale and --fullscreen made it
  pc::reset_machine(host.get());
  if (int status = map_drives(options, before.last_folder)) return status;
  int status = run_program(program, *host, options.program_args, options.drives);
  const auto make_dump = [&host] {
    return screen_dump(
        pc::display(),
        DumpExtras{pc::machine().beeps, host->time_of_day_ms(), {}, pc::pointer_position()});
  };
  if (!write_results(options, make_dump)) status = kExitNotWritten;
  pc::machine().host = nullptr;
  host.reset();
  if (!options.remember) return status;
  std::string error;
  const WindowPlace place = place_to_remember(before.window, opened, memory.place, options);
  if (!write_state(remembered, State{memory.last_folder, place}, error)) report(error);
  return status;
}

// The settings files (a window run's own, or the one --settings names) under
// the command line. Returns false (with the message given) when the command
// line is refused.
bool apply_settings(int argc, char** argv, Options& options, ParseResult& parsed) {
  std::vector<fs::path> files;
  if (!options.settings.empty()) {
    std::error_code ec;
    if (!fs::is_regular_file(options.settings, ec)) {
      parsed = {ParseResult::Action::kExit, kExitBadOption,
                report_line("--settings: no settings file " + options.settings)};
      return false;
    }
    files.push_back(options.settings);
  } else if (!options.headless) {
    files = settings_files();
  }
  if (files.empty()) return true;
  Options set;
  std::vector<std::string> messages;
  for (const fs::path& file : files) read_settings_file(file, set, messages);
  say(messages);
  parsed = parse_options(argc, argv, set);
  options = std::move(set);
  return parsed.action == ParseResult::Action::kRun;
}

}  // namespace

int run(int argc, char** argv, const Program& program, const WindowStart& window) {
  Options options;
  ParseResult parsed = parse_options(argc, argv, options);
  // Most window runs were handed over before the program started
  // (hand_over_at_start); here the rest, and those whose window program
  // could not be started, which is said. Before the settings files are
  // read, so that what they say is said once, by the window program. They
  // never make a run headless.
  if (window.way == WindowStart::Way::kHandOver && parsed.action == ParseResult::Action::kRun &&
      !options.headless) {
    report(exec_window_program(argv));
    return kExitNoWindow;
  }
  if (parsed.action == ParseResult::Action::kRun) apply_settings(argc, argv, options, parsed);
  if (parsed.action == ParseResult::Action::kExit) {
    (parsed.status == 0 ? std::cout : std::cerr) << parsed.message;
    return parsed.status;
  }
  // A lone argument that is not a folder is not what the program takes (a
  // file manager opening a game file with Vorur, a typing mistake, -v for the
  // version): say what it wants, and go on as without it.
  if (options.program_args.size() == 1) {
    const std::string& lone = options.program_args[0];
    std::error_code ec;
    std::string fault;
    games_folder_ok(lone, fault);
    if (fs::is_regular_file(lone, ec))
      report(fault);
    else if (!fs::exists(lone, ec) && lone.starts_with('-'))
      report(lone + " is not an option (vorur --help lists them): left out");
    else if (!fs::exists(lone, ec))
      report(fault + ": left out");
  }
  return options.headless ? run_headless(program, options) : run_window(program, options, window);
}

}  // namespace host
