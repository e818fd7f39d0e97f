#pragma once
// LoopbackPeer: a game-server stand-in on 127.0.0.1 with an ephemeral port.
// It accepts one connection on its own thread, records every byte it
// receives, and sends or closes when the test asks. Every wait is bounded,
// and the thread ends by itself after kLifeSeconds.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qv::test_support {

class LoopbackPeer {
  public:
    static constexpr int kLifeSeconds = 20;

    LoopbackPeer() : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
        // Run can then check stop_ and the deadline between tries. A blocking accept with no
        // client would leave the destructor waiting in join.
        acceptor_.non_blocking(true);
        // Port 0 asks the system for a free port, so the real number is known only after the bind.
        port_ = acceptor_.local_endpoint().port();
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackPeer() {
        stop_ = true;
        thread_.join();
    }

    uint16_t port() const { return port_; }
    void Send(std::vector<uint8_t> bytes) {
        std::lock_guard lk(mu_);
        cmds_.push_back({false, std::move(bytes)});
    }
    void Close() {
        std::lock_guard lk(mu_);
        cmds_.push_back({true, {}});
    }
    bool accepted() const { return accepted_; }
    // Every queued command has been carried out.
    bool idle() {
        // Both parts are needed: a command leaves the queue before it is carried out, and busy_
        // covers that gap.
        std::lock_guard lk(mu_);
        return cmds_.empty() && !busy_;
    }
    bool closed() const { return closed_; }
    std::vector<uint8_t> received() {
        std::lock_guard lk(mu_);
        return got_;
    }

  private:
    struct Cmd {
        bool close;
        std::vector<uint8_t> bytes;
    };
    void Run() {
        using clock = std::chrono::steady_clock;
        const auto end = clock::now() + std::chrono::seconds(kLifeSeconds);
        asio::ip::tcp::socket sock(io_);
        std::error_code ec;
        while (!stop_ && clock::now() < end) {
            acceptor_.accept(sock, ec);
            if (!ec) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // No client came before the stop or the deadline.
        if (!sock.is_open()) return;
        sock.non_blocking(true);
        accepted_ = true;
        while (!stop_ && clock::now() < end) {
            Cmd c;
            bool have = false;
            {
                std::lock_guard lk(mu_);
                if (!cmds_.empty()) {
                    c = std::move(cmds_.front());
                    cmds_.pop_front();
                    have = busy_ = true;
                }
            }
            if (have) {
                if (c.close) {
                    sock.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
                    sock.close(ec);
                    closed_ = true;
                } else if (sock.is_open()) {
                    // On a non-blocking socket the write could end early once the send buffer is
                    // full. Blocking mode sends the whole vector.
                    sock.non_blocking(false);
                    asio::write(sock, asio::buffer(c.bytes), ec);
                    sock.non_blocking(true);
                }
                std::lock_guard lk(mu_);
                busy_ = false;
            }
            if (sock.is_open()) {
                uint8_t buf[4096];
                // With nothing to read this returns at once with an error, which just ends the
                // pass.
                size_t n = sock.read_some(asio::buffer(buf), ec);
                if (!ec && n > 0) {
                    std::lock_guard lk(mu_);
                    got_.insert(got_.end(), buf, buf + n);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mu_;
    std::deque<Cmd> cmds_;
    bool busy_ = false;
    std::vector<uint8_t> got_;
    std::atomic<bool> stop_{false}, accepted_{false}, closed_{false};
};

// A port on 127.0.0.1 that nobody listens on (bound, then released).
inline uint16_t ClosedLoopbackPort() {
    asio::io_context io;
    asio::ip::tcp::acceptor a(io, {asio::ip::make_address("127.0.0.1"), 0});
    // Read before the close, because a closed acceptor has no endpoint.
    uint16_t p = a.local_endpoint().port();
    a.close();
    return p;
}

// A port on 127.0.0.1 that never answers a connect: it listens with a
// backlog of none and never accepts, and one connection of its own takes the
// only place in the queue, so the kernel drops every later handshake (the
// client keeps waiting, as for a host that is not there).
class UnansweredLoopbackPort {
  public:
    UnansweredLoopbackPort() : acceptor_(io_), filler_(io_) {
        acceptor_.open(asio::ip::tcp::v4());
        acceptor_.bind({asio::ip::make_address("127.0.0.1"), 0});
        acceptor_.listen(0);
        port_ = acceptor_.local_endpoint().port();
        filler_.connect({asio::ip::make_address("127.0.0.1"), port_});
    }
    uint16_t port() const { return port_; }

  private:
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    asio::ip::tcp::socket filler_;
    uint16_t port_ = 0;
};

}  // namespace qv::test_support
