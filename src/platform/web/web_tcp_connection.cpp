// The browser has no TCP sockets: a page can reach servers only over HTTP
// and WebSockets. Every connect fails, reported from Poll() as on the
// desktop, so the network session shows its ordinary error state.
#include "platform/net/tcp_connection.h"

namespace qv::net {

struct TcpConnection::Impl {
    ConnectDone pending;
};

TcpConnection::TcpConnection() : impl_(std::make_unique<Impl>()) {}
TcpConnection::~TcpConnection() = default;

void TcpConnection::Connect(const std::string& host, uint16_t port, ConnectDone done) {
    impl_->pending = std::move(done);
}

void TcpConnection::Poll() {
    if (!impl_->pending) return;
    ConnectDone done = std::move(impl_->pending);
    impl_->pending = nullptr;
    done({ConnectError::ConnectFailed, "this browser build has no TCP sockets"});
}

bool TcpConnection::connecting() const {
    return bool(impl_->pending);
}
bool TcpConnection::connected() const {
    return false;
}

TcpConnection::IoResult TcpConnection::Send(std::span<const uint8_t>) {
    return {IoResult::Failed, 0, "not connected"};
}
TcpConnection::IoResult TcpConnection::Receive(std::span<uint8_t>) {
    return {IoResult::Failed, 0, "not connected"};
}

void TcpConnection::Close() {
    impl_->pending = nullptr;
}

}  // namespace qv::net
