// SPDX-License-Identifier: GPL-3.0-or-later
// The server's classes and connections: the protocol of docs/class-protocol.md
// on top of the connections that the web server gives it. Every message is
// checked here: its size and rate, its kind and fields, the token it acts
// with. Nothing here touches a socket: what goes out goes through an Outbox.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "class_disk.h"
#include "class_room.h"

namespace vclass {

using PeerId = std::uint64_t;

inline constexpr int kProtocolVersion = 1;

struct Limits {
  std::size_t message_bytes = 1024;      // a client's message (the web server cuts longer ones)
  double messages_per_second = 8;        // a client's steady rate
  double message_burst = 40;             // and what it may send at once
  int connections_per_address = 64;      // sockets from one address, web and page together
  int join_failures_per_address = 10;    // wrong join codes (or tokens) an address may try ...
  int joins_per_address = 30;            // and new pupils it may make ...
  std::chrono::seconds join_window{60};  // ... in this long
  int pupils_per_class = 300;
  int classes = 100;
  int connections = 4000;
  std::chrono::minutes teacher_gone{30};  // a class is freed this long after its teacher left
};

class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void send(PeerId peer, std::string text) = 0;
  // Closes the connection (the web server calls Hub::closed afterwards).
  virtual void close(PeerId peer, std::string_view reason) = 0;
};

struct HubConfig {
  std::vector<ClassDisk> disks;
  std::string teacher_token;
  std::vector<std::string> join_addresses;  // http://ADDR:PORT/ for each of the machine's addresses
  Limits limits;
};

class Hub {
 public:
  Hub(HubConfig config, Outbox& out);
  ~Hub();
  Hub(const Hub&) = delete;
  Hub& operator=(const Hub&) = delete;

  // A new socket from address (web or page): false when the address or the
  // server is over its limits (the web server refuses it). An empty address
  // counts for the server's limit alone (this machine's own sockets, such as
  // a reverse proxy's before it names the pupil's address).
  bool admit(const std::string& address);
  void release(const std::string& address);

  // The page's connection.
  void opened(PeerId peer, const std::string& address, Clock::time_point now);
  void message(PeerId peer, std::string_view text, Clock::time_point now);
  void closed(PeerId peer, Clock::time_point now);
  // Called a few times a second: due calls, time limits, classes to free.
  void tick(Clock::time_point now);

  std::size_t class_count() const { return classes_.size(); }
  const std::vector<ClassDisk>& disks() const { return config_.disks; }

 private:
  struct Peer;
  struct Class;
  void handle(Peer& p, std::string_view text, Clock::time_point now);
  void fail(PeerId peer, std::string_view reason);
  void refuse(Peer& p, std::string_view error, Clock::time_point now);
  bool join_allowed(const std::string& address, Clock::time_point now);
  void count_join_failure(const std::string& address, Clock::time_point now);
  void teacher_message(Peer& p, const std::string& type, const nlohmann::json& m,
                       Clock::time_point now);
  void pupil_message(Peer& p, const std::string& type, const nlohmann::json& m,
                     Clock::time_point now);
  void open_class(Peer& p, const nlohmann::json& m, Clock::time_point now);
  void join(Peer& p, const nlohmann::json& m, Clock::time_point now);
  void rejoin(Peer& p, const nlohmann::json& m, Clock::time_point now);
  void send_opened(Class& c);
  void send_board(Class& c, const Pupil& pupil, PeerId to);
  void send_call(Class& c, Clock::time_point now);
  void send_call_to(Class& c, const Pupil& pupil, PeerId to);
  void send_state(Class& c, Clock::time_point now);
  void send_roster(Class& c);
  void send_results(Class& c);
  void send_teacher(Class& c, const std::string& text);
  void send_pupils(Class& c, const std::string& text);
  void after_change(Class& c, Clock::time_point now, int call_before, Phase phase_before);
  Class* class_of(const std::string& code);
  void free_class(const std::string& code);

  HubConfig config_;
  Outbox& out_;
  std::map<PeerId, std::unique_ptr<Peer>> peers_;
  std::map<std::string, std::unique_ptr<Class>> classes_;  // by join code
  std::map<std::string, int> sockets_by_address_;
  // Recent attempts of a kind, by address.
  struct Attempts {
    std::map<std::string, std::vector<Clock::time_point>> by_address;
    bool allowed(const std::string& address, Clock::time_point now, int limit,
                 Clock::duration window);
    void count(const std::string& address, Clock::time_point now);
  };
  Attempts failures_;  // wrong join codes and pupil tokens
  Attempts joins_;     // pupils made
  int sockets_ = 0;
};

}  // namespace vclass
