// SPDX-License-Identifier: GPL-3.0-or-later
// vorur-class: the class server. Reads the disks, listens, prints where
// pupils join and the teacher's link, opens that link in the browser when
// run from a desktop's terminal, and serves until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "class_disk.h"
#include "class_text.h"
#include "native_services.h"
#include "net_setup.h"
#include "web_server.h"

namespace {

// Turns the command line into a list of playable disks, hands them with a fresh teacher token to
// the web server, and blocks in its run loop. The order matters: disks are read before anything
// listens, and the links are built after listening, when the port is known. Failures end in one
// line on stderr and an exit status.
constexpr int kStatusDone = 0;
constexpr int kStatusCannot = 1;
constexpr int kStatusUsage = 2;

}  // namespace

// The whole run; main catches what it throws (a file system failure, memory).
int serve_class(int argc, char** argv) {
  CLI::App app{"vorur-class: bingo with a whole class, one board on every pupil's device"};
  app.set_version_flag("-V,--version", std::string("vorur-class ") + VORUR_VERSION);
  std::string disk, disks, listen, site;
  int port = 8765;
  bool no_browser = false;
  auto* disk_option = app.add_option("--disk", disk, "The library folder the class plays");
  app.add_option("--disks", disks, "A folder of library folders: the teacher chooses one")
      ->excludes(disk_option);
  app.add_option("--listen", listen, "Listen on this address only (e.g. 127.0.0.1)");
  app.add_option("--port", port, "The port (default 8765)")->check(CLI::Range(0, 65535));
  app.add_option("--site", site, "The folder of the class pages (class.html and its files)");
  app.add_flag("--no-browser", no_browser, "Do not open the teacher's link in a browser");
  app.footer(
      "Exit status: 0 when ended by SIGINT or SIGTERM; 1 when it cannot listen or read the "
      "disk; 2 for a usage error.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version also arrive as a ParseError, for which exit returns 0. The library's
    // various other codes all become the one usage status.
    return app.exit(e) == 0 ? kStatusDone : kStatusUsage;
  }

  tools::use_native_services();  // the tool's core reads the disks
  vclass::HubConfig config;
  std::string error;
  std::vector<std::filesystem::path> folders;
  if (!disks.empty()) {
    std::error_code ec;
    // When the folder cannot be opened, ec is set and the loop has no entries, so the check comes
    // after it. An error while stepping to the next entry throws instead, and main reports it.
    for (const auto& entry : std::filesystem::directory_iterator(disks, ec))
      if (entry.is_directory(ec)) folders.push_back(entry.path());
    if (ec) {
      std::fprintf(stderr, "vorur-class: cannot read %s: %s\n", disks.c_str(),
                   ec.message().c_str());
      return kStatusCannot;
    }
    // Directory order is unspecified; sorting keeps the disks in the same order from run to run.
    std::sort(folders.begin(), folders.end());
  } else {
    folders.push_back(disk.empty() ? vclass::sample_library() : std::filesystem::path(disk));
  }
  for (const auto& f : folders) {
    vclass::ClassDisk d;
    if (!vclass::read_class_disk(f, d, error)) {
      // On a shelf an unreadable folder is passed over, but a single disk must be readable or the
      // run stops.
      if (!disks.empty()) continue;  // a folder of the shelf that is no disk
      std::fprintf(stderr, "vorur-class: %s\n", error.c_str());
      return kStatusCannot;
    }
    // A disk without games is left out quietly; the check after the loop reports when none remain.
    if (!d.games.empty()) config.disks.push_back(std::move(d));
  }
  if (config.disks.empty()) {
    // The list of folders can be empty only with --disks, and then front() is not called.
    std::fprintf(stderr, "vorur-class: no game to play in %s\n",
                 (disks.empty() ? folders.front().string() : disks).c_str());
    return kStatusCannot;
  }

  vclass::raise_open_file_limit(config.limits.connections);
  vclass::ServeOptions serve;
  serve.listen = listen;
  serve.port = port;
  serve.site = site.empty() ? vclass::default_site() : std::filesystem::path(site);
  // Set before the config is moved into the server; from then on it is read through
  // server.config().
  config.teacher_token = vclass::random_token();
  vclass::WebServer server(serve, std::move(config));
  if (!server.listen(error)) {
    std::fprintf(stderr, "vorur-class: %s\n", error.c_str());
    return kStatusCannot;
  }
  const std::vector<std::string> hosts = vclass::join_hosts(listen);
  // A reference into the server's own config, so the addresses added here are in place before
  // run() starts.
  auto& joins = server.config().join_addresses;
  // The port is asked of the server, because --port 0 lets the system choose one.
  for (const std::string& h : hosts)
    joins.push_back("http://" + h + ":" + std::to_string(server.port()) + "/");
  // The token stands after the #, a part of the link that browsers do not send in the request.
  const std::string teacher = "http://" + vclass::teacher_host(listen) + ":" +
                              std::to_string(server.port()) +
                              "/#teacher=" + server.config().teacher_token;
  for (const std::string& j : joins) std::printf("%s\n", j.c_str());
  std::printf("%s\n", teacher.c_str());
  // Output to a pipe or file is buffered, and run() does not return until the end, so without this
  // the links could stay unseen.
  std::fflush(stdout);
  if (!no_browser) vclass::open_browser(teacher);
  server.run();
  return kStatusDone;
}

// An exception that leaves serve_class becomes a message and status 1 instead of a call to
// std::terminate.
int main(int argc, char** argv) {
  try {
    return serve_class(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorur-class: %s\n", e.what());
    return kStatusCannot;
  }
}
