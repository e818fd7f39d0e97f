/*
 * Runs a message session over one TCP socket and two buffers. ConnectHost starts from empty
 * buffers, the SendMsg overloads append a framed message and try to send it, and Update sends what
 * is left, receives, and passes whole frames to the handlers by id. Errors go through OnNetError,
 * which sets the state and closes the socket. The connect serial lets a late connect callback or a
 * running dispatch loop notice that a newer connect has begun.
 */
#include "services/net/net_session.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace qv {

NetSession::NetSession() : mHost(paths::DevMode() ? kDevHost : kReleaseHost) {}

// The limit keeps the index inside mMsgL. CutFrame refuses the same ids, so Dispatch can index the
// table without a check of its own.
bool NetSession::SetHandler(uint16_t msgid, onmsg_t handler) {
    if (msgid >= MSG_ID_MAX) return false;
    mMsgL[msgid] = std::move(handler);
    return true;
}

// The state is stored before the signal goes out, so a listener that asks stat() sees the new
// value. Setting the same state again emits nothing.
void NetSession::SetStat(NetStat s) {
    if (mStat == s) return;
    mStat = s;
    stateChanged.Emit(s);
}

void NetSession::ConnectHost() {
    mSocket.Close();
    mSendBuff.clearData();
    mRecvBuff.clearData();
    mPeerClosed = false;
    ++mConnectSerial;
    SetStat(NetStat::connecting);
    // mPort is a plain int, and the cast below would silently turn 65537 into port 1.
    if (mPort < 0 || mPort > 65535) {
        log::Error(std::string(kLogConnectFailed) + ": bad port " + std::to_string(mPort));
        OnNetError(NetStat::err_connect_failed);
        return;
    }
    const uint64_t serial = mConnectSerial;
    mSocket.Connect(
        mHost, uint16_t(mPort), [this, serial](const net::TcpConnection::ConnectResult& r) {
            // A result that belongs to an earlier connect must not change the state of the newer
            // one.
            if (serial != mConnectSerial) return;
            switch (r.error) {
                case net::TcpConnection::ConnectError::None:
                    SetStat(NetStat::allright);
                    break;
                case net::TcpConnection::ConnectError::HostNotFound:
                    log::Error(std::string(kLogHostFailed) + ": " + mHost + ": " + r.message);
                    OnNetError(NetStat::err_get_host_failed);
                    break;
                case net::TcpConnection::ConnectError::ConnectFailed:
                    log::Error(std::string(kLogConnectFailed) + ": " + r.message);
                    OnNetError(NetStat::err_connect_failed);
                    break;
            }
        });
}

void NetSession::TryConnect(double realNow) {
    // State and socket must agree: after Close() the state may still read allright, yet the socket
    // is gone and a reconnect is due.
    if (mStat == NetStat::connecting && mSocket.connecting()) return;
    if (mStat == NetStat::allright && mSocket.connected()) return;
    // After an attempt at 10.0 the next can start at 13.0. The stored time begins at 0, so a first
    // call before 3.0 does nothing either.
    if (realNow - mTryReconnectTime < kReconnectSeconds) return;
    mTryReconnectTime = realNow;
    ConnectHost();
}

void NetSession::Close() {
    mSocket.Close();
}

void NetSession::ForceClose(NetStat reason) {
    OnNetError(reason);
}

void NetSession::OnNetError(NetStat err) {
    SetStat(err);
    mSocket.Close();
}

void NetSession::SendMsg(uint16_t msgid) {
    SendMsg(std::span<const uint8_t>{}, msgid);
}

void NetSession::SendMsg(std::span<const uint8_t> bytes, uint16_t msgid) {
    if (mStat != NetStat::allright) return;
    // Header and body must both fit, or nothing is written. An empty buffer of 20480 bytes takes a
    // body of 20476 and refuses one of 20477.
    if (int64_t(mSendBuff.remaining()) < int64_t(bytes.size()) + MSG_HEAD_SIZE ||
        bytes.size() > size_t(MSG_BODY_MAX)) {
        log::Error(kLogSendFull);
        return;
    }
    mSendBuff.write_up(msgid);
    mSendBuff.write_up(uint16_t(bytes.size()));
    if (!bytes.empty()) mSendBuff.write(bytes);
    Send();
}

void NetSession::SendMsg(const Message& message) {
    SendMsg(message, message.msgid());
}

void NetSession::SendMsg(const Message& message, uint16_t msgid) {
    if (mStat != NetStat::allright) return;
    if (mSendBuff.remaining() < MSG_HEAD_SIZE) {
        log::Error(kLogSendFull);
        return;
    }
    const int32_t start = mSendBuff.position();
    try {
        // The body length is known only after writing, so room for the header is skipped and
        // filled in later. With start 10, a 6-byte body runs from 14 to 20, giving 20 - 10 - 4 =
        // 6; the header then goes to 10 and the position returns to 20.
        mSendBuff.seek(start + MSG_HEAD_SIZE);
        message.write(mSendBuff);
        const int32_t len = mSendBuff.position() - start - MSG_HEAD_SIZE;
        if (len > MSG_BODY_MAX) {
            log::Error(kLogBodyTooLong);
            mSendBuff.seek(start);
            return;
        }
        const int32_t end = mSendBuff.position();
        mSendBuff.seek(start);
        mSendBuff.write_up(msgid);
        mSendBuff.write_up(uint16_t(len));
        mSendBuff.seek(end);
    } catch (const std::exception& ex) {
        // Moving back to the start drops the half-written message, while the messages queued
        // before it stay.
        mSendBuff.seek(start);
        log::Error(std::string("write send buff error: ") + ex.what());
        return;
    }
    Send();
}

void NetSession::Update() {
    mSocket.Poll();
    if (mStat == NetStat::allright) {
        if (mSendBuff.position() > 0) Send();
        // Asked again because Send may just have ended the session with err_send.
        if (mStat == NetStat::allright) Receive();
    }
    // Outside the state test, so whole messages received before the connection ended are still
    // delivered.
    if (mRecvBuff.position() > 0) Dispatch();
}

void NetSession::Send() {
    if (!mSocket.connected()) return;
    auto r = mSocket.Send(mSendBuff.written());
    switch (r.kind) {
        case net::TcpConnection::IoResult::Done:
            // Only the bytes the socket took are removed; any rest stays at the front and goes out
            // with a later Send.
            mSendBuff.Pop(int32_t(r.bytes));
            break;
        case net::TcpConnection::IoResult::WouldBlock:
            break;
        case net::TcpConnection::IoResult::Closed:
        case net::TcpConnection::IoResult::Failed:
            log::Error("send failed: " + r.message);
            OnNetError(NetStat::err_send);
            break;
    }
}

void NetSession::Receive() {
    if (!mSocket.connected() || mRecvBuff.remaining() <= 0) return;
    // Limited to the free space of the receive buffer, so everything read can be appended. What
    // does not fit waits in the socket until Dispatch has made room.
    std::span<uint8_t> chunk(mScratch.data(), size_t(mRecvBuff.remaining()));
    auto r = mSocket.Receive(chunk);
    switch (r.kind) {
        case net::TcpConnection::IoResult::Done:
            mRecvBuff.WriteBytes(chunk, 0, int32_t(r.bytes));
            break;
        case net::TcpConnection::IoResult::WouldBlock:
            break;
        case net::TcpConnection::IoResult::Closed:
            // Set before OnNetError so that a listener of the state change can already tell a
            // close by the peer from a failure.
            mPeerClosed = true;
            log::Warn("receive: " + r.message);
            OnNetError(NetStat::err_recv);
            break;
        case net::TcpConnection::IoResult::Failed:
            log::Error("receive failed: " + r.message);
            OnNetError(NetStat::err_recv);
            break;
    }
}

void NetSession::Dispatch() {
    // A malformed front frame has ended the session already.
    if (mStat == NetStat::err_msgid || mStat == NetStat::err_msgsize) return;
    const uint64_t serial = mConnectSerial;
    uint16_t id = 0;
    std::vector<uint8_t> body;
    for (;;) {
        switch (CutFrame(mRecvBuff, id, body)) {
            case FrameCut::Wait:
                return;
            case FrameCut::BadId:
                log::Error(kLogUfoId);
                OnNetError(NetStat::err_msgid);
                return;
            case FrameCut::BadSize:
                log::Error(kLogUfoSize);
                OnNetError(NetStat::err_msgsize);
                return;
            case FrameCut::Message:
                break;
        }
        // The frame has already left the buffer, so a message without a handler is dropped
        // silently.
        if (const onmsg_t& h = mMsgL[id]) {
            const onmsg_t handler = h;  // a handler may replace itself
            ByteStream in(std::move(body));
            // A failing handler costs only its own message; the loop goes on with the next frame.
            try {
                handler(*this, in, id);
            } catch (const std::exception& ex) {
                log::Error("message " + std::to_string(id) + " handler failed: " + ex.what());
            }
            body.clear();
        }
        // A handler that reconnected emptied the buffer for a new session.
        if (serial != mConnectSerial) return;
    }
}

}  // namespace qv
