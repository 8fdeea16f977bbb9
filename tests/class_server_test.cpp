// SPDX-License-Identifier: GPL-3.0-or-later
// The class server's rules without sockets: the hub driven by messages, its
// answers caught by a recording outbox, the time given by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "class_disk.h"
#include "class_hub.h"
#include "class_text.h"
#include "host/files/dump.h"
#include "play/turn.h"

namespace {

using nlohmann::json;
using vclass::Clock;
using vclass::PeerId;

// SetUp gives this token to the hub, and teacher() presents it back. A message of type teacher is
// accepted only when the two match.
const std::string kTeacherToken = "0123456789abcdef0123456789abcdef";

// Nothing is erased here, so a test can still read what a peer was sent after the hub closed it.
// Closing only notes the peer: the hub hears that the connection ended when the test itself calls
// hub->closed().
struct Recorder : vclass::Outbox {
  std::map<PeerId, std::vector<json>> got;
  std::set<PeerId> closed;
  // Parsing here means that text from the hub that is not valid JSON throws at once and fails the
  // test that caused it.
  void send(PeerId peer, std::string text) override { got[peer].push_back(json::parse(text)); }
  void close(PeerId peer, std::string_view) override { closed.insert(peer); }
  // The last message of a kind sent to peer (null when none).
  json last(PeerId peer, const std::string& type) const {
    // The search runs from the newest message back and returns a copy. A peer that was sent
    // nothing gives null, as does a type it never got, so tests use is_null() to ask whether a
    // message came. Every message needs a "type", because a const json must not be indexed by a
    // missing key.
    auto it = got.find(peer);
    if (it == got.end()) return nullptr;
    for (auto m = it->second.rbegin(); m != it->second.rend(); ++m)
      if ((*m)["type"] == type) return *m;
    return nullptr;
  }
  // Tests compare this number before and after a step where last() cannot help: an old message
  // looks the same there as a new one.
  int count(PeerId peer, const std::string& type) const {
    int n = 0;
    if (auto it = got.find(peer); it != got.end())
      for (const auto& m : it->second) n += m["type"] == type ? 1 : 0;
    return n;
  }
};

const vclass::ClassDisk& sample_disk() {
  // The disk is read once, on first use, and then shared by the tests, each hub getting a copy in
  // its configuration. A failed read still returns the empty disk, because ASSERT cannot be used
  // in a function that returns a value; make_hub() then finds no game and stops.
  static vclass::ClassDisk disk = [] {
    vclass::ClassDisk d;
    std::string error;
    EXPECT_TRUE(vclass::read_class_disk(VORUR_SAMPLE_GAMES, d, error)) << error;
    return d;
  }();
  return disk;
}

// Encodes the raw code page bytes, not UTF-8, since that is the form in which the hub's "t" and
// "v" fields are compared in right_square().
std::string b64(const pc::Text& t) {
  const auto b = t.bytes();
  return host::base64_encode(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
}

class ClassHub : public ::testing::Test {
 protected:
  // Declared before hub, which sends through it, so that it is destroyed after the hub.
  Recorder out;
  // Time stands still unless a test adds to it, and the hub learns of the new time only with the
  // next call that passes it.
  Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
  std::unique_ptr<vclass::Hub> hub;
  const vclass::ClassGame* game = nullptr;
  PeerId next = 1;
  std::string code;

  void SetUp() override { make_hub({}); }
  // Replaces the hub and with it every class opened so far, so a test that wants other limits
  // calls this before teacher(). The game pointer leads into the hub's own disks and must be
  // looked up again for each hub.
  void make_hub(const vclass::Limits& limits) {
    vclass::HubConfig c;
    c.disks = {sample_disk()};
    c.teacher_token = kTeacherToken;
    c.join_addresses = {"http://192.0.2.1:8765/"};
    c.limits = limits;
    hub = std::make_unique<vclass::Hub>(std::move(c), out);
    game = nullptr;
    // Takes the first game that is not a slide game, because right_square() finds answers by their
    // text. If there is none, the ASSERT below leaves only this function; called from SetUp, that
    // also keeps the test body from running.
    for (const auto& g : hub->disks()[0].games)
      if (!g.slide && game == nullptr) game = &g;
    ASSERT_NE(game, nullptr);
  }
  // Every connection gets a fresh number, so the messages of a dropped connection and of its
  // successor never mix in the recorder. Callers that give no address share one, which matters
  // wherever the hub counts by address.
  PeerId connect(const std::string& address = "192.0.2.10") {
    const PeerId p = next++;
    hub->opened(p, address, now);
    return p;
  }
  // The hub gets serialized text, as it would from a connection, and its answers are in the
  // recorder when this returns.
  void say(PeerId p, const json& m) { hub->message(p, m.dump(), now); }
  // Takes two messages: the token makes the connection a teacher's, then "open" creates the class.
  // Keys in extra replace or add to those of the open message. The join code is kept for pupil(),
  // so after a second call new pupils join the second class.
  PeerId teacher(int board = 3, json extra = json::object()) {
    const PeerId t = connect("192.0.2.2");
    say(t, {{"type", "teacher"}, {"v", 1}, {"token", kTeacherToken}});
    json open{{"type", "open"}, {"disk", 0}, {"game", game->number},
              {"board", board}, {"time", 6}, {"flash", true}};
    open.update(extra);
    say(t, open);
    code = out.last(t, "opened")["code"];
    return t;
  }
  // Needs a class opened by teacher() first. The peer is returned even if the hub refuses the
  // join, so tests of refusals look for "error" or "joined" themselves.
  PeerId pupil(const std::string& name, const std::string& address = "192.0.2.10") {
    const PeerId p = connect(address);
    say(p, {{"type", "join"}, {"v", 1}, {"code", code}, {"name", name}});
    return p;
  }
  // The square of p's board that holds the answer to the current call (0: none).
  int right_square(PeerId p) {
    // Works from the latest call and the latest board. The call is matched to a pair by its
    // question, with and without vowels, and that pair's answer is then sought on the board in the
    // same two forms. The list of squares counts from 0 but answers count from 1: a match at index
    // 4 returns 5.
    const json call = out.last(p, "call");
    const json board = out.last(p, "board");
    for (const auto& pair : game->pairs) {
      if (b64(pair.question) != call["question"]["t"] ||
          b64(pair.question_vowels) != call["question"]["v"])
        continue;
      for (std::size_t k = 0; k < board["squares"].size(); ++k)
        if (board["squares"][k]["t"] == b64(pair.answer) &&
            board["squares"][k]["v"] == b64(pair.answer_vowels))
          return static_cast<int>(k) + 1;
    }
    return 0;
  }
  // Answers the current call. If the hub does not take the answer, the result is the previous
  // "judged" message, so a test of a refused answer must compare count() instead.
  json answer(PeerId p, int square) {
    say(p, {{"type", "answer"}, {"call", out.last(p, "call")["call"]}, {"square", square}});
    return out.last(p, "judged");
  }
};

TEST(ClassDisk, ReadsTheListWithPairsAndPictureTiles) {
  const auto& d = sample_disk();
  ASSERT_FALSE(d.games.empty());
  bool picture = false;
  for (const auto& g : d.games) {
    EXPECT_FALSE(g.boards().empty()) << g.name;
    // Nine is the number of squares on a board of size 3.
    EXPECT_GE(g.pairs.size(), 9u);
    if (!g.slide) continue;
    picture = true;
    // Tiles are image blocks as the game cuts them: a header, then pixels.
    for (const auto& p : g.pairs) {
      EXPECT_TRUE(p.tile[2] == 64 || p.tile[2] == 65) << g.name << " pair " << p.number;
      // Skips the six header bytes and wants at least one pixel byte that is not zero, so a blank
      // tile fails.
      EXPECT_TRUE(std::any_of(p.tile.begin() + 6, p.tile.end(), [](auto b) { return b != 0; }));
    }
  }
  EXPECT_TRUE(picture) << "the sample library has a picture game";
  std::string error;
  vclass::ClassDisk none;
  EXPECT_FALSE(vclass::read_class_disk("/nonexistent", none, error));
  EXPECT_FALSE(error.empty());
}

TEST(ClassLines, TheLineTestOfEveryBoardSize) {
  struct Case {
    int n;
    std::vector<int> covered;
    int line;  // 0: none
  };
  const std::vector<Case> cases = {
      {3, {1, 2, 3}, 1},           {3, {7, 8, 9}, 3},           {3, {2, 5, 8}, 5},
      {3, {1, 5, 9}, 7},           {3, {3, 5, 7}, 8},           {3, {1, 2, 4, 6, 8}, 0},
      {4, {13, 14, 15, 16}, 4},    {4, {4, 8, 12, 16}, 8},      {4, {4, 7, 10, 13}, 10},
      {5, {1, 7, 13, 19, 25}, 11}, {5, {5, 9, 13, 17, 21}, 12}, {5, {1, 2, 3, 4, 6}, 0},
  };
  for (const Case& c : cases) {
    // Index 0 stays unused, so 26 entries serve squares 1 to 25 of the largest board.
    std::array<std::int16_t, 26> covered{};
    for (int k : c.covered) covered[static_cast<std::size_t>(k)] = 1;
    std::int16_t line = 0;
    EXPECT_EQ(play::complete_line(covered, c.n, line), c.line != 0) << c.n << " " << c.line;
    EXPECT_EQ(line, c.line);
  }
}

TEST(ClassNames, CleanedCutAndNeverSteeringTheText) {
  // Only the control bytes of an escape sequence go; its printable rest, "[31m", stays. The
  // literal before "evil" is split because a hex escape takes in every hex digit that follows, and
  // the "e" would become part of it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  Dana   Levi ", "Dana Levi"},
      {"Dana\x01\x1b[31m", "Dana[31m"},
      {"\xe2\x80\xae"
       "evil\xe2\x80\xac",
       "evil"},  // right-to-left override and pop
      {"\xd7\x93\xd7\xa0\xd7\x94\xe2\x81\xa6x", "\xd7\x93\xd7\xa0\xd7\x94x"},  // an isolate
      {"bad\xff\xfeutf8", "badutf8"},
      {"<b>x</b>", "<b>x</b>"},  // kept as text: the pages set it as text
      {std::string(40, 'a'), std::string(24, 'a')},
      {"\xe2\x80\x8f\t\n", ""},
  };
  for (const auto& [typed, clean] : cases) EXPECT_EQ(vclass::clean_name(typed), clean) << typed;
  EXPECT_EQ(vclass::random_token().size(), 32u);
  EXPECT_NE(vclass::random_token(), vclass::random_token());
}

TEST_F(ClassHub, AGameFromJoiningToABingoAndItsResults) {
  const PeerId t = teacher(3);
  const PeerId a = pupil("Dana");
  const PeerId b = pupil("Dana");
  EXPECT_EQ(out.last(a, "joined")["name"], "Dana");
  EXPECT_EQ(out.last(b, "joined")["name"], "Dana 2");  // unique in the class
  EXPECT_NE(out.last(a, "board")["squares"], out.last(b, "board")["squares"]);
  EXPECT_EQ(out.last(a, "board")["squares"].size(), 9u);
  // The pupil's board and call carry no question numbers.
  EXPECT_FALSE(out.last(a, "board").contains("questions"));
  say(t, {{"type", "start"}});
  ASSERT_EQ(out.last(a, "call")["phase"], "calling");
  EXPECT_FALSE(out.last(a, "call").contains("number"));
  int calls = 0;
  // The bound of 30 ends the loop even if no bingo is ever reported; the check after it then
  // fails.
  while (out.last(t, "bingo").is_null() && calls++ < 30) {
    const int k = right_square(a);
    if (k != 0) {
      const json j = answer(a, k);
      EXPECT_TRUE(j["right"]);
      EXPECT_EQ(j["cover"], k);
      // Each call is answered once: a second answer is not taken.
      const auto before = out.count(a, "judged");
      answer(a, k);
      EXPECT_EQ(out.count(a, "judged"), before);
    }
    // Once the bingo has come, no further call is asked for, so the phase checked below is still
    // "bingo".
    if (out.last(t, "bingo").is_null()) say(t, {{"type", "next"}});
  }
  const json bingo = out.last(t, "bingo");
  ASSERT_FALSE(bingo.is_null());
  EXPECT_EQ(bingo["name"], "Dana");
  EXPECT_EQ(out.last(b, "bingo")["name"], "Dana");  // on every screen
  EXPECT_EQ(out.last(t, "call")["phase"], "bingo");
  say(t, {{"type", "end"}});
  const json r = out.last(t, "results");
  ASSERT_FALSE(r.is_null());
  EXPECT_EQ(r["winners"], json::array({"Dana"}));
  // A line on a board of size 3 takes three covered squares, so the winner has at least three
  // right answers.
  EXPECT_GE(r["pupils"][0]["right"].get<int>(), 3);
  EXPECT_EQ(r["pupils"][1]["right"], 0);
  EXPECT_FALSE(out.last(b, "ended").is_null());
  EXPECT_TRUE(out.closed.empty());
}

TEST_F(ClassHub, AWrongAnswerFlashesTheRightSquareOnlyWhereTheBoardHoldsIt) {
  const PeerId t = teacher(3);
  const PeerId a = pupil("A");
  say(t, {{"type", "start"}});
  // Moves on until the pupil's board holds the answer, since a right square to flash exists only
  // then.
  for (int i = 0; i < 25 && right_square(a) == 0; ++i) say(t, {{"type", "next"}});
  const int k = right_square(a);
  ASSERT_NE(k, 0);
  // Any square but k is wrong: with k = 5 the pupil picks 1, with k = 1 it picks 2.
  const json j = answer(a, k == 1 ? 2 : 1);
  EXPECT_FALSE(j["right"]);
  EXPECT_EQ(j["flash"], k);
  EXPECT_EQ(j["cover"], 0);
  EXPECT_EQ(out.last(t, "tally")["wrong"], 1);
}

TEST_F(ClassHub, EveryQuestionCalledOnceThenTheGameEnds) {
  const PeerId t = teacher(3);
  pupil("A");
  say(t, {{"type", "start"}});
  const int total = out.last(t, "call")["of"];
  EXPECT_EQ(total, static_cast<int>(game->pairs.size()));
  // A set drops repeats, so its size equals the total only if no question came twice. The last
  // "next" of the loop finds no question left, and that ends the game with its results.
  std::set<std::string> asked;
  for (int i = 0; i < total; ++i) {
    asked.insert(out.last(t, "call")["words"]);
    say(t, {{"type", "next"}});
  }
  EXPECT_EQ(static_cast<int>(asked.size()), total);
  EXPECT_FALSE(out.last(t, "results").is_null());
}

TEST_F(ClassHub, AHostileClientIsClosedAndTheClassPlaysOn) {
  const PeerId t = teacher(3);
  const PeerId good = pupil("Good");
  say(t, {{"type", "start"}});
  const std::string good_token = out.last(good, "joined")["token"];
  struct Case {
    const char* what;
    std::string text;
  };
  // Each text is sent by a pupil who has already joined, so it is the message that gets the
  // connection closed and not a missing join. The last case gives the square as a string where a
  // number belongs.
  const std::vector<Case> cases = {
      {"oversized", "{\"type\":\"answer\",\"pad\":\"" + std::string(2000, 'x') + "\"}"},
      {"malformed", "{\"type\":"},
      {"not an object", "[1,2]"},
      {"a claimed bingo", "{\"type\":\"bingo\"}"},
      {"the caller's control", "{\"type\":\"next\"}"},
      {"a bad square", "{\"type\":\"answer\",\"call\":0,\"square\":\"1\"}"},
  };
  // Remembered to show that none of these messages moves the game to another call.
  const int call = out.last(t, "call")["call"];
  for (const Case& c : cases) {
    const PeerId bad = pupil(std::string("Bad ") + c.what, "192.0.2.20");
    hub->message(bad, c.text, now);
    EXPECT_TRUE(out.closed.count(bad)) << c.what;
    hub->closed(bad, now);
  }
  EXPECT_EQ(out.last(t, "call")["call"], call);  // nobody but the teacher calls
  EXPECT_TRUE(out.last(t, "bingo").is_null());

  // Another pupil's token in an answer: the answer is the sender's own.
  const PeerId other = pupil("Other", "192.0.2.21");
  const auto good_judged = out.count(good, "judged");
  say(other, {{"type", "answer"}, {"call", call}, {"square", 1}, {"token", good_token}});
  EXPECT_EQ(out.count(good, "judged"), good_judged);
  EXPECT_EQ(out.count(other, "judged"), 1);

  // A flood is closed at its burst.
  const PeerId flood = pupil("Flood", "192.0.2.22");
  // The time does not advance in this loop, so all the messages fall in one instant. The bound of
  // 100 only stops the loop if the hub never closes the connection.
  for (int i = 0; i < 100 && !out.closed.count(flood); ++i)
    say(flood, {{"type", "answer"}, {"call", 999}, {"square", 1}});
  EXPECT_TRUE(out.closed.count(flood));

  // The class goes on: the good pupil still plays, the teacher still calls.
  EXPECT_FALSE(out.closed.count(good));
  const int k = right_square(good);
  if (k != 0) {
    EXPECT_TRUE(answer(good, k)["right"]);
  }
  say(t, {{"type", "next"}});
  EXPECT_EQ(out.last(good, "call")["call"], call + 1);
}

TEST_F(ClassHub, AJoinCodeCannotBeGuessedByTrying) {
  teacher(3);
  const PeerId guesser = connect("192.0.2.30");
  int refused = 0;
  for (int i = 0; i < 10; ++i) {
    say(guesser, {{"type", "join"}, {"v", 1}, {"code", std::to_string(100000 + i)}, {"name", "G"}});
    // Goes up by one only when this guess brought a new error, so 10 means that each guess was
    // answered with a refusal.
    refused += out.count(guesser, "error") > refused ? 1 : 0;
  }
  EXPECT_EQ(refused, 10);
  // Past the limit even the right code is refused, for a while.
  say(guesser, {{"type", "join"}, {"v", 1}, {"code", code}, {"name", "G"}});
  EXPECT_TRUE(out.closed.count(guesser));
  // A new connection from the same address is accepted after 61 seconds, so the hold on an address
  // runs out by itself.
  now += std::chrono::seconds(61);
  const PeerId later = pupil("G", "192.0.2.30");
  EXPECT_FALSE(out.last(later, "joined").is_null());
  // Another address was never held back.
  EXPECT_FALSE(out.last(pupil("H", "192.0.2.31"), "joined").is_null());

  // Nor can one device fill the class with pupils.
  PeerId last = 0;
  // Peer numbers are consecutive, so last - 1 is the 30th pupil from this address, who got in, and
  // last is the 31st, who did not.
  for (int i = 0; i < 31; ++i) last = pupil("Same " + std::to_string(i), "192.0.2.32");
  EXPECT_TRUE(out.closed.count(last));
  EXPECT_TRUE(out.last(last, "joined").is_null());
  EXPECT_FALSE(out.last(last - 1, "joined").is_null());
}

TEST_F(ClassHub, TheCallerNeedsTheTeachersToken) {
  teacher(3);
  const PeerId fake = connect("192.0.2.40");
  say(fake, {{"type", "teacher"}, {"v", 1}, {"token", code}});  // the join code is no token
  EXPECT_TRUE(out.closed.count(fake));
  EXPECT_EQ(out.last(fake, "error")["error"], "teacher");
  const PeerId old = connect("192.0.2.41");
  // The join code is right here, so the protocol version is what gets refused.
  say(old, {{"type", "join"}, {"v", 2}, {"code", code}, {"name", "x"}});
  EXPECT_EQ(out.last(old, "error")["error"], "version");
}

TEST_F(ClassHub, ARejoinAfterADroppedConnectionKeepsTheBoardAndItsCoveredSquares) {
  const PeerId t = teacher(3);
  const PeerId a = pupil("A");
  say(t, {{"type", "start"}});
  for (int i = 0; i < 25 && right_square(a) == 0; ++i) say(t, {{"type", "next"}});
  const int k = right_square(a);
  ASSERT_TRUE(answer(a, k)["right"]);
  const json board = out.last(a, "board");
  const std::string token = out.last(a, "joined")["token"];
  // The pupil stays on the roster, marked as not connected, and the token from "joined" is what
  // leads back to that place.
  hub->closed(a, now);
  EXPECT_FALSE(out.last(t, "roster")["pupils"][0]["connected"]);
  const PeerId again = connect();
  say(again, {{"type", "rejoin"}, {"v", 1}, {"token", token}});
  const json b2 = out.last(again, "board");
  EXPECT_EQ(b2["squares"], board["squares"]);
  // The covered list counts from 0, so square k is at k - 1.
  EXPECT_TRUE(b2["covered"][static_cast<std::size_t>(k - 1)]);
  // The call comes back marked as answered, so the rejoined page knows that this call is already
  // used up.
  EXPECT_TRUE(out.last(again, "call")["answered"]);
  EXPECT_TRUE(out.last(t, "roster")["pupils"][0]["connected"]);
  // A token nobody holds is a failed attempt.
  const PeerId wrong = connect();
  say(wrong, {{"type", "rejoin"}, {"v", 1}, {"token", std::string(32, 'f')}});
  EXPECT_EQ(out.last(wrong, "error")["error"], "no-pupil");
}

TEST_F(ClassHub, TheTeachersPageTakesItsClassBack) {
  const PeerId t = teacher(3);
  pupil("A");
  say(t, {{"type", "start"}});
  const int call = out.last(t, "call")["call"];
  // The page comes back on a new connection before the old one is seen closed.
  const PeerId back = connect("192.0.2.2");
  // With "class" in the message the teacher gets the running class again, with its pupils and
  // current call, instead of having to open a new one.
  say(back, {{"type", "teacher"}, {"v", 1}, {"token", kTeacherToken}, {"class", code}});
  EXPECT_TRUE(out.closed.count(t));
  EXPECT_EQ(out.last(back, "opened")["code"], code);
  EXPECT_EQ(out.last(back, "roster")["pupils"].size(), 1u);
  EXPECT_EQ(out.last(back, "call")["call"], call);
  say(back, {{"type", "next"}});
  EXPECT_EQ(out.last(back, "call")["call"], call + 1);
  // This end is reported late, after the new connection has taken over. The hub must not treat it
  // as the teacher leaving, and the next call below shows that the class still obeys its new page.
  hub->closed(t, now);  // the old connection's end leaves the class with its page
  say(back, {{"type", "next"}});
  EXPECT_EQ(out.last(back, "call")["call"], call + 2);
}

TEST_F(ClassHub, TheTeacherRemovesAPupilAndTheClassIsFreedAfterTheTeacherLeft) {
  const PeerId t = teacher(3);
  const PeerId a = pupil("A");
  const int id = out.last(t, "roster")["pupils"][0]["id"];
  say(t, {{"type", "remove"}, {"pupil", id}});
  EXPECT_FALSE(out.last(a, "removed").is_null());
  EXPECT_TRUE(out.closed.count(a));
  EXPECT_TRUE(out.last(t, "roster")["pupils"].empty());

  const PeerId b = pupil("B");
  hub->closed(t, now);
  // The class outlives its teacher by 30 minutes: it is still there at 29 and gone at 30. Changing
  // now is not enough; tick() is what lets the hub act on the time.
  now += std::chrono::minutes(29);
  hub->tick(now);
  EXPECT_EQ(hub->class_count(), 1u);
  now += std::chrono::minutes(1);
  hub->tick(now);
  EXPECT_EQ(hub->class_count(), 0u);
  // This is the message of type "closed" that tells the pupil the class is over, not the
  // recorder's set of closed connections.
  EXPECT_FALSE(out.last(b, "closed").is_null());
}

TEST_F(ClassHub, CapsOnPupilsAndOnConnectionsFromOneAddress) {
  vclass::Limits limits;
  limits.pupils_per_class = 2;
  limits.connections_per_address = 3;
  make_hub(limits);
  teacher(3);
  pupil("A");
  pupil("B");
  const PeerId third = pupil("C");
  EXPECT_EQ(out.last(third, "error")["error"], "full");
  // admit() counts a connection each time it says yes, and release() gives one place back. With a
  // cap of 3 the fourth is refused, another address is not affected, and after one release there
  // is room again.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(hub->admit("192.0.2.50"));
  EXPECT_FALSE(hub->admit("192.0.2.50"));
  EXPECT_TRUE(hub->admit("192.0.2.51"));
  hub->release("192.0.2.50");
  EXPECT_TRUE(hub->admit("192.0.2.50"));
}

TEST_F(ClassHub, TheNextCallComesWhenDueOrWhenEveryoneHasAnswered) {
  const PeerId t = teacher(3, {{"next_after", 20}});
  pupil("A");
  say(t, {{"type", "start"}});
  EXPECT_EQ(out.last(t, "call")["call"], 0);
  // The next call is due at exactly 20 seconds: nothing happens at 19, and one second more brings
  // call 1.
  now += std::chrono::seconds(19);
  hub->tick(now);
  EXPECT_EQ(out.last(t, "call")["call"], 0);
  now += std::chrono::seconds(1);
  hub->tick(now);
  EXPECT_EQ(out.last(t, "call")["call"], 1);

  // When everyone has answered (or lacks the answer) the next call comes.
  const PeerId t2 = teacher(3, {{"next_when_all", true}});
  const PeerId b = pupil("B");
  say(t2, {{"type", "start"}});
  const int k = right_square(b);
  ASSERT_NE(k, 0) << "calls that nobody can answer are passed";
  const int before = out.last(t2, "call")["call"];
  answer(b, k);
  // Only "greater" can be expected, because calls that nobody can answer are passed over and the
  // number may rise by more than one.
  EXPECT_GT(out.last(t2, "call")["call"].get<int>(), before);
}

}  // namespace
