/*
 * Gives HTTP client tests a real socket to talk to without an outside network. The constructor
 * opens the port and starts one thread, which takes connections one after another, records the
 * head and sends the fixed reply. The test thread shares only the recorded heads, under a mutex,
 * and an atomic stop flag that the destructor sets before joining.
 */
#pragma once
// LoopbackHttpServer: a tiny HTTP/1.0 server on 127.0.0.1 with an ephemeral
// port, answering every GET with the reply the test set (status and body),
// or never answering (stall) until it is destroyed. It records each request's
// head (request line and headers). Its thread ends by itself after
// kLifeSeconds.
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::test_support {

class LoopbackHttpServer {
  public:
    static constexpr int kLifeSeconds = 20;

    LoopbackHttpServer(int status, std::string body, bool stall = false)
        : acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}),
          status_(status),
          body_(std::move(body)),
          stall_(stall) {
        // A blocking accept would never look at the stop flag, and the destructor's join would
        // hang.
        acceptor_.non_blocking(true);
        port_ = acceptor_.local_endpoint().port();
        // Started in the constructor's body, when the members declared after thread_ exist too.
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> heads() {
        std::lock_guard lk(mu_);
        return heads_;
    }

  private:
    void Run() {
        using clock = std::chrono::steady_clock;
        const auto end = clock::now() + std::chrono::seconds(kLifeSeconds);
        while (!stop_ && clock::now() < end) {
            asio::ip::tcp::socket sock(io_);
            std::error_code ec;
            acceptor_.accept(sock, ec);
            if (ec) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            sock.non_blocking(true);
            std::string head;
            // The head may arrive in pieces, so reading goes on until the blank line. If the
            // client closes early, what came so far is still recorded.
            while (!stop_ && clock::now() < end && head.find("\r\n\r\n") == std::string::npos) {
                char buf[1024];
                size_t n = sock.read_some(asio::buffer(buf), ec);
                if (!ec)
                    head.append(buf, n);
                else if (ec != asio::error::would_block)
                    break;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            {
                // Recorded before the reply, so a client that has its answer finds its request in
                // heads().
                std::lock_guard lk(mu_);
                heads_.push_back(head);
            }
            // Keeps the socket open and silent, and serves no further connection.
            if (stall_) {
                while (!stop_ && clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return;
            }
            std::string reply = "HTTP/1.0 " + std::to_string(status_) +
                                " X\r\nContent-Length: " + std::to_string(body_.size()) +
                                "\r\nContent-Type: application/json\r\n\r\n" + body_;
            // Blocking again, so that the write sends the whole reply instead of stopping at
            // would_block.
            sock.non_blocking(false);
            asio::write(sock, asio::buffer(reply), ec);
            sock.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        }
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    uint16_t port_ = 0;
    int status_;
    std::string body_;
    bool stall_;
    std::thread thread_;
    std::mutex mu_;
    std::vector<std::string> heads_;
    std::atomic<bool> stop_{false};
};

}  // namespace qv::test_support
