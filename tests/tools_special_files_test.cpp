// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make refuses what is not a regular file (a FIFO, a device, a folder)
// and a file far larger than any it reads, before reading, naming the file:
// no subcommand blocks or reads on and on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;

struct Special {
  const char* what;
  std::function<void(const fs::path&)> make;  // makes the thing at this path
  const char* says;
};

const std::vector<Special>& specials() {
  static const std::vector<Special> all = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "a character device"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
      {"a 5 GB sparse file",
       [](const fs::path& p) {
         vt::write_text(p, "");
         fs::resize_file(p, 5ull * 1024 * 1024 * 1024);
       },
       "5368709120 bytes"},
  };
  return all;
}

TEST(ToolSpecialFiles, EverySubcommandRefusesThemAndNamesTheFile) {
  for (const auto& s : specials()) {
    SCOPED_TRACE(s.what);
    const fs::path dir = vt::temp_dir("special");
    // The source itself (a folder there is a folder of sources), a picture of
    // it, a screen image of it.
    s.make(dir / "games.toml");
    if (!fs::is_directory(dir / "games.toml")) {
      const vt::ToolRun source =
          vt::run_make({"build", (dir / "games.toml").string(), "-o", (dir / "lib").string()});
      EXPECT_EQ(source.status, 1) << source.all();
      EXPECT_NE(source.err.find((dir / "games.toml").string()), std::string::npos) << source.err;
      EXPECT_NE(source.err.find(s.says), std::string::npos) << source.err;
      EXPECT_FALSE(fs::exists(dir / "lib"));
    }

    const fs::path with_picture = vt::temp_dir("special-picture");
    s.make(with_picture / "title.png");
    s.make(with_picture / "old.SLG");
    vt::write_text(with_picture / "games.toml",
                   "[title]\npicture = \"title.png\"\n[splash]\nimage = \"old.SLG\"\n"
                   "[[game]]\nnumber = 1\nname = \"x\"\nposition = 1\npairs = [[\"q\", \"a\"]]\n");
    const vt::ToolRun picture = vt::run_make(
        {"build", (with_picture / "games.toml").string(), "-o", (with_picture / "lib").string()});
    EXPECT_EQ(picture.status, 1) << picture.all();
    EXPECT_NE(picture.err.find((with_picture / "title.png").string() + " is"), std::string::npos)
        << picture.err;
    EXPECT_NE(picture.err.find((with_picture / "old.SLG").string() + " is"), std::string::npos)
        << picture.err;

    const vt::ToolRun convert = vt::run_make(
        {"picture", (with_picture / "title.png").string(), (dir / "OUT.SLG").string()});
    EXPECT_EQ(convert.status, s.what == std::string("a folder") ? 2 : 1) << convert.all();
    EXPECT_FALSE(fs::exists(dir / "OUT.SLG"));
  }
}

TEST(ToolSpecialFiles, ALibraryFileThatIsNoneIsNamedByCheckAndDump) {
  // What check and dump read of a library: the catalogue, a game, a picture.
  for (const auto& s : specials()) {
    for (const char* name : {"HBNAM.DAT", "ZUdud2.dat", "Vorur.slg"}) {
      SCOPED_TRACE(std::string(s.what) + " as " + name);
      const fs::path lib = vt::temp_dir("special-lib");
      vt::copy_folder(VORUR_SAMPLE_GAMES, lib);
      fs::remove(lib / name);
      s.make(lib / name);
      for (const std::vector<std::string>& args :
           {std::vector<std::string>{"check", lib.string()},
            {"dump", lib.string(), "-o", (vt::temp_dir("special-dump") / "g.toml").string()}}) {
        // check finds a fault; dump leaves the file out with a warning.
        const vt::ToolRun r = vt::run_make(args);
        if (args[0] == "check") {
          EXPECT_EQ(r.status, 1) << r.all();
        } else {
          EXPECT_LE(r.status, 1) << r.all();
        }
        EXPECT_NE(r.err.find((lib / name).string()), std::string::npos) << args[0] << "\n"
                                                                        << r.all();
        EXPECT_EQ(r.all().find("basic_filebuf"), std::string::npos) << r.all();
      }
    }
  }
}

}  // namespace
