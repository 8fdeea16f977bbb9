// SPDX-License-Identifier: GPL-3.0-or-later
#include "class_hub.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "class_text.h"
#include "host/files/dump.h"
#include "qr_code.h"

namespace vclass {

using nlohmann::json;

namespace {

// Runs live classes over connections known here by a PeerId, and sends through Outbox. message()
// checks size and rate, handle() gives a new connection its role, and teacher_message or
// pupil_message then applies later messages to the ClassRoom. Handlers that can move the game note
// the call and phase first, and after_change sends the new state if either differs. A Peer finds
// its class by code, and the Class points back through teacher and pupil_peers, so both sides must
// change together. Time comes in as an argument; tick() has to be called for timed changes.
constexpr int kMostNextAfterSeconds = 600;
constexpr int kNameNumberLimit = 1000;  // "name 2", "name 3", ...: how far a name is numbered

json text_of(const pc::Text& text, const pc::Text& vowels) {
  const auto t = text.bytes();
  const auto v = vowels.bytes();
  // The stored bytes are code page 862, which is not valid UTF-8 in general, and the JSON
  // library's dump() throws on such strings. Base64 carries them unchanged.
  return {{"t", host::base64_encode(reinterpret_cast<const std::uint8_t*>(t.data()), t.size())},
          {"v", host::base64_encode(reinterpret_cast<const std::uint8_t*>(v.data()), v.size())}};
}

const char* phase_name(Phase p) {
  switch (p) {
    case Phase::lobby:
      return "lobby";
    case Phase::calling:
      return "calling";
    case Phase::bingo:
      return "bingo";
    case Phase::ended:
      return "ended";
  }
  return "ended";
}

// Equal strings, compared in a time that does not depend on where they differ.
bool same_secret(const std::string& a, const std::string& b) {
  // The loop indexes both strings by the length of a, so unequal lengths must leave first.
  if (a.size() != b.size()) return false;
  unsigned char d = 0;
  // Differing bits gather in d and the loop has no early exit: one pair such as 'a' and 'b' leaves
  // 3 there, and later equal characters cannot clear it.
  for (std::size_t i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
  return d == 0;
}

// The message's field of the wanted type, or nullptr.
const json* field(const json& m, const char* name, json::value_t type) {
  auto it = m.find(name);
  if (it == m.end()) return nullptr;
  // The parser gives a non-negative number the type number_unsigned, so comparing types directly
  // would turn down a plain 5. is_number_integer accepts both kinds.
  if (type == json::value_t::number_integer) return it->is_number_integer() ? &*it : nullptr;
  return it->type() == type ? &*it : nullptr;
}

std::optional<int> int_field(const json& m, const char* name, int lo, int hi) {
  const json* f = field(m, name, json::value_t::number_integer);
  if (f == nullptr) return std::nullopt;
  const auto v = f->get<std::int64_t>();
  // The range is tested on the 64-bit value, before the cast could cut it down. A missing field, a
  // wrong type and a value out of range all give the same empty result.
  if (v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

// One open connection. An empty code means that it belongs to no class; the role stays when the
// class goes, so a former pupil's connection cannot turn into a teacher's. closing is set once by
// fail(), and the entry then waits for closed() to remove it.
struct Hub::Peer {
  PeerId id = 0;
  std::string address;
  enum class Role { none, teacher, pupil } role = Role::none;
  std::string code;   // the class it belongs to (a teacher: the class it runs)
  std::string token;  // a pupil's
  double budget = 0;  // messages it may still send now
  Clock::time_point refilled{};
  bool closing = false;
};

// A running class. The room keeps pupils who have lost their connection, while pupil_peers holds
// just those connected now, so the two can differ in size. teacher_left has a meaning only while
// teacher is 0.
struct Hub::Class {
  std::string code;
  ClassRoom room;
  PeerId teacher = 0;  // 0: the teacher has left
  Clock::time_point teacher_left{};
  std::map<std::string, PeerId> pupil_peers;  // by token, pupils that are connected
  Class(std::string c, const ClassGame& g, const ClassSettings& s, std::uint64_t seed)
      : code(std::move(c)), room(g, s, seed) {}
};

Hub::Hub(HubConfig config, Outbox& out) : config_(std::move(config)), out_(out) {}
// Defined here because deleting the owned Peer and Class objects needs their full types, which
// this file gives.
Hub::~Hub() = default;

// Counts a socket before it becomes a peer. Each true must be paired with one release() for the
// same address, or the place stays taken. An empty address counts toward the total alone.
bool Hub::admit(const std::string& address) {
  if (address.empty()) {
    if (sockets_ >= config_.limits.connections) return false;
    ++sockets_;
    return true;
  }
  int& n = sockets_by_address_[address];
  if (n >= config_.limits.connections_per_address || sockets_ >= config_.limits.connections) {
    // The lookup above created an entry with 0 for a new address; it is removed on refusal so that
    // refused addresses do not pile up in the map.
    if (n == 0) sockets_by_address_.erase(address);
    return false;
  }
  ++n;
  ++sockets_;
  return true;
}

void Hub::release(const std::string& address) {
  if (address.empty()) {
    --sockets_;
    return;
  }
  auto it = sockets_by_address_.find(address);
  // An address with no count has nothing to give back, so the total stays as it is.
  if (it == sockets_by_address_.end()) return;
  --sockets_;
  if (--it->second <= 0) sockets_by_address_.erase(it);
}

void Hub::opened(PeerId peer, const std::string& address, Clock::time_point now) {
  auto p = std::make_unique<Peer>();
  p->id = peer;
  p->address = address;
  // A new connection starts with a full budget, so a page can send its first few messages in quick
  // succession.
  p->budget = config_.limits.message_burst;
  p->refilled = now;
  peers_[peer] = std::move(p);
}

void Hub::fail(PeerId peer, std::string_view reason) {
  auto it = peers_.find(peer);
  if (it != peers_.end()) {
    if (it->second->closing) return;
    // The mark is set before the close is asked for, so a second fail() does nothing and message()
    // ignores whatever still arrives. The peer stays in the map until closed() is called.
    it->second->closing = true;
  }
  out_.close(peer, reason);
}

// Unlike fail(), this leaves the connection open, so a pupil who mistyped a code or chose an
// unusable name can try again on it.
void Hub::refuse(Peer& p, std::string_view error, Clock::time_point now) {
  (void)now;
  out_.send(p.id, json{{"type", "error"}, {"error", error}}.dump());
}

bool Hub::Attempts::allowed(const std::string& address, Clock::time_point now, int limit,
                            Clock::duration window) {
  auto it = by_address.find(address);
  if (it == by_address.end()) return true;
  auto& v = it->second;
  // Old times are dropped at each question, which makes this a sliding window. With a limit of 3,
  // a fourth attempt is turned down until the oldest of the three is a full window old.
  std::erase_if(v, [&](Clock::time_point t) { return now - t >= window; });
  if (v.empty()) {
    by_address.erase(it);
    return true;
  }
  return static_cast<int>(v.size()) < limit;
}

// Counting is apart from asking, so the caller decides what counts: failures_ gets failed
// attempts, joins_ gets successful joins.
void Hub::Attempts::count(const std::string& address, Clock::time_point now) {
  by_address[address].push_back(now);
}

// Wrong teacher tokens, wrong class codes and unknown pupil tokens share this one count for an
// address.
bool Hub::join_allowed(const std::string& address, Clock::time_point now) {
  return failures_.allowed(address, now, config_.limits.join_failures_per_address,
                           config_.limits.join_window);
}

void Hub::count_join_failure(const std::string& address, Clock::time_point now) {
  failures_.count(address, now);
}

void Hub::message(PeerId peer, std::string_view text, Clock::time_point now) {
  auto it = peers_.find(peer);
  if (it == peers_.end() || it->second->closing) return;
  Peer& p = *it->second;
  if (text.size() > config_.limits.message_bytes) return fail(peer, "message too large");
  // The budget refills with time, up to the burst size, and a message costs 1. At 2 messages a
  // second, a pause of half a second pays for one more. Fractions are kept, which is why the
  // budget is a double.
  const double seconds = std::chrono::duration<double>(now - p.refilled).count();
  p.budget = std::min(config_.limits.message_burst,
                      p.budget + seconds * config_.limits.messages_per_second);
  p.refilled = now;
  if (p.budget < 1) return fail(peer, "too many messages");
  p.budget -= 1;
  handle(p, text, now);
}

void Hub::handle(Peer& p, std::string_view text, Clock::time_point now) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which is tested next.
  // field() needs an object, so other JSON values are turned away too.
  const json m = json::parse(text, nullptr, false);
  if (m.is_discarded() || !m.is_object()) return fail(p.id, "not a JSON object");
  const json* type_field = field(m, "type", json::value_t::string);
  if (type_field == nullptr) return fail(p.id, "no type");
  const std::string type = type_field->get<std::string>();

  if (p.role == Peer::Role::none) {
    // An empty optional is unequal to the number, so a missing field, a wrong type and another
    // version all end here. The error goes out before the close so that the page can tell why.
    if (int_field(m, "v", kProtocolVersion, kProtocolVersion) != kProtocolVersion) {
      refuse(p, "version", now);
      return fail(p.id, "protocol version");
    }
    if (type == "teacher") {
      const json* token = field(m, "token", json::value_t::string);
      // Asked before the token is compared, so an address over its limit is turned away even with
      // the right token.
      if (!join_allowed(p.address, now)) return fail(p.id, "too many attempts");
      if (token == nullptr || !same_secret(token->get<std::string>(), config_.teacher_token)) {
        count_join_failure(p.address, now);
        refuse(p, "teacher", now);
        return fail(p.id, "not the teacher's token");
      }
      p.role = Peer::Role::teacher;
      json disks = json::array();
      for (const ClassDisk& d : config_.disks) {
        json games = json::array();
        for (const ClassGame& g : d.games)
          games.push_back({{"number", g.number},
                           {"name", g.name},
                           {"boards", g.boards()},
                           {"picture", g.slide}});
        disks.push_back({{"name", d.name}, {"games", std::move(games)}});
      }
      out_.send(p.id, json{{"type", "welcome"},
                           {"role", "teacher"},
                           {"v", kProtocolVersion},
                           {"disks", std::move(disks)},
                           {"addresses", config_.join_addresses}}
                          .dump());
      // A teacher's page that lost its connection takes its class back
      // (from a connection of its own not yet seen closed, too).
      if (const json* code = field(m, "class", json::value_t::string)) {
        if (Class* c = class_of(code->get<std::string>())) {
          if (c->teacher != 0 && c->teacher != p.id) {
            // Clearing the code first cuts the old connection off from the class, so that its
            // later closed() does not mark the teacher as gone.
            if (auto old = peers_.find(c->teacher); old != peers_.end()) old->second->code.clear();
            fail(c->teacher, "the teacher's page came back");
          }
          // The class must point to the new connection before the sends below, because
          // send_teacher looks up c->teacher. Together they rebuild the whole page, whatever phase
          // the class is in.
          c->teacher = p.id;
          p.code = c->code;
          send_opened(*c);
          send_roster(*c);
          send_call(*c, now);
          if (c->room.phase() == Phase::ended) send_results(*c);
        }
      }
      return;
    }
    if (type == "join") return join(p, m, now);
    if (type == "rejoin") return rejoin(p, m, now);
    return fail(p.id, "unknown message");
  }
  if (p.role == Peer::Role::teacher) return teacher_message(p, type, m, now);
  return pupil_message(p, type, m, now);
}

Hub::Class* Hub::class_of(const std::string& code) {
  auto it = classes_.find(code);
  return it == classes_.end() ? nullptr : it->second.get();
}

void Hub::teacher_message(Peer& p, const std::string& type, const json& m, Clock::time_point now) {
  if (type == "open") return open_class(p, m, now);
  Class* c = class_of(p.code);
  // A known command without a class gets an answer and keeps its connection, since the class may
  // have been closed in the meantime. An unknown type closes it.
  if (c == nullptr || c->teacher != p.id) {
    if (type == "start" || type == "next" || type == "play_on" || type == "end" ||
        type == "remove" || type == "close")
      return refuse(p, "no-class", now);
    return fail(p.id, "unknown message");
  }
  ClassRoom& room = c->room;
  // Taken before the command runs, so that after_change can tell a command that moved the game
  // from one that had no effect.
  const int call_before = room.call_number();
  const Phase phase_before = room.phase();
  if (type == "start") {
    room.start(now);
  } else if (type == "next") {
    room.next_call(now);
  } else if (type == "play_on") {
    room.play_on(now);
  } else if (type == "end") {
    room.end();
  } else if (type == "remove") {
    const auto id = int_field(m, "pupil", 1, INT32_MAX);
    if (!id) return fail(p.id, "bad pupil");
    if (const Pupil* pupil = room.pupil_by_id(*id)) {
      const std::string token = pupil->token;
      auto peer = c->pupil_peers.find(token);
      if (peer != c->pupil_peers.end()) {
        // The notice must go out before the close. Clearing the code then keeps the closing
        // connection's closed() from looking for this class again.
        out_.send(peer->second, json{{"type", "removed"}}.dump());
        if (auto pp = peers_.find(peer->second); pp != peers_.end()) pp->second->code.clear();
        fail(peer->second, "removed by the teacher");
        c->pupil_peers.erase(peer);
      }
      // The connection has left pupil_peers by now, so the roster sent next shows neither the
      // pupil nor a stale link to one.
      room.remove_pupil(*id);
      send_roster(*c);
    }
    return;
  } else if (type == "close") {
    free_class(c->code);
    p.code.clear();
    return;
  } else {
    return fail(p.id, "unknown message");
  }
  after_change(*c, now, call_before, phase_before);
}

void Hub::open_class(Peer& p, const json& m, Clock::time_point now) {
  // With no disks the upper bound is -1, so no number is in range and the request ends as a bad
  // disk before the list is indexed.
  const auto disk = int_field(m, "disk", 0, static_cast<int>(config_.disks.size()) - 1);
  if (!disk) return fail(p.id, "bad disk");
  const ClassDisk& d = config_.disks[static_cast<std::size_t>(*disk)];
  const auto number = int_field(m, "game", 1, 255);
  // A missing or out-of-range number matches no game, so it takes the same way out as a game that
  // the disk does not hold.
  auto g = std::find_if(d.games.begin(), d.games.end(),
                        [&](const ClassGame& x) { return number && x.number == *number; });
  if (g == d.games.end()) return fail(p.id, "bad game");
  ClassSettings s;
  const auto board = int_field(m, "board", 3, 5);
  const auto boards = g->boards();
  // 3 to 5 is not enough: the game must have the pairs to fill the board. A game with 16 pairs
  // allows 3 and 4, and 5 is turned down.
  if (!board || std::find(boards.begin(), boards.end(), *board) == boards.end())
    return fail(p.id, "bad board");
  s.board = *board;
  const auto time = int_field(m, "time", 1, 6);
  if (!time) return fail(p.id, "bad time");
  s.time_choice = *time;
  const json* flash = field(m, "flash", json::value_t::boolean);
  // The optional settings have different defaults: flash is on when the field is absent,
  // next_when_all is off, and a missing or out-of-range next_after becomes 0.
  s.flash = flash == nullptr || flash->get<bool>();
  s.next_after_s = int_field(m, "next_after", 0, kMostNextAfterSeconds).value_or(0);
  const json* all = field(m, "next_when_all", json::value_t::boolean);
  s.next_when_all = all != nullptr && all->get<bool>();

  if (!p.code.empty()) free_class(p.code);  // one class after another
  if (static_cast<int>(classes_.size()) >= config_.limits.classes) return refuse(p, "full", now);
  std::string code;
  // Draws until the code is free, because the code is the key of classes_ and a repeated one would
  // overwrite a running class.
  do {
    code = random_join_code();
  } while (classes_.count(code) != 0);
  auto c = std::make_unique<Class>(code, *g, s, random_seed());
  c->teacher = p.id;
  p.code = code;
  // Taken before the move. The map owns the Class through a pointer, so the object stays where it
  // is and the reference remains good.
  Class& ref = *c;
  classes_[code] = std::move(c);
  send_opened(ref);
  send_roster(ref);
}

void Hub::send_opened(Class& c) {
  json joins = json::array();
  for (const std::string& a : config_.join_addresses) joins.push_back(a + "?join=" + c.code);
  // The QR picture can hold one link, so it takes the first address; with no addresses it is made
  // from an empty string.
  const std::string first = joins.empty() ? std::string() : joins.front().get<std::string>();
  const ClassGame& g = c.room.game();
  send_teacher(c, json{{"type", "opened"},
                       {"code", c.code},
                       {"join", joins},
                       {"qr", qr_rows(first)},
                       {"seed", c.room.seed()},
                       {"game", g.name},
                       {"board", c.room.settings().board},
                       {"calls", c.room.calls_total()},
                       {"picture", g.slide},
                       {"vowels", g.vowel_codes}}
                      .dump());
}

void Hub::join(Peer& p, const json& m, Clock::time_point now) {
  if (!join_allowed(p.address, now)) return fail(p.id, "too many attempts");
  const json* code = field(m, "code", json::value_t::string);
  const json* name = field(m, "name", json::value_t::string);
  if (code == nullptr || name == nullptr) return fail(p.id, "bad join");
  Class* c = class_of(code->get<std::string>());
  // A class that has ended counts as a wrong code for new pupils, though rejoin() still lets its
  // own pupils back in.
  if (c == nullptr || c->room.phase() == Phase::ended) {
    count_join_failure(p.address, now);
    return refuse(p, "no-class", now);
  }
  std::string clean = clean_name(name->get<std::string>());
  if (clean.empty()) return refuse(p, "name", now);
  if (static_cast<int>(c->room.pupils().size()) >= config_.limits.pupils_per_class)
    return refuse(p, "full", now);
  std::string unique = clean;
  // If "name" and "name 2" are taken, the result is "name 3". The limit ends the search at 999,
  // and the test after the loop catches the case where even that is taken.
  for (int i = 2; c->room.name_taken(unique) && i < kNameNumberLimit; ++i)
    unique = clean + " " + std::to_string(i);
  if (c->room.name_taken(unique)) return refuse(p, "name", now);
  // One device cannot fill a class with pupils.
  if (!joins_.allowed(p.address, now, config_.limits.joins_per_address, config_.limits.join_window))
    return fail(p.id, "too many pupils from one address");
  // Counted after all the refusals above, so a full class or an unusable name does not use up an
  // address's joins.
  joins_.count(p.address, now);
  const std::string token = random_token();
  const Pupil& pupil = c->room.add_pupil(unique, token);
  p.role = Peer::Role::pupil;
  p.code = c->code;
  p.token = token;
  // This entry must exist before send_roster, which takes "connected" from pupil_peers.
  c->pupil_peers[token] = p.id;
  out_.send(
      p.id,
      json{{"type", "joined"}, {"token", token}, {"name", pupil.name}, {"code", c->code}}.dump());
  send_board(*c, pupil, p.id);
  send_call_to(*c, pupil, p.id);
  send_roster(*c);
}

void Hub::rejoin(Peer& p, const json& m, Clock::time_point now) {
  if (!join_allowed(p.address, now)) return fail(p.id, "too many attempts");
  const json* token = field(m, "token", json::value_t::string);
  if (token == nullptr) return fail(p.id, "bad rejoin");
  const std::string t = token->get<std::string>();
  // The message carries no class code, so the classes are searched for the token. The cost grows
  // with their number, which the limit on classes keeps down.
  for (auto& [code, c] : classes_) {
    Pupil* pupil = c->room.pupil_by_token(t);
    if (pupil == nullptr) continue;
    // The same pupil on a new connection: the old one is closed.
    if (auto old = c->pupil_peers.find(t); old != c->pupil_peers.end() && old->second != p.id) {
      // The old connection loses its code before it is closed, so its closed() cannot show the
      // pupil as disconnected after the new one has taken over.
      if (auto pp = peers_.find(old->second); pp != peers_.end()) pp->second->code.clear();
      fail(old->second, "rejoined elsewhere");
    }
    pupil->connected = true;
    p.role = Peer::Role::pupil;
    p.code = code;
    p.token = t;
    c->pupil_peers[t] = p.id;
    out_.send(p.id,
              json{{"type", "joined"}, {"token", t}, {"name", pupil->name}, {"code", code}}.dump());
    // The page may have been loaded afresh, so it gets the whole board with its covered squares,
    // then the call and whether it was already answered.
    send_board(*c, *pupil, p.id);
    send_call_to(*c, *pupil, p.id);
    send_roster(*c);
    return;
  }
  count_join_failure(p.address, now);
  refuse(p, "no-pupil", now);
}

void Hub::pupil_message(Peer& p, const std::string& type, const json& m, Clock::time_point now) {
  if (type != "answer") return fail(p.id, "unknown message");
  Class* c = class_of(p.code);
  // The class can end between the pupil's tap and its arrival here. That is no error of the page,
  // so the message is dropped and the connection kept.
  if (c == nullptr) return;
  Pupil* pupil = c->room.pupil_by_token(p.token);
  if (pupil == nullptr) return;
  const auto call = int_field(m, "call", 0, INT32_MAX);
  const auto square = int_field(m, "square", 1, play::kSquares);
  if (!call || !square) return fail(p.id, "bad answer");
  const int call_before = c->room.call_number();
  const Phase phase_before = c->room.phase();
  const Judgement j = c->room.answer(*pupil, *call, *square);
  // An answer that the room does not take gets no reply and changes no tally on the teacher's
  // page.
  if (!j.taken) return;
  out_.send(p.id, json{{"type", "judged"},
                       {"call", *call},
                       {"right", j.right},
                       {"cover", j.cover},
                       {"flash", j.flash}}
                      .dump());
  // Read before after_change, which can move the class on to another call and so make back() a
  // different tally.
  const CallTally& t = c->room.calls().back();
  send_teacher(
      *c, json{{"type", "tally"}, {"call", *call}, {"right", t.right}, {"wrong", t.wrong}}.dump());
  // The bingo news goes out before after_change, so the pages hear of the winner before any
  // message about the changed phase.
  if (j.bingo) {
    const json b{{"type", "bingo"}, {"name", pupil->name}, {"pupil", pupil->id}};
    send_teacher(*c, b.dump());
    send_pupils(*c, b.dump());
  }
  after_change(*c, now, call_before, phase_before);
}

void Hub::closed(PeerId peer, Clock::time_point now) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  // A copy, because erasing the entry destroys the Peer that the rest of the function still needs.
  const Peer p = *it->second;
  peers_.erase(it);
  Class* c = class_of(p.code);
  if (c == nullptr) return;
  if (p.role == Peer::Role::teacher && c->teacher == peer) {
    // The class keeps running without a teacher. The time noted here lets tick() decide when it
    // has waited long enough for the page to come back.
    c->teacher = 0;
    c->teacher_left = now;
  } else if (p.role == Peer::Role::pupil) {
    auto pp = c->pupil_peers.find(p.token);
    // The entry may already point to a newer connection of the same pupil; then this close must
    // leave it alone.
    if (pp != c->pupil_peers.end() && pp->second == peer) {
      c->pupil_peers.erase(pp);
      if (Pupil* pupil = c->room.pupil_by_token(p.token)) pupil->connected = false;
      send_roster(*c);
      // The one who left may have been the last without an answer, which can complete the call.
      // The present call and phase are passed, so a state goes out only if after_change itself
      // moves on.
      after_change(*c, now, c->room.call_number(), c->room.phase());
    }
  }
}

void Hub::tick(Clock::time_point now) {
  std::vector<std::string> gone;
  for (auto& [code, c] : classes_) {
    if (c->teacher == 0 && now - c->teacher_left >= config_.limits.teacher_gone) {
      // Codes are gathered here and freed after the loop, since removing a class from the map
      // while walking it would break the iteration.
      gone.push_back(code);
      continue;
    }
    if (c->room.tick(now)) send_state(*c, now);
  }
  for (const std::string& code : gone) free_class(code);
}

void Hub::free_class(const std::string& code) {
  Class* c = class_of(code);
  if (c == nullptr) return;
  // Pupils are told, but their connections stay open. With the code cleared, an answer sent
  // afterwards finds no class and is dropped by pupil_message.
  for (const auto& [token, peer] : c->pupil_peers) {
    out_.send(peer, json{{"type", "closed"}}.dump());
    if (auto pp = peers_.find(peer); pp != peers_.end()) pp->second->code.clear();
  }
  if (c->teacher != 0)
    if (auto pp = peers_.find(c->teacher); pp != peers_.end()) pp->second->code.clear();
  classes_.erase(code);
}

void Hub::after_change(Class& c, Clock::time_point now, int call_before, Phase phase_before) {
  // Everyone answered: the next call at once, when the teacher chose so.
  // A call that nobody connected can answer is passed at once too.
  while (c.room.phase() == Phase::calling && c.room.settings().next_when_all &&
         c.room.everyone_answered())
    c.room.next_call(now);
  // Compared once after the loop, so passing several calls sends one state: going from call 4 to 7
  // announces 7 and not 5 or 6.
  if (c.room.call_number() != call_before || c.room.phase() != phase_before) send_state(c, now);
}

void Hub::send_state(Class& c, Clock::time_point now) {
  // The call (new or not), the phase, and at the end the results.
  static_cast<void>(now);
  send_call(c, now);
  if (c.room.phase() == Phase::ended) send_results(c);
}

void Hub::send_call(Class& c, Clock::time_point now) {
  const ClassRoom& room = c.room;
  const ClassPair* q = room.called();
  const auto left = room.time_left_ms(now);
  // The teacher's message has the times and tallies, which the pupils' message lacks. A time
  // choice is worth 180,000 ms, or 3 minutes, so choice 2 gives 360,000 ms. A null time_left_ms
  // means the room reported no remaining time.
  json t{{"type", "call"},
         {"phase", phase_name(room.phase())},
         {"call", room.call_number()},
         {"of", room.calls_total()},
         {"time_left_ms", left ? json(*left) : json(nullptr)},
         {"time_ms", room.settings().time_choice * 180'000}};
  // Without a called pair there is no question to show, and the tallies are not read, as calls()
  // may be empty then.
  if (q != nullptr) {
    t["question"] = text_of(q->question, q->question_vowels);
    t["words"] = q->question_words;
    t["right"] = room.calls().back().right;
    t["wrong"] = room.calls().back().wrong;
  }
  send_teacher(c, t.dump());
  for (const auto& [token, peer] : c.pupil_peers) {
    if (const Pupil* p = c.room.pupil_by_token(token)) send_call_to(c, *p, peer);
  }
}

void Hub::send_call_to(Class& c, const Pupil& pupil, PeerId to) {
  const ClassRoom& room = c.room;
  const ClassPair* q = room.called();
  json m{{"type", "call"}, {"phase", phase_name(room.phase())}, {"call", room.call_number()}};
  // Once the class has ended, pupils get just the phase and the call number. During play,
  // "answered" tells a page that came back whether this call can still be answered.
  if (q != nullptr && room.phase() != Phase::ended) {
    m["question"] = text_of(q->question, q->question_vowels);
    m["answered"] = pupil.answered_call == room.call_number();
  }
  out_.send(to, m.dump());
}

void Hub::send_board(Class& c, const Pupil& pupil, PeerId to) {
  const ClassGame& g = c.room.game();
  json squares = json::array();
  for (int pool : pupil.board) {
    // The board holds indexes into the game's pairs, not pair numbers; the two differ as soon as a
    // pair without a question was left out.
    const ClassPair& pair = g.pairs[static_cast<std::size_t>(pool)];
    if (g.slide) {
      squares.push_back(host::base64_encode(pair.tile.data(), pair.tile.size()));
    } else {
      squares.push_back(text_of(pair.answer, pair.answer_vowels));
    }
  }
  json covered = json::array();
  // Goes through the squares in use, 9 for size 3 and 25 for size 5; play::slot turns the number
  // counted from 1 into an index of covered.
  for (int k = 1; k <= c.room.settings().board * c.room.settings().board; ++k)
    covered.push_back(pupil.covered[play::slot(k)] == 1);
  out_.send(to, json{{"type", "board"},
                     {"size", c.room.settings().board},
                     {"picture", g.slide},
                     {"vowels", g.vowel_codes},
                     {"colour_select", g.colour_select},
                     {"colours", {g.cursor_colour, g.line_colour, g.fill_colour}},
                     {"squares", std::move(squares)},
                     {"covered", std::move(covered)}}
                    .dump());
}

void Hub::send_roster(Class& c) {
  json pupils = json::array();
  // "connected" comes from pupil_peers and not from the pupil's own flag, so callers must update
  // that map before they send the roster.
  for (const Pupil& p : c.room.pupils())
    pupils.push_back({{"id", p.id},
                      {"name", p.name},
                      {"connected", c.pupil_peers.count(p.token) != 0},
                      {"right", p.right},
                      {"wrong", p.wrong},
                      {"bingo", p.bingo}});
  send_teacher(c, json{{"type", "roster"}, {"pupils", std::move(pupils)}}.dump());
}

void Hub::send_results(Class& c) {
  json questions = json::array();
  for (const CallTally& t : c.room.calls())
    questions.push_back(
        {{"question", c.room.game().pairs[static_cast<std::size_t>(t.pool)].question_words},
         {"right", t.right},
         {"wrong", t.wrong}});
  json pupils = json::array();
  for (const Pupil& p : c.room.pupils())
    pupils.push_back(
        {{"name", p.name}, {"right", p.right}, {"wrong", p.wrong}, {"bingo", p.bingo}});
  json winners = json::array();
  // Names follow the order of winners(), and an id that no longer matches a pupil in the room adds
  // nothing.
  for (int id : c.room.winners())
    for (const Pupil& p : c.room.pupils())
      if (p.id == id) winners.push_back(p.name);
  send_teacher(c, json{{"type", "results"},
                       {"questions", std::move(questions)},
                       {"pupils", std::move(pupils)},
                       {"winners", winners}}
                      .dump());
  // Pupils get the winners' names alone; the scores of the others go to the teacher. winners is
  // copied into the message above and not moved, because it is needed again here.
  send_pupils(c, json{{"type", "ended"}, {"winners", winners}}.dump());
}

void Hub::send_teacher(Class& c, const std::string& text) {
  // While the teacher is away the text is dropped, not stored. handle() sends the current state
  // anew when the page takes its class back.
  if (c.teacher != 0) out_.send(c.teacher, text);
}

void Hub::send_pupils(Class& c, const std::string& text) {
  // Pupils without a connection are not in this map and miss the message; rejoin() sends them the
  // board and the call instead.
  for (const auto& [token, peer] : c.pupil_peers) out_.send(peer, text);
}

}  // namespace vclass
