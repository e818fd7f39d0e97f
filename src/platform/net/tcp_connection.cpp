/*
 * Wraps an asio socket whose asynchronous work runs only when Poll() or the destructor polls the
 * private io_context. Connect() chains a name lookup into a socket connect, and both end in one
 * finish handler that settles the state and reports. A generation number captured by each handler
 * decides whether it still counts, since cancelled handlers run too. Send() and Receive() bypass
 * the chain and use the non-blocking socket directly once connected.
 */
#include "platform/net/tcp_connection.h"

#include <asio.hpp>

namespace qv::net {

namespace {
using asio::ip::tcp;

bool IsWouldBlock(const std::error_code& ec) {
    return ec == asio::error::would_block || ec == asio::error::try_again ||
           ec == asio::error::in_progress || ec == std::errc::operation_would_block ||
           ec == std::errc::resource_unavailable_try_again ||
           ec == std::errc::operation_in_progress;
}
}  // namespace

struct TcpConnection::Impl {
    asio::io_context io;
    std::unique_ptr<tcp::resolver> resolver;
    std::shared_ptr<tcp::socket> socket;
    bool connected = false;
    bool connecting = false;
    // Every Connect() and Close() starts a new generation; a completion of an
    // older generation is dropped.
    uint64_t generation = 0;

    void Drop() {
        // Raised before anything is cancelled, so the handlers that the cancel and close below
        // complete find a newer number and return without reporting.
        ++generation;
        connecting = false;
        connected = false;
        if (resolver) resolver->cancel();
        if (socket) {
            std::error_code ignored;
            socket->shutdown(tcp::socket::shutdown_both, ignored);
            socket->close(ignored);
            socket.reset();
        }
    }
};

TcpConnection::TcpConnection() : impl_(std::make_unique<Impl>()) {}

TcpConnection::~TcpConnection() {
    impl_->Drop();
    // Let the cancelled operations finish so nothing refers to the sockets.
    impl_->io.restart();
    // Runs the cancelled handlers while impl_ still exists, since they read its generation through
    // this. Drop() has already outdated them, so none reaches the caller's callback.
    impl_->io.poll();
}

void TcpConnection::Connect(const std::string& host, uint16_t port, ConnectDone done) {
    Impl& m = *impl_;
    m.Drop();
    // Read after Drop() has raised the number, so it belongs to this attempt alone.
    const uint64_t gen = m.generation;
    m.connecting = true;
    if (!m.resolver) m.resolver = std::make_unique<tcp::resolver>(m.io);
    // Both stages end here. The flags and socket are settled before done is called, so the
    // callback sees the final state and may itself call Connect() or Close().
    auto finish = [this, gen, done](ConnectError err, std::string msg) {
        if (impl_->generation != gen) return;
        impl_->connecting = false;
        impl_->connected = err == ConnectError::None;
        if (err != ConnectError::None && impl_->socket) {
            std::error_code ignored;
            impl_->socket->close(ignored);
            impl_->socket.reset();
        }
        if (done) done(ConnectResult{err, std::move(msg)});
    };
    m.resolver->async_resolve(
        host, std::to_string(port),
        [this, gen, finish](const std::error_code& ec, tcp::resolver::results_type results) {
            // Must come before any use of the results: a withdrawn lookup may finish after a newer
            // Connect() has begun, and would replace its socket.
            if (impl_->generation != gen) return;
            if (ec || results.empty()) {
                finish(ConnectError::HostNotFound, ec ? ec.message() : "no address");
                return;
            }
            tcp::endpoint ep = results.begin()->endpoint();
            auto sock = std::make_shared<tcp::socket>(impl_->io);
            std::error_code oec;
            sock->open(ep.protocol(), oec);
            if (!oec) sock->set_option(tcp::no_delay(false), oec);
            // Makes write_some and read_some return a would-block error instead of waiting, which
            // Send() and Receive() rely on.
            if (!oec) sock->non_blocking(true, oec);
            if (oec) {
                finish(ConnectError::HostNotFound, oec.message());
                return;
            }
            // Stored before the connect completes so that Drop() can close it; connected() stays
            // false until finish sets the flag.
            impl_->socket = sock;
            // The handler holds its own reference to the socket, so the object outlives a Drop()
            // that resets impl_->socket.
            sock->async_connect(ep, [gen, sock, finish, this](const std::error_code& cec) {
                if (impl_->generation != gen) return;
                if (cec) {
                    finish(ConnectError::ConnectFailed, cec.message());
                    return;
                }
                finish(ConnectError::None, {});
            });
        });
}

void TcpConnection::Poll() {
    // An io_context that ran out of work is stopped, and poll() would then return without running
    // anything, so each call restarts it first.
    impl_->io.restart();
    impl_->io.poll();
}

bool TcpConnection::connecting() const {
    return impl_->connecting;
}
bool TcpConnection::connected() const {
    return impl_->connected && impl_->socket;
}

TcpConnection::IoResult TcpConnection::Send(std::span<const uint8_t> bytes) {
    if (!connected()) return {IoResult::Failed, 0, "not connected"};
    // Nothing was sent, and Done promises more than 0 bytes.
    if (bytes.empty()) return {IoResult::WouldBlock, 0, {}};
    std::error_code ec;
    // asio sends with MSG_NOSIGNAL (or SO_NOSIGPIPE where that is the form),
    // so a closed peer gives an error here, never a signal.
    std::size_t n = impl_->socket->write_some(asio::buffer(bytes.data(), bytes.size()), ec);
    if (ec) {
        if (IsWouldBlock(ec)) return {IoResult::WouldBlock, 0, {}};
        return {IoResult::Failed, 0, ec.message()};
    }
    if (n == 0) return {IoResult::Failed, 0, "the socket took no bytes"};
    return {IoResult::Done, n, {}};
}

TcpConnection::IoResult TcpConnection::Receive(std::span<uint8_t> into) {
    if (!connected()) return {IoResult::Failed, 0, "not connected"};
    // A read into an empty buffer gives 0 bytes, which would be taken below for a closed
    // connection.
    if (into.empty()) return {IoResult::WouldBlock, 0, {}};
    std::error_code ec;
    std::size_t n = impl_->socket->read_some(asio::buffer(into.data(), into.size()), ec);
    if (ec) {
        if (IsWouldBlock(ec)) return {IoResult::WouldBlock, 0, {}};
        // asio reports the peer's orderly end as an error code, separated here from real failures.
        if (ec == asio::error::eof) return {IoResult::Closed, 0, "the peer closed the connection"};
        return {IoResult::Failed, 0, ec.message()};
    }
    if (n == 0) return {IoResult::Closed, 0, "the peer closed the connection"};
    return {IoResult::Done, n, {}};
}

void TcpConnection::Close() {
    impl_->Drop();
}

}  // namespace qv::net
