// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-make writes a library so that the player always finds either the
// whole old library or the whole new one: a folder of its own is rebuilt
// beside itself and exchanged in one step; a disk's root (here a FAT disk)
// is written in an order whose last step is the index, and a build that
// would replace what the old library uses there is refused. A build killed
// at any moment leaves no mix, and the next run clears its temporaries.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "library/catalogue_format.h"
#include "library/game_format.h"
#include "library_writer.h"
#include "support/run_tool.h"
#include "support/run_vorur.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::vector<std::uint8_t>>;
using Clock = std::chrono::steady_clock;

// A source of games first..last of 25 pairs each; the edition is in every text.
std::string source(int first, int last, const std::string& edition) {
  std::string s;
  for (int n = first; n <= last; ++n) {
    s += "[[game]]\nnumber = " + std::to_string(n) + "\nname = \"משחק " + std::to_string(n) + " " +
         edition + "\"\n";
    if (n <= 20) s += "position = " + std::to_string(n) + "\n";
    s += "pairs = [\n";
    for (int i = 1; i <= 25; ++i)
      s += "  [\"שאלה " + std::to_string(i) + " " + edition + "\", \"ת" + std::to_string(i) +
           "\"],\n";
    s += "]\n";
  }
  return s;
}

fs::path write_source(const std::string& name, const std::string& toml) {
  const fs::path file = vt::temp_dir(name) / "games.toml";
  vt::write_text(file, toml);
  return file;
}

bool tagged(const std::string& name) {
  return name.find(".vorur-make-") != std::string::npos && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".tmp") == 0;
}

std::vector<std::string> tagged_entries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (tagged(e.path().filename().string())) found.push_back(e.path().filename().string());
  return found;
}

// The files of a folder, temporaries left out.
Files library_files(const fs::path& dir) {
  Files files = vt::read_folder(dir);
  for (auto it = files.begin(); it != files.end();)
    it = tagged(it->first) ? files.erase(it) : std::next(it);
  return files;
}

// The library as the player reads it: the index, and the names record and the
// game file of every game the index uses.
struct Seen {
  std::vector<std::uint8_t> index;
  std::map<int, std::vector<std::uint8_t>> names, games;
  bool operator==(const Seen&) const = default;
};

Seen seen(const fs::path& dir) {
  Seen s;
  s.index = vt::read_bytes(dir / library::kIndexFileName);
  const auto names = vt::read_bytes(dir / library::kNamesFileName);
  if (s.index.size() != library::kIndexRecordBytes) return s;
  for (int n = 1; n <= 255; ++n) {
    if (s.index[static_cast<std::size_t>(254 + n)] == 0) continue;
    const std::size_t at = static_cast<std::size_t>(n - 1) * library::kNamesRecordBytes;
    if (names.size() >= at + library::kNamesRecordBytes)
      s.names[n].assign(
          names.begin() + static_cast<std::ptrdiff_t>(at),
          names.begin() + static_cast<std::ptrdiff_t>(at + library::kNamesRecordBytes));
    s.games[n] = vt::read_bytes(dir / std::string(library::game_file_name(n).bytes()));
  }
  return s;
}

// The moments a build is killed at: spread evenly over a little more than
// the time a whole build takes, so that some builds also finish.
struct Killer {
  std::mt19937 random{std::random_device{}()};
  Clock::duration whole{};
  int finished = 0, killed = 0;

  // Runs the build once to its end, for its length.
  void measure(const std::vector<std::string>& args) {
    const auto start = Clock::now();
    ASSERT_EQ(vt::wait_make(vt::start_make(args)), 0);
    whole = Clock::now() - start;
  }
  void run(const std::vector<std::string>& args) {
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(whole) * 6 / 5;
    std::uniform_int_distribution<long> at(0, static_cast<long>(span.count()));
    const int pid = vt::start_make(args);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
    ::kill(pid, SIGKILL);
    const int status = vt::wait_make(pid);
    ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << status;
    (status == 0 ? finished : killed)++;
  }
};

// About ten seconds: each of the runs is a build killed and one to its end,
// and a build's time goes to writing its files safely (each one synced).
// Sixty games make the writing long enough for the moments of the kills to
// fall all through it; a writer that replaced the files one by one would be
// caught mixing in about half of the runs.
TEST(LibraryWriter, AKilledRebuildOfAFolderOfItsOwnLeavesTheOldOrTheNewLibrary) {
  constexpr int kGames = 60;
  const fs::path old_src = write_source("old-src", source(1, kGames, "ישן"));
  const fs::path new_src = write_source("new-src", source(1, kGames, "חדש"));
  const fs::path base = vt::temp_dir("own-kill");
  const fs::path old_lib = base / "old", new_lib = base / "new";
  ASSERT_EQ(vt::run_make({"build", old_src.string(), "-o", old_lib.string(), "-q"}).status, 0);
  ASSERT_EQ(vt::run_make({"build", new_src.string(), "-o", new_lib.string(), "-q"}).status, 0);
  const Files old_files = library_files(old_lib), new_files = library_files(new_lib);
  ASSERT_EQ(old_files.size(), kGames + 2u);
  ASSERT_NE(old_files, new_files);

  Killer killer;
  const fs::path measured = base / "measure" / "lib";
  vt::copy_folder(old_lib, measured);
  killer.measure({"build", new_src.string(), "-o", measured.string(), "-q"});
  constexpr int kRuns = 20;
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    const fs::path parent = base / ("run" + std::to_string(i));
    const fs::path lib = parent / "lib";
    vt::copy_folder(old_lib, lib);
    killer.run({"build", new_src.string(), "-o", lib.string(), "-q"});
    const Files now = library_files(lib);
    ASSERT_TRUE(now == old_files || now == new_files) << "a mix of the old and the new library";
    EXPECT_TRUE(tagged_entries(lib).empty()) << "a temporary inside the library folder";
    // The next run clears what the killed one left beside the folder.
    ASSERT_EQ(vt::run_make({"build", new_src.string(), "-o", lib.string(), "-q"}).status, 0);
    EXPECT_EQ(library_files(lib), new_files);
    EXPECT_TRUE(tagged_entries(parent).empty()) << tagged_entries(parent).front();
    EXPECT_TRUE(tagged_entries(lib).empty());
    fs::remove_all(parent);
  }
  std::printf("%d builds killed, %d finished first (a whole build takes %lld ms)\n", killer.killed,
              killer.finished,
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(killer.whole).count()));
}

TEST(LibraryWriter, ARebuiltFolderKeepsItsOtherFilesItsLinkAndItsPermissions) {
  const fs::path old_src = write_source("keep-old", source(1, 3, "ישן"));
  const fs::path new_src = write_source("keep-new", source(2, 4, "חדש"));
  const fs::path base = vt::temp_dir("keep");
  const fs::path real = base / "real";
  ASSERT_EQ(vt::run_make({"build", old_src.string(), "-o", real.string(), "-q"}).status, 0);
  vt::write_text(real / "notes.txt", "the teacher's own file");
  // A file of another spelling of a name the build writes is replaced, not doubled.
  fs::rename(real / "ZUdud2.dat", real / "ZUDUD2.DAT");
  ::chmod(real.c_str(), 0750);
  fs::create_directory_symlink("real", base / "link");
  // Temporaries: of a run that has ended (the process number is beyond any
  // the system gives), of a run still going (this test), and a name that
  // only looks alike.
  const std::string dead = ".vorur-make-999999999.tmp";
  const std::string live = ".vorur-make-" + std::to_string(::getpid()) + ".tmp";
  vt::write_text(real / ("ZUdud9.dat" + dead), "stale");
  fs::create_directory(base / ("real" + dead));
  vt::write_text(base / ("real" + dead) / "HBINDX.DAT", "stale");
  vt::write_text(real / ("ZUdud8.dat" + live), "in use");
  vt::write_text(real / "ZUdud7.dat.tmp", "not ours");

  // The new source lacks game 1: replacing the library takes --force.
  const vt::ToolRun r =
      vt::run_make({"build", new_src.string(), "-o", (base / "link").string(), "--force"});
  ASSERT_EQ(r.status, 0) << r.all();
  EXPECT_TRUE(fs::is_symlink(base / "link"));
  EXPECT_EQ(vt::read_bytes(real / "notes.txt").size(), 22u);
  EXPECT_FALSE(fs::exists(real / "ZUDUD2.DAT"));
  EXPECT_TRUE(fs::exists(real / "ZUdud2.dat"));
  EXPECT_TRUE(fs::exists(real / "ZUdud1.dat")) << "a file the new source lacks stays";
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_FALSE(fs::exists(real / ("ZUdud9.dat" + dead)));
  EXPECT_FALSE(fs::exists(base / ("real" + dead)));
  EXPECT_TRUE(fs::exists(real / ("ZUdud8.dat" + live)));
  EXPECT_TRUE(fs::exists(real / "ZUdud7.dat.tmp"));
  const fs::path fresh = base / "fresh";
  ASSERT_EQ(vt::run_make({"build", new_src.string(), "-o", fresh.string(), "-q"}).status, 0);
  Files expected = library_files(fresh);
  Files got = library_files(real);
  for (const char* other : {"notes.txt", "ZUdud1.dat", "ZUdud7.dat.tmp"}) got.erase(other);
  EXPECT_EQ(got, expected);
}

// Copies the files of a folder byte by byte (a FUSE disk may lack the
// system's quicker ways of copying).
void put_files(const Files& files, const fs::path& dir) {
  for (const auto& [name, bytes] : files) vt::write_bytes(dir / name, bytes);
}

// A FAT disk image mounted through FUSE, the library at its root.
struct FatDisk {
  fs::path image, root;
  std::string missing;  // why it could not be mounted
  bool mounted = false;

  explicit FatDisk(const fs::path& dir) : image(dir / "disk.img"), root(dir / "disk") {
    fs::create_directories(root);
    if (::geteuid() != 0) {
      missing = "mounting needs root";
    } else if (::access("/dev/fuse", R_OK | W_OK) != 0) {
      missing = "no /dev/fuse";
    } else if (std::system(
                   ("mkfs.vfat -C '" + image.string() + "' 16384 >/dev/null 2>&1").c_str()) != 0) {
      missing = "mkfs.vfat (dosfstools) cannot make an image";
    } else if (std::system(("fusefat -o rw+ '" + image.string() + "' '" + root.string() +
                            "' >/dev/null 2>&1")
                               .c_str()) != 0) {
      missing = "fusefat cannot mount the image";
    } else {
      mounted = true;
    }
  }
  ~FatDisk() {
    if (mounted) (void)std::system(("fusermount -u '" + root.string() + "'").c_str());
  }
  void clear() const {
    for (const auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
  }
};

// About fifteen seconds: writing through FUSE to the FAT image is slow, so
// the libraries are small (ten games growing to thirty) and the runs few.
TEST(LibraryWriter, OnAFatDisksRootAKilledBuildLeavesTheOldOrTheNewLibrary) {
  const fs::path base = vt::temp_dir("fat");
  FatDisk disk(base);
  if (!disk.mounted) GTEST_SKIP() << "no FAT disk to test on: " << disk.missing;

  // The new library adds games to the old one: new game files first, the
  // names, the index last.
  constexpr int kOldGames = 10, kGames = 30;
  const fs::path old_src = write_source("fat-old", source(1, kOldGames, "ישן"));
  const fs::path grown_src = write_source("fat-grown", source(1, kGames, "ישן"));
  const fs::path old_lib = base / "old", grown_lib = base / "grown";
  ASSERT_EQ(vt::run_make({"build", old_src.string(), "-o", old_lib.string(), "-q"}).status, 0);
  ASSERT_EQ(vt::run_make({"build", grown_src.string(), "-o", grown_lib.string(), "-q"}).status, 0);
  const Seen old_seen = seen(old_lib), grown_seen = seen(grown_lib);

  Killer killer;
  const Files old_files = library_files(old_lib);
  put_files(old_files, disk.root);
  killer.measure({"build", grown_src.string(), "-o", disk.root.string(), "-q"});
  ASSERT_EQ(seen(disk.root), grown_seen);
  constexpr int kRuns = 12;
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    disk.clear();
    put_files(old_files, disk.root);
    killer.run({"build", grown_src.string(), "-o", disk.root.string(), "-q"});
    const Seen now = seen(disk.root);
    ASSERT_TRUE(now == old_seen || now == grown_seen) << "a mix of the old and the new library";
    ASSERT_EQ(vt::run_make({"build", grown_src.string(), "-o", disk.root.string(), "-q"}).status,
              0);
    EXPECT_EQ(seen(disk.root), grown_seen);
    EXPECT_TRUE(tagged_entries(disk.root).empty()) << tagged_entries(disk.root).front();
  }
  std::printf("%d builds killed, %d finished first (a whole build takes %lld ms)\n", killer.killed,
              killer.finished,
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(killer.whole).count()));

  // Changing a game the library there uses cannot be done in order: refused,
  // nothing written, and the message says what to do instead.
  const Files before = library_files(disk.root);
  std::string one_question = source(1, kGames, "ישן");
  one_question.replace(one_question.find("שאלה 1 ישן"), std::string("שאלה 1 ישן").size(), "שאלה");
  for (const std::string& changed : {source(1, kGames, "אחר"), one_question}) {
    const fs::path src = write_source("fat-changed", changed);
    const vt::ToolRun r = vt::run_make({"build", src.string(), "-o", disk.root.string()});
    EXPECT_EQ(r.status, 2) << r.all();
    EXPECT_NE(r.err.find("build into a new folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(disk.root.string()), std::string::npos) << r.err;
    EXPECT_EQ(library_files(disk.root), before);
  }
  // The same build again changes nothing and succeeds.
  EXPECT_EQ(vt::run_make({"build", grown_src.string(), "-o", disk.root.string()}).status, 0);
  EXPECT_EQ(library_files(disk.root), before);
  // Leaving games out can be done in order: the index drops them first.
  const fs::path fewer_src = write_source("fat-fewer", source(3, kGames, "ישן"));
  const fs::path fewer_lib = base / "fewer";
  ASSERT_EQ(vt::run_make({"build", fewer_src.string(), "-o", fewer_lib.string(), "-q"}).status, 0);
  const vt::ToolRun r =
      vt::run_make({"build", fewer_src.string(), "-o", disk.root.string(), "--force"});
  EXPECT_EQ(r.status, 0) << r.all();
  EXPECT_EQ(seen(disk.root), seen(fewer_lib));
  EXPECT_EQ(vt::read_bytes(disk.root / library::kNamesFileName),
            vt::read_bytes(fewer_lib / library::kNamesFileName));
}

// Builds games first..last of the edition into dir.
bool build_games(const std::string& name, int first, int last, const std::string& edition,
                 const fs::path& dir) {
  const vt::ToolRun r =
      vt::run_make({"build", write_source(name, source(first, last, edition)).string(), "-o",
                    dir.string(), "-q"});
  EXPECT_EQ(r.status, 0) << r.all();
  return r.status == 0;
}

// A small disk of its own (tmpfs) mounted on a folder: a disk's root, which
// the writer writes in order, and which can be filled up.
struct SmallDisk {
  fs::path root;
  std::string missing;
  bool mounted = false;

  SmallDisk(const fs::path& dir, int kilobytes) : root(dir / "disk") {
    fs::create_directories(root);
    if (::geteuid() != 0)
      missing = "mounting needs root";
    else if (std::system(("mount -t tmpfs -o size=" + std::to_string(kilobytes) + "k none '" +
                          root.string() + "' 2>/dev/null")
                             .c_str()) != 0)
      missing = "tmpfs cannot be mounted here";
    else
      mounted = true;
  }
  ~SmallDisk() {
    if (mounted) (void)std::system(("umount '" + root.string() + "'").c_str());
  }
  std::uintmax_t free_bytes() const { return fs::space(root).available; }
  // Fills the disk but for `pages` pages of 4 KB.
  void fill_but(int pages) const {
    const fs::path filler = root / "filler";
    {
      std::FILE* f = std::fopen(filler.c_str(), "wb");
      const std::vector<char> block(4096, 'x');
      while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
      }
      std::fclose(f);
    }
    const auto size = fs::file_size(filler) / 4096 * 4096;
    fs::resize_file(filler, size > 4096u * pages ? size - 4096u * pages : 0);
  }
};

// The same folder mounted on itself (a bind mount): the system will not
// exchange it, though its parent exchanges other folders.
struct BindMount {
  fs::path dir;
  bool mounted = false;
  explicit BindMount(const fs::path& d) : dir(d) {
    mounted =
        ::geteuid() == 0 &&
        std::system(
            ("mount --bind '" + dir.string() + "' '" + dir.string() + "' 2>/dev/null").c_str()) ==
            0;
  }
  ~BindMount() {
    if (mounted) (void)std::system(("umount '" + dir.string() + "'").c_str());
  }
};

// Games of distinct numbers added at once by several runs, round after round:
// every run that ends with 0 has its game on the disk, and the catalogue the
// player reads holds nothing else.
void add_at_once(const fs::path& disk, const std::string& name) {
  constexpr int kWriters = 4, kRounds = 4;
  ASSERT_EQ(vt::run_make({"build", write_source(name + "-first", source(1, 1, "א")).string(), "-o",
                          disk.string(), "-q", "--force"})
                .status,
            0);
  std::vector<fs::path> sources;
  for (int n = 2; n < 2 + kWriters * kRounds; ++n)
    sources.push_back(write_source(name + "-" + std::to_string(n), source(n, n, "ב")));
  std::set<int> added = {1};
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<std::pair<int, int>> runs;  // game number, process
    for (int w = 0; w < kWriters; ++w) {
      const int n = 2 + round * kWriters + w;
      runs.emplace_back(n, vt::start_make({"add", sources[static_cast<std::size_t>(n - 2)].string(),
                                           disk.string()}));
    }
    for (const auto& [n, pid] : runs) {
      const int status = vt::wait_make(pid);
      EXPECT_EQ(status, 0) << "game " << n;
      if (status == 0) added.insert(n);
    }
    const Seen now = seen(disk);
    ASSERT_EQ(now.index.size(), library::kIndexRecordBytes) << "the catalogue cannot be read";
    std::set<int> on_disk;
    for (const auto& [n, bytes] : now.games) {
      EXPECT_FALSE(bytes.empty()) << "game " << n << " has no file";
      EXPECT_EQ(now.names.count(n), 1u) << "game " << n << " has no name";
      on_disk.insert(n);
    }
    EXPECT_EQ(on_disk, added) << "a game reported added is not on the disk";
  }
  EXPECT_TRUE(tagged_entries(disk).empty());
}

TEST(LibraryWriter, WritersAtOnceOnAFolderOfItsOwnLoseNoGame) {
  add_at_once(vt::temp_dir("at-once") / "lib", "at-once");
}

TEST(LibraryWriter, WritersAtOnceOnADisksRootLoseNoGame) {
  SmallDisk disk(vt::temp_dir("at-once-root"), 4096);
  if (!disk.mounted) GTEST_SKIP() << "no disk of its own to test on: " << disk.missing;
  add_at_once(disk.root, "at-once-root");
}

// A run that finds the lock taken waits for it, and gives up after its time
// naming the folder; the lock of a disk's root is the disk's own.
TEST(LibraryWriter, TheLockWaitsAndThenGivesUpNamingTheFolder) {
  const fs::path base = vt::temp_dir("lock");
  const fs::path lib = base / "lib";
  fs::create_directories(lib);
  const int parent = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(parent, LOCK_EX), 0);
  {
    testing::internal::CaptureStderr();
    const tools::LibraryLock lock(lib, std::chrono::milliseconds(200));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lock.held());
    EXPECT_NE(said.find("waiting for another vorur-make writing into " + base.string()),
              std::string::npos)
        << said;
    EXPECT_NE(lock.error().find(base.string()), std::string::npos) << lock.error();
    EXPECT_NE(lock.error().find("nothing was written"), std::string::npos) << lock.error();
  }
  ::close(parent);
  {
    const tools::LibraryLock lock(lib, std::chrono::milliseconds(200));
    EXPECT_TRUE(lock.held()) << lock.error();
    const tools::LibraryLock again(lib);  // the same run holds it on
    EXPECT_TRUE(again.held());
  }
  SmallDisk disk(base, 1024);
  if (!disk.mounted) GTEST_SKIP() << "no disk of its own to test on: " << disk.missing;
  const tools::LibraryLock lock(disk.root);
  ASSERT_TRUE(lock.held()) << lock.error();
  const int root = ::open(disk.root.c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_NE(::flock(root, LOCK_EX | LOCK_NB), 0) << "the disk's root is not locked";
  ::close(root);
  const int outside = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
  EXPECT_EQ(::flock(outside, LOCK_EX | LOCK_NB), 0) << "the folder holding the disk is locked";
  ::close(outside);
}

// On a full disk the run fails, the old library stays whole, and what the run
// wrote is gone again: the disk has as much room as before.
TEST(LibraryWriter, AFailedWriteOnADisksRootLeavesNothingBehind) {
  const fs::path base = vt::temp_dir("full");
  SmallDisk disk(base, 512);
  if (!disk.mounted) GTEST_SKIP() << "no disk of its own to test on: " << disk.missing;
  ASSERT_TRUE(build_games("full-old", 1, 2, "ישן", disk.root));
  // A stale temporary beside the disk is another disk's business.
  const fs::path beside = base / ("other.vorur-make-999999999.tmp");
  vt::write_text(beside, "not this disk's");
  disk.fill_but(3);
  auto files_but_filler = [&] {
    Files files = library_files(disk.root);
    files.erase("filler");
    return files;
  };
  const Files before = files_but_filler();
  const auto room = disk.free_bytes();
  const fs::path more = write_source("full-more", source(3, 12, "חדש"));
  const fs::path all = write_source("full-all", source(1, 12, "ישן"));
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"add", more.string(), disk.root.string()},
           {"build", all.string(), "-o", disk.root.string(), "--force"}}) {
    SCOPED_TRACE(args[0]);
    const vt::ToolRun r = vt::run_make(args);
    EXPECT_EQ(r.status, 1) << r.all();
    EXPECT_NE(r.err.find("the library was left as it was"), std::string::npos) << r.err;
    EXPECT_EQ(files_but_filler(), before);
    EXPECT_EQ(disk.free_bytes(), room);
  }
  EXPECT_TRUE(fs::exists(beside));
}

// Where the system refuses the exchange (here a folder mounted on itself),
// the files go in one by one; a catalogue-only change is done there too, as
// on a disk's root.
TEST(LibraryWriter, WhereTheExchangeIsRefusedTheFilesGoInOneByOne) {
  const fs::path base = vt::temp_dir("no-exchange");
  const fs::path lib = base / "lib";
  ASSERT_TRUE(build_games("nx-old", 1, 3, "ישן", lib));
  BindMount bind(lib);
  if (!bind.mounted) GTEST_SKIP() << "a folder cannot be mounted on itself here";
  const vt::ToolRun added =
      vt::run_make({"add", write_source("nx-new", source(4, 4, "חדש")).string(), lib.string()});
  ASSERT_EQ(added.status, 0) << added.all();
  EXPECT_EQ(seen(lib).games.count(4), 1u);
  EXPECT_TRUE(tagged_entries(base).empty());
  EXPECT_TRUE(tagged_entries(lib).empty());
}

TEST(LibraryWriter, RenameAndMoveWorkOnADisksRoot) {
  const fs::path base = vt::temp_dir("root-rename");
  SmallDisk disk(base, 1024);
  if (!disk.mounted) GTEST_SKIP() << "no disk of its own to test on: " << disk.missing;
  ASSERT_TRUE(build_games("rr-old", 1, 3, "ישן", disk.root));
  const Seen was = seen(disk.root);
  vt::ToolRun r = vt::run_make({"rename", disk.root.string(), "2", "חדש"});
  ASSERT_EQ(r.status, 0) << r.all();
  r = vt::run_make({"move", disk.root.string(), "3", "1"});
  ASSERT_EQ(r.status, 0) << r.all();
  const Seen now = seen(disk.root);
  EXPECT_EQ(now.games, was.games) << "the game files stay";
  EXPECT_NE(now.names.at(2), was.names.at(2));
  EXPECT_EQ(now.names.at(1), was.names.at(1));
  EXPECT_EQ(now.index[2], 1) << "game 3 is first in the list";
  EXPECT_TRUE(tagged_entries(disk.root).empty());
}

// A dump that fails on a full disk leaves no folder and no file of its own.
TEST(LibraryWriter, ADumpThatFailsOnAFullDiskLeavesNothingBehind) {
  const fs::path base = vt::temp_dir("full-dump");
  SmallDisk disk(base, 256);
  if (!disk.mounted) GTEST_SKIP() << "no disk of its own to test on: " << disk.missing;
  disk.fill_but(1);
  const fs::path out = disk.root / "dumped" / "games.toml";
  const vt::ToolRun r = vt::run_make({"dump", VORUR_SAMPLE_GAMES, "-o", out.string()});
  EXPECT_EQ(r.status, 1) << r.all();
  EXPECT_FALSE(fs::exists(disk.root / "dumped"));
  const vt::ToolRun csv = vt::run_make({"dump", VORUR_SAMPLE_GAMES, "--csv", disk.root.string()});
  EXPECT_EQ(csv.status, 1) << csv.all();
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(disk.root)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"filler"});
}

}  // namespace
