// SPDX-License-Identifier: GPL-3.0-or-later
#include "web_server.h"

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace vclass {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Serves a fixed set of page files, read into memory once, and turns upgrades at /ws into message
// connections for the hub, all on one thread. listen() must succeed before run(), which creates
// the hub and loops until a signal. The hub admits an accepted socket under an address; it becomes
// an HttpSession, which on upgrade passes socket and count to a WsSession. Incoming text goes to
// the hub, whose answers return through State by peer number. Sessions are kept alive by their
// pending handlers, so one with no operation left is destroyed and its count given back.
constexpr std::size_t kHeaderLimit = 8 * 1024;
constexpr auto kHttpIdle = std::chrono::seconds(30);
constexpr auto kTick = std::chrono::milliseconds(250);
constexpr auto kSocketIdle = std::chrono::seconds(60);
constexpr auto kClosingHandshake = std::chrono::seconds(5);
// What may wait to be sent to one connection before it counts as stuck.
constexpr std::size_t kQueueLimitBytes = 4 * 1024 * 1024;
constexpr const char* kSocketPath = "/ws";

// The class pages' files: nothing else is served (never a disk's).
struct PageFile {
  const char* path;  // in the address
  const char* file;  // in the site folder
  const char* type;
};
constexpr std::array<PageFile, 7> kPageFiles = {{
    {"/", "class.html", "text/html; charset=utf-8"},
    {"/class.js", "class.js", "text/javascript; charset=utf-8"},
    {"/class.css", "class.css", "text/css; charset=utf-8"},
    {"/messages.js", "messages.js", "text/javascript; charset=utf-8"},
    {"/language.js", "language.js", "text/javascript; charset=utf-8"},
    {"/vorur-class.js", "vorur-class.js", "text/javascript; charset=utf-8"},
    {"/vorur-class.wasm", "vorur-class.wasm", "application/wasm"},
}};

// 'wasm-unsafe-eval' lets the page compile its WebAssembly module, which script-src 'self' alone
// would block.
constexpr const char* kContentPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; "
    "img-src 'self' data: blob:; style-src 'self'; object-src 'none'; base-uri 'none'; "
    "frame-ancestors 'none'; form-action 'none'";

std::string host_of_origin(std::string_view origin) {
  // Keeps what follows the scheme, port included, in the form of a Host header: host:8765. An
  // origin without ://, such as null, gives an empty string.
  const auto s = origin.find("://");
  if (s == std::string_view::npos) return {};
  return std::string(origin.substr(s + 3));
}

bool is_loopback(const asio::ip::address& a) {
  return a.is_loopback() ||
         (a.is_v6() && a.to_v6().is_v4_mapped() &&
          asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).is_loopback());
}

// Drops the mapped form, so that an IPv4 device is named and counted the same however the listener
// was opened.
std::string address_text(const asio::ip::address& a) {
  if (a.is_v6() && a.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6()).to_string();
  return a.to_string();
}

}  // namespace

class WsSession;

// Holds what the sessions share and is the Outbox through which the hub reaches them. io stands
// first because the acceptor, the signals and the timer are built from it.
struct WebServer::State : Outbox {
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::signal_set signals{io, SIGINT, SIGTERM};
  asio::steady_timer ticker{io};
  ServeOptions options;
  HubConfig config;
  std::optional<Hub> hub;
  std::map<std::string, std::string> files;  // page path -> contents, read at start
  // Weak, so that an entry does not keep an ended connection alive. It is made once the handshake
  // is accepted and erased in gone().
  std::map<PeerId, std::weak_ptr<WsSession>> sessions;
  PeerId next_peer = 1;
  std::size_t message_bytes = 0;  // the longest message a page may send

  void send(PeerId peer, std::string text) override;
  void close(PeerId peer, std::string_view reason) override;
  void accept();
  void tick();
};

class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(WebServer::State& s, tcp::socket socket, std::string address, std::string counted,
            PeerId id)
      : s_(s),
        ws_(std::move(socket)),
        address_(std::move(address)),
        counted_(std::move(counted)),
        id_(id) {}
  // Gives back the count that HttpSession::serve handed over, also when the handshake failed and
  // the hub never heard of this peer.
  ~WsSession() {
    if (s_.hub) s_.hub->release(counted_);
  }

  void start(http::request<http::string_body> req) {
    req_ = std::move(req);
    ws_.read_message_max(s_.message_bytes);
    // Pings find a device that dropped off the network without a word.
    auto timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
    // Beast pings after half the idle time: a silent device is pinged at 30 seconds and given up
    // at 60.
    timeout.idle_timeout = kSocketIdle;
    timeout.handshake_timeout = kClosingHandshake;
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& res) { res.set(http::field::server, "vorur-class"); }));
    ws_.async_accept(req_, [self = shared_from_this()](beast::error_code ec) {
      if (ec) return;
      // Registered before opened(), so that whatever the hub sends from within that call finds the
      // session.
      self->s_.sessions[self->id_] = self;
      self->s_.hub->opened(self->id_, self->address_, Clock::now());
      self->read();
    });
  }

  // Starts a write only if none is running, since a WebSocket stream takes one at a time; the
  // write handler carries on with the rest. Text sent after closing began is discarded. The limit
  // counts the message in flight too: with 4,194,000 bytes queued, 400 more pass 4,194,304 and end
  // the connection. That happens at once, so the hub can get closed() while still inside its own
  // send().
  void send(std::string text) {
    if (closing_) return;
    queued_ += text.size();
    if (queued_ > kQueueLimitBytes) return drop();  // a client that does not read
    queue_.push_back(std::move(text));
    if (queue_.size() == 1) write();
  }

  // Closes the connection once what is queued has gone (an error said
  // before the close reaches the page), with the WebSocket's closing
  // handshake; nothing more is sent or read.
  void close() {
    if (closing_) return;
    closing_ = true;
    // With a message still in flight, the write handler starts the handshake when the queue is
    // empty, because a close must not overlap a write.
    if (queue_.empty()) shake_hands();
  }

 private:
  void read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->gone();
      if (!self->ws_.got_text()) {
        // The content of a binary message is not passed on; the hub gets this one byte in its
        // place.
        self->s_.hub->message(self->id_, std::string_view("\x01", 1), Clock::now());
      } else {
        const std::string text = beast::buffers_to_string(self->buffer_.data());
        self->s_.hub->message(self->id_, text, Clock::now());
      }
      // async_read appends to the buffer, so without this the next message would arrive behind the
      // old one.
      self->buffer_.consume(self->buffer_.size());
      if (!self->closing_) self->read();
    });
  }

  void write() {
    ws_.text(true);
    // The buffer only points at the text, so the message stays at the front until the handler has
    // run. Adding to the back of a deque does not move it.
    ws_.async_write(asio::buffer(queue_.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      if (ec) {
                        self->queue_.clear();
                        return self->drop();
                      }
                      self->queued_ -= self->queue_.front().size();
                      self->queue_.pop_front();
                      if (!self->queue_.empty()) {
                        self->write();
                      } else if (self->closing_) {
                        self->shake_hands();
                      }
                    });
  }

  void shake_hands() {
    ws_.async_close(websocket::close_code::policy_error,
                    [self = shared_from_this()](beast::error_code) { self->drop(); });
  }

  // The socket closed at once; its pending operations end with errors.
  void drop() {
    closing_ = true;
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(ws_).socket().close(ec);
    gone();
  }

  // The connection has ended, whichever way: the hub hears of it once.
  void gone() {
    // drop() and gone() call each other. done_ ends the circle, and setting it before the hub is
    // told keeps a nested call from reporting twice.
    if (done_) return;
    done_ = true;
    s_.sessions.erase(id_);
    s_.hub->closed(id_, Clock::now());
    drop();
  }

  WebServer::State& s_;
  websocket::stream<beast::tcp_stream> ws_;
  http::request<http::string_body> req_;  // the upgrade, kept while it is answered
  beast::flat_buffer buffer_;
  std::string address_;
  std::string counted_;
  PeerId id_;
  std::deque<std::string> queue_;
  std::size_t queued_ = 0;
  bool closing_ = false;
  bool done_ = false;
};

// Answers one request after another until an error or the end of keep-alive stops it, or an
// upgrade takes the socket away. A client on this machine counts under the empty name unless a
// proxy's header names another address for its WebSocket.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(WebServer::State& s, tcp::socket socket, std::string peer, bool proxied_ok)
      : s_(s),
        stream_(std::move(socket)),
        peer_(std::move(peer)),
        proxied_ok_(proxied_ok),
        counted_(proxied_ok ? std::string() : peer_) {}
  ~HttpSession() {
    // After an upgrade the WsSession releases the count; doing it here too would give it back
    // twice.
    if (!upgraded_) s_.hub->release(counted_);
  }
  void start() { read(); }

 private:
  void read() {
    // A Beast parser handles a single message, so each request gets a new one.
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    // A request that carries a body fails the read, and the connection is closed.
    parser_->body_limit(0);
    stream_.expires_after(kHttpIdle);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) return self->stream_.socket().close(ec);
                       self->serve(self->parser_->release());
                     });
  }

  void serve(http::request<http::string_body> req) {
    std::string address = peer_;
    // Behind a reverse proxy on this machine the pupil's address is the
    // one the proxy adds last.
    if (proxied_ok_) {
      // Other clients are known by their socket's address, whatever this header says. From "a, b"
      // the part after the last comma is taken and its leading space cut, giving b; a last part of
      // spaces alone leaves the peer's address in place.
      const auto forwarded = req["X-Forwarded-For"];
      if (!forwarded.empty()) {
        const auto comma = forwarded.rfind(',');
        std::string last(comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1));
        last.erase(0, last.find_first_not_of(' '));
        if (!last.empty()) address = last;
      }
    }
    const std::string target(req.target());
    const std::string path = target.substr(0, target.find('?'));
    if (path == kSocketPath && websocket::is_upgrade(req)) {
      const auto origin = req[http::field::origin];
      // A browser names the origin of the page that connects. It must match the host called, port
      // included, so that pages of other sites cannot open the socket; clients that send no Origin
      // pass.
      if (!origin.empty() && host_of_origin(origin) != req[http::field::host])
        return respond(req, http::status::forbidden, "text/plain", "origin\n");
      // The socket now counts for the address the proxy names.
      std::string counted = counted_;
      if (address != peer_) {
        // The new address is admitted before the old count is released, so a refusal leaves this
        // session with just the count that its destructor gives back.
        if (!s_.hub->admit(address))
          return respond(req, http::status::service_unavailable, "text/plain", "busy\n");
        s_.hub->release(counted_);
        counted = address;
      }
      upgraded_ = true;
      stream_.expires_never();
      auto ws = std::make_shared<WsSession>(s_, stream_.release_socket(), address, counted,
                                            s_.next_peer++);
      ws->start(std::move(req));
      return;
    }
    if (req.method() != http::verb::get && req.method() != http::verb::head)
      return respond(req, http::status::method_not_allowed, "text/plain", "GET only\n");
    auto it = s_.files.find(path);
    if (it == s_.files.end())
      return respond(req, http::status::not_found, "text/plain", "not found\n");
    // files is filled from kPageFiles alone, so a path found there has its entry here too and f is
    // set.
    const PageFile* f = nullptr;
    for (const PageFile& p : kPageFiles)
      if (path == p.path) f = &p;
    respond(req, http::status::ok, f->type, it->second);
  }

  void respond(const http::request<http::string_body>& req, http::status status, const char* type,
               const std::string& body) {
    auto res = std::make_shared<http::response<http::string_body>>(status, req.version());
    res->set(http::field::server, "vorur-class");
    res->set(http::field::content_type, type);
    res->set("Referrer-Policy", "no-referrer");
    res->set("X-Content-Type-Options", "nosniff");
    res->set("Content-Security-Policy", kContentPolicy);
    res->set(http::field::cache_control, "no-cache");
    res->keep_alive(req.keep_alive());
    if (req.method() != http::verb::head) res->body() = body;
    res->prepare_payload();
    // HEAD sends no body but reports the length GET would have. This comes after
    // prepare_payload(), which has worked out the length from the empty body.
    if (req.method() == http::verb::head) res->content_length(body.size());
    // The handler holds res because the write refers to it until it ends. Without keep-alive no
    // new read starts, so the session is destroyed and its socket closes.
    http::async_write(stream_, *res,
                      [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
                        if (ec || !res->keep_alive()) {
                          beast::error_code ignored;
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          return;
                        }
                        self->read();
                      });
  }

  WebServer::State& s_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::string peer_;
  bool proxied_ok_;
  std::string counted_;  // what the socket counts under (empty: this machine's own)
  bool upgraded_ = false;
};

void WebServer::State::send(PeerId peer, std::string text) {
  auto it = sessions.find(peer);
  if (it == sessions.end()) return;
  if (auto s = it->second.lock()) s->send(std::move(text));
}

void WebServer::State::close(PeerId peer, std::string_view /*reason*/) {
  auto it = sessions.find(peer);
  if (it == sessions.end()) return;
  if (auto s = it->second.lock()) s->close();
}

// Takes one connection and asks for the next as long as the acceptor is open. A socket whose
// client has already gone, or which the hub does not admit, closes as it goes out of scope.
void WebServer::State::accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (!ec) {
      beast::error_code e;
      const auto remote = socket.remote_endpoint(e);
      if (!e) {
        const std::string address = address_text(remote.address());
        const bool local = is_loopback(remote.address());
        if (hub->admit(local ? std::string() : address)) {
          socket.set_option(tcp::no_delay(true), e);
          std::make_shared<HttpSession>(*this, std::move(socket), address, local)->start();
        }
      }
    }
    if (acceptor.is_open()) accept();
  });
}

void WebServer::State::tick() {
  hub->tick(Clock::now());
  // Set after the hub's work is done, so the ticks are at least 250 ms apart.
  ticker.expires_after(kTick);
  ticker.async_wait([this](beast::error_code ec) {
    if (!ec) tick();
  });
}

WebServer::WebServer(const ServeOptions& options, HubConfig config) : state_(new State) {
  state_->options = options;
  state_->config = std::move(config);
}

WebServer::~WebServer() {
  delete state_;
}

HubConfig& WebServer::config() {
  return state_->config;
}

int WebServer::port() const {
  beast::error_code ec;
  // Without an open socket the endpoint stays at its default, and the port is 0.
  return state_->acceptor.local_endpoint(ec).port();
}

bool WebServer::listen(std::string& error) {
  State& s = *state_;
  for (const PageFile& f : kPageFiles) {
    std::ifstream in(s.options.site / f.file, std::ios::binary);
    if (!in) {
      // The style sheet is the one optional file: without it the server still starts, and its path
      // answers 404.
      if (std::string_view(f.file) == "class.css") continue;
      error = "the class page's file " + (s.options.site / f.file).string() +
              " cannot be read (the web build makes the pages' drawing: scripts/web --build)";
      return false;
    }
    std::ostringstream body;
    body << in.rdbuf();
    s.files[f.path] = body.str();
  }
  beast::error_code ec;
  asio::ip::address addr = asio::ip::address_v6::any();
  if (!s.options.listen.empty()) {
    addr = asio::ip::make_address(s.options.listen, ec);
    if (ec) {
      error = "--listen wants an address of this machine, not '" + s.options.listen + "'";
      return false;
    }
  }
  const tcp::endpoint ep(addr, static_cast<unsigned short>(s.options.port));
  s.acceptor.open(ep.protocol(), ec);
  // The wildcard is IPv6 with v6_only off, so one socket takes IPv4 clients too. The option has to
  // be set before bind.
  if (!ec && addr.is_v6() && s.options.listen.empty())
    s.acceptor.set_option(asio::ip::v6_only(false), ec);
  // Lets a restart bind the port while connections of the last run are still timing out.
  if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(ep, ec);
  if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = "cannot listen on " +
            (s.options.listen.empty() ? std::string("port") : s.options.listen) + " " +
            std::to_string(s.options.port) + ": " + ec.message();
    return false;
  }
  return true;
}

void WebServer::run() {
  State& s = *state_;
  // Read before the next line moves config away. Changes made through config() after that do not
  // reach the hub.
  s.message_bytes = s.config.limits.message_bytes;
  s.hub.emplace(std::move(s.config), s);
  s.signals.async_wait([&s](beast::error_code, int) {
    beast::error_code ec;
    // Keeps accept() from asking for another connection; stop() then makes io.run() return without
    // waiting for open sessions.
    s.acceptor.close(ec);
    s.io.stop();
  });
  s.accept();
  s.tick();
  s.io.run();
}

}  // namespace vclass
