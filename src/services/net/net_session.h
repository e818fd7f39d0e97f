#pragma once
// NetSession: the TCP message session with a game server.
//
// It looks the server's host name up, connects without blocking, frames
// outgoing messages into a send buffer, reads incoming bytes into a receive
// buffer, cuts them into messages (msg_frame.h) and hands each to the handler
// registered for its id. Both buffers are ByteStreams of MSG_BUFF_SIZE bytes
// whose position is the number of bytes held.
//
// Update() does the work of one frame: it delivers the connection's
// completions, sends, receives and dispatches. Every error leaves the state at
// its error value with the socket closed; the buffers keep their content until
// the next connect empties them. A peer that closes the connection ends the
// session with err_recv (peerClosed() then tells it apart from a failure).
//
// Lifetime: the owner holds the session; handlers are kept per session.
// Threading: main thread only; the connection's completions are delivered
// inside Update(), so every state change happens on the main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/signal.h"
#include "platform/net/tcp_connection.h"
#include "services/net/msg_frame.h"
#include "services/net/net_stat.h"
#include "shell/bytestream/byte_stream.h"

namespace qv {

class NetSession {
  public:
    // A handler gets the session, a stream holding exactly its message's body
    // (position 0) and the message id.
    using onmsg_t = std::function<void(NetSession&, ByteStream& body, uint16_t msgid)>;

    // Base of a message object: writes and reads its body; the base writes
    // and reads nothing and has id 0.
    class Message {
      public:
        virtual ~Message() = default;
        virtual void write(ByteStream& s) const {}
        virtual void read(ByteStream& s) {}
        virtual uint16_t msgid() const { return 0; }
    };

    static constexpr int kDefaultPort = 30001;
    static constexpr double kReconnectSeconds = 3.0;
    // Hosts: the development one is used in development mode.
    static constexpr const char* kDevHost = "127.0.0.1";
    static constexpr const char* kReleaseHost = "127.0.0.1";

    // Log texts.
    static constexpr const char* kLogHostFailed = "get host failed";
    static constexpr const char* kLogConnectFailed = "connect failed";
    static constexpr const char* kLogUfoId = "ufo msgid";
    static constexpr const char* kLogUfoSize = "ufo msg size";
    static constexpr const char* kLogSendFull = "Send buff too minute";
    static constexpr const char* kLogBodyTooLong = "write send buff error(out of memory)";

    NetSession();

    std::string mHost;
    int mPort = kDefaultPort;

    // Registers (or with an empty function clears) the handler of `msgid`;
    // false for an id of MSG_ID_MAX or more.
    bool SetHandler(uint16_t msgid, onmsg_t handler);

    // Starts a connection (closing any socket and emptying both buffers).
    void ConnectHost();
    // Reconnects unless a connect is under way or the session is connected,
    // at most once every kReconnectSeconds of `realNow` (real seconds since
    // start-up). A session closed with Close() counts as neither.
    void TryConnect(double realNow);
    bool IfConnectFailed() const { return mStat == NetStat::err_connect_failed; }
    // Closes and drops the socket; the state is unchanged.
    void Close();
    // The error path with `reason`.
    void ForceClose(NetStat reason);

    // Queue a message (only while allright) and try to send at once.
    void SendMsg(uint16_t msgid);
    void SendMsg(std::span<const uint8_t> bytes, uint16_t msgid);
    void SendMsg(const Message& message);
    void SendMsg(const Message& message, uint16_t msgid);

    // One frame: completions, send, receive, dispatch.
    void Update();

    NetStat stat() const { return mStat; }
    bool peerClosed() const { return mPeerClosed; }
    const ByteStream& sendBuff() const { return mSendBuff; }
    const ByteStream& recvBuff() const { return mRecvBuff; }

    // Every state change, as it happens.
    Signal<NetStat> stateChanged;

  private:
    void SetStat(NetStat s);
    void OnNetError(NetStat err);
    void Send();
    void Receive();
    void Dispatch();

    std::array<onmsg_t, MSG_ID_MAX> mMsgL;
    net::TcpConnection mSocket;
    ByteStream mSendBuff{MSG_BUFF_SIZE};
    ByteStream mRecvBuff{MSG_BUFF_SIZE};
    std::vector<uint8_t> mScratch = std::vector<uint8_t>(size_t(MSG_BUFF_SIZE));
    NetStat mStat = NetStat::none;
    bool mPeerClosed = false;
    double mTryReconnectTime = 0;
    // Counts connects, so a dispatch loop stops when a handler reconnects.
    uint64_t mConnectSerial = 0;
};

}  // namespace qv
