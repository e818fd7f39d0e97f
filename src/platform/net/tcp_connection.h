#pragma once
// TcpConnection: one client TCP connection with a non-blocking name lookup and
// connect, and non-blocking sends and receives.
//
// The lookup and the connect complete inside Poll(), which the owner calls
// once per frame on the main thread; no callback ever runs on another thread.
// Only the newest Connect() reports: starting a connect (or closing) while one
// is under way withdraws the older one, whose completion is never delivered.
// Send() never raises SIGPIPE on a connection the peer has closed; it reports
// the failure instead. "Would block" and "in progress" are recognised by their
// meaning, not by a platform's error number.
//
// Lifetime: the owner holds the connection; destroying it closes the socket
// and drops any completion not yet delivered.
// Threading: main thread only (the platform's resolver may use a helper
// thread of its own, but its result is handed over inside Poll()).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace qv::net {

class TcpConnection {
  public:
    enum class ConnectError { None, HostNotFound, ConnectFailed };
    struct ConnectResult {
        ConnectError error = ConnectError::None;
        std::string message;  // the system's reason when it failed
    };
    using ConnectDone = std::function<void(const ConnectResult&)>;

    struct IoResult {
        enum Kind {
            Done,        // `bytes` (> 0) were sent or received
            WouldBlock,  // nothing possible now; try again in a later frame
            Closed,      // the peer closed the connection (a 0-byte read)
            Failed,      // any other error; `message` holds the reason
        };
        Kind kind = Done;
        std::size_t bytes = 0;
        std::string message;
    };

    TcpConnection();
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Closes any socket, looks `host` up and connects to its first address
    // and `port` (small-packet delay left on). `done` is called once, from
    // Poll(), unless a later Connect() or Close() withdraws this attempt.
    void Connect(const std::string& host, uint16_t port, ConnectDone done);
    // Delivers the completions that are ready; never waits.
    void Poll();
    // A connect is under way (started, not yet reported or withdrawn).
    bool connecting() const;
    bool connected() const;

    // Offers `bytes` to the socket; Done says how many it took.
    IoResult Send(std::span<const uint8_t> bytes);
    // Reads at most `into.size()` bytes.
    IoResult Receive(std::span<uint8_t> into);

    // Closes and drops the socket and withdraws a connect under way.
    void Close();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qv::net
