// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/run_tool.h"

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "support/run_vorur.h"

// Runs external programs for the tests and moves files, folders and PNG pictures between disk and
// memory. run_make and run_program wait for the child and return its status with the captured
// output, while start_make returns at once with a pid that wait_make later turns into a status.
// Children inherit the test's environment through environ. The folder and picture helpers return
// plain values that tests can compare directly.
extern char** environ;

namespace vt {

namespace fs = std::filesystem;

ToolRun run_make(const std::vector<std::string>& args) {
  std::vector<std::string> argv_s = {VORUR_MAKE_BIN};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  return run_program(argv_s);
}

ToolRun run_program(const std::vector<std::string>& argv_in) {
  static int counter = 0;
  // The counter gives each call in this process its own directory name, so captured output of one
  // run does not replace that of another.
  const fs::path dir = temp_dir("make" + std::to_string(counter++));
  const fs::path out = dir / "out.txt", err = dir / "err.txt";
  // The spawn call wants mutable char pointers, so they point into this copy, which must not
  // change or go away before the spawn. argv_in must hold at least the program name.
  std::vector<std::string> argv_s = argv_in;
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ToolRun run;
  // The p variant searches PATH for a name without a slash. On failure the caller gets the reason
  // in err, and status keeps its initial value.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    run.err = "cannot start " + argv_s[0];
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A signal arriving in the test process can interrupt the wait, so it is retried.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by signal is reported the way shells do it: signal 9 gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  auto text = [](const fs::path& f) {
    auto b = read_bytes(f);
    return std::string(b.begin(), b.end());
  };
  // The files are read only after the child has been reaped, when its own output is complete.
  run.out = text(out);
  run.err = text(err);
  return run;
}

// Starts the tool without waiting, its standard streams tied to /dev/null. Returns -1 when the
// start fails; otherwise the child stays a zombie after exit until wait_make collects it.
int start_make(const std::vector<std::string>& args) {
  std::vector<std::string> argv_s = {VORUR_MAKE_BIN};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Check the result of start_make first: a pid of -1 would make waitpid wait for any child. A pid
// can be collected once; a second call returns -1.
int wait_make(int pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Returns an empty vector for a file that cannot be opened, the same as for an empty file.
std::vector<std::uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void write_text(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Takes regular files directly in dir, without descending. The map sorts by file name, so two
// folders compare equal whatever order the directory lists them in.
std::map<std::string, std::vector<std::uint8_t>> read_folder(const fs::path& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = read_bytes(e.path());
  return files;
}

// Subfolders are skipped. Files of the same name are replaced, and other files already in the
// target stay.
void copy_folder(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from))
    if (e.is_regular_file())
      fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

Picture read_picture(const fs::path& file) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, file.c_str()))
    throw std::runtime_error("cannot read " + file.string());
  // The format must be set between the two read calls: it selects the conversion and determines
  // the buffer size computed on the next line.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> buf(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, buf.data(), 0, nullptr))
    throw std::runtime_error("cannot read " + file.string());
  Picture p;
  p.width = static_cast<int>(png.width);
  p.height = static_cast<int>(png.height);
  // Packs each pixel as 0xRRGGBB, row by row: bytes 12 34 56 (hex) become 0x123456.
  for (std::size_t i = 0; i + 2 < buf.size(); i += 3)
    p.rgb.push_back((std::uint32_t{buf[i]} << 16) | (std::uint32_t{buf[i + 1]} << 8) | buf[i + 2]);
  return p;
}

// Reverses read_picture's packing and ignores the top byte of each value. p.rgb must hold width *
// height pixels, since libpng reads that many from the buffer.
void write_picture(const fs::path& file, const Picture& p) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(p.width);
  png.height = static_cast<png_uint_32>(p.height);
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> buf;
  for (auto v : p.rgb) {
    buf.push_back(static_cast<std::uint8_t>(v >> 16));
    buf.push_back(static_cast<std::uint8_t>(v >> 8));
    buf.push_back(static_cast<std::uint8_t>(v));
  }
  if (!png_image_write_to_file(&png, file.c_str(), 0, buf.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + file.string());
}

}  // namespace vt
