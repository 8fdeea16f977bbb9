// SPDX-License-Identifier: GPL-3.0-or-later
// The class server's protocol: a hub of one small game driven by the
// messages of several connections. Each line of the input is one event:
// a digit naming the connection, then ':' and a message it sends, 'x' (it
// closes) or 't' and seconds that pass. In a message CODE stands for the
// last class's join code and TOKEN for the last pupil's token (both random).
// Nothing may crash, and the hub's caps hold.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "class_hub.h"

namespace {

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// One text game of 25 pairs, as the disk's reader would give it.
const vclass::ClassDisk& disk() {
  static const vclass::ClassDisk d = [] {
    vclass::ClassDisk x;
    x.name = "disk";
    vclass::ClassGame g;
    g.number = 1;
    g.name = "game";
    for (int k = 1; k <= 25; ++k) {
      vclass::ClassPair p;
      p.number = k;
      p.question = pc::from_utf8("q" + std::to_string(k));
      p.answer = pc::from_utf8("a" + std::to_string(k % 20));  // some answers shown twice
      p.question_words = "q" + std::to_string(k);
      g.pairs.push_back(p);
    }
    x.games.push_back(g);
    return x;
  }();
  return d;
}

// The value of "name":"..." in a message, when it has one.
std::string value_of(const std::string& text, const std::string& name) {
  const std::string key = "\"" + name + "\":\"";
  const auto at = text.find(key);
  if (at == std::string::npos) return {};
  const auto start = at + key.size();
  return text.substr(start, text.find('"', start) - start);
}

struct Quiet : vclass::Outbox {
  std::set<vclass::PeerId> closed;
  std::string code, token;
  void send(vclass::PeerId, std::string text) override {
    if (text.find("\"type\":\"opened\"") != std::string::npos) code = value_of(text, "code");
    if (text.find("\"type\":\"joined\"") != std::string::npos) token = value_of(text, "token");
  }
  void close(vclass::PeerId peer, std::string_view) override { closed.insert(peer); }
};

std::string with_values(std::string_view message, const Quiet& out) {
  std::string m(message);
  for (const auto& [name, value] :
       {std::pair{std::string("CODE"), out.code}, std::pair{std::string("TOKEN"), out.token}}) {
    for (auto at = m.find(name); at != std::string::npos; at = m.find(name, at + value.size()))
      m.replace(at, name.size(), value);
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Quiet out;
  vclass::HubConfig config;
  config.disks = {disk()};
  config.teacher_token = kToken;
  config.join_addresses = {"http://192.0.2.1:8765/"};
  config.limits.classes = 3;
  config.limits.pupils_per_class = 5;
  vclass::Hub hub(config, out);
  auto now = vclass::Clock::time_point{} + std::chrono::hours(1);
  std::set<vclass::PeerId> open;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  while (at < input.size()) {
    std::size_t end = input.find('\n', at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(at, end - at);
    at = end + 1;
    now += std::chrono::milliseconds(10);
    if (line.size() < 2 || line[0] < '0' || line[0] > '7') continue;
    const vclass::PeerId peer = static_cast<vclass::PeerId>(line[0] - '0') + 1;
    if (open.insert(peer).second) hub.opened(peer, "192.0.2." + std::to_string(peer), now);
    if (line[1] == ':') {
      hub.message(peer, with_values(line.substr(2), out), now);
    } else if (line[1] == 'x' || out.closed.count(peer) != 0) {
      hub.closed(peer, now);
      open.erase(peer);
      out.closed.erase(peer);
    } else if (line[1] == 't') {
      now += std::chrono::seconds(std::atoi(std::string(line.substr(2)).c_str()) % 7200);
      hub.tick(now);
    }
    if (hub.class_count() > 3) std::abort();
  }
  return 0;
}
