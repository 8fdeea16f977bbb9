// SPDX-License-Identifier: GPL-3.0-or-later
// The class server's HTTP and WebSocket side (Boost.Beast over Asio, one
// thread, event-driven): the class pages' own files from the site folder,
// and the page's connection at /ws, handed to the Hub. All of Beast is in
// web_server.cpp.
#pragma once

#include <filesystem>
#include <string>

#include "class_hub.h"

namespace vclass {

struct ServeOptions {
  std::string listen;  // an address, or empty for all
  int port = 8765;
  std::filesystem::path site;  // the folder holding class.html and its files
};

class WebServer {
 public:
  // Binds and listens; false with the fault in error.
  WebServer(const ServeOptions& options, HubConfig config);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;
  bool listen(std::string& error);
  // The port it listens on (the given one, or the one the system chose for 0).
  int port() const;
  // The hub's join addresses (set before run).
  HubConfig& config();
  // Serves until SIGINT or SIGTERM.
  void run();

  struct State;  // Beast's side, in web_server.cpp

 private:
  State* state_;
};

}  // namespace vclass
