// The game server session against a real peer on 127.0.0.1.
#include "services/net/net_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "services/loopback_peer.h"
#include "support/error_log.h"

namespace qv {
namespace {

using test_support::LoopbackPeer;
using Bytes = std::vector<uint8_t>;

// Runs frames until `done` holds; at most 3000 frames of 1 ms.
template <class Pred>
bool Pump(NetSession& s, Pred done) {
    // Update runs before the condition is tested, so even one that already holds costs a frame.
    // The sleep gives the peer time to act between frames, and 3000 of them bound the wait at
    // three seconds or a little more.
    for (int i = 0; i < 3000; ++i) {
        s.Update();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A wait that runs out returns false, so the caller's ASSERT_TRUE fails instead of the test
    // hanging.
    return false;
}

// Builds a message as it travels: id, then body size, both 16 bits with the low byte first, then
// the body. Frame(7, {0xaa, 0xbb, 0xcc}) gives 07 00 03 00 aa bb cc. The size counts the body
// without the 4 header bytes, and a body over 65535 bytes would have its size cut to the low 16
// bits.
Bytes Frame(uint16_t id, const Bytes& body) {
    Bytes f = {uint8_t(id), uint8_t(id >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

// A dispatched message as the handler saw it, with the body copied out so that tests can compare
// it after the handler has returned.
struct Got {
    uint16_t id;
    Bytes body;
};

// Starts each test with an established session whose handlers append to `got` in the order of
// dispatch. A test that needs other behaviour for an id replaces that handler with SetHandler.
struct Connected : ::testing::Test {
    LoopbackPeer peer;
    NetSession s;
    std::vector<Got> got;
    void SetUp() override {
        s.mHost = "127.0.0.1";
        s.mPort = peer.port();
        // 4999 is the highest id a session takes, since 5000 is refused both here and in a header.
        // Id 42 is left out so that a test can send a message nobody handles.
        for (uint16_t id : {1, 2, 7, 4999})
            s.SetHandler(id, [this](NetSession&, ByteStream& body, uint16_t id) {
                // The capacity of the stream is the size of this one body, so the read takes
                // exactly that many bytes and an empty message gives an empty vector.
                Bytes b(size_t(body.capacity()));
                body.read(std::span<uint8_t>(b));
                got.push_back({id, b});
            });
        s.ConnectHost();
        // Both ends are awaited because a TCP connect can complete on the client before the peer's
        // accept has returned.
        ASSERT_TRUE(Pump(s, [&] { return s.stat() == NetStat::allright && peer.accepted(); }));
    }
};

TEST_F(Connected, SentMessagesArriveAsExactBytes) {
    const Bytes body = {0xaa, 0xbb, 0xcc};
    s.SendMsg(body, 7);
    s.SendMsg(uint16_t{2});
    // The third way to send: the message object writes its own body and names its own id. write_up
    // puts the low byte first, so 0x1234 goes out as 34 12.
    struct Two : NetSession::Message {
        void write(ByteStream& st) const override { st.write_up(0x1234); }
        uint16_t msgid() const override { return 4999; }
    } two;
    s.SendMsg(two);
    // The three messages must arrive back to back in the order sent: 7 + 4 + 6 = 17 bytes, the
    // last being 87 13 02 00 34 12, as 4999 is 0x1387.
    Bytes want = Frame(7, body);
    for (uint8_t b : Frame(2, {})) want.push_back(b);
    for (uint8_t b : Frame(4999, {0x34, 0x12})) want.push_back(b);
    // Waiting with >= lets surplus bytes end the wait too, so the exact comparison below reports
    // them.
    ASSERT_TRUE(Pump(s, [&] { return peer.received().size() >= want.size(); }));
    EXPECT_EQ(peer.received(), want);
    EXPECT_EQ(s.sendBuff().position(), 0);
}

TEST_F(Connected, SplitAndJoinedReadsDispatchWholeMessagesOnly) {
    // The frame is 9 bytes long, so the first 6 are the whole header and two of the five body
    // bytes.
    const Bytes a = Frame(1, {1, 2, 3, 4, 5});
    // Header and part of the body: nothing yet.
    peer.Send(Bytes(a.begin(), a.begin() + 6));
    // Position 6 proves that the part has arrived, so an empty `got` means it was held back and
    // not merely late.
    ASSERT_TRUE(Pump(s, [&] { return s.recvBuff().position() == 6; }));
    EXPECT_TRUE(got.empty());
    // The rest, an unknown id and two more messages in one write.
    Bytes rest(a.begin() + 6, a.end());
    for (uint8_t b : Frame(42, {9, 9})) rest.push_back(b);
    for (uint8_t b : Frame(2, {})) rest.push_back(b);
    for (uint8_t b : Frame(7, {0xfe})) rest.push_back(b);
    peer.Send(rest);
    // Four messages are complete by now, but 42 has no handler, so three are recorded.
    ASSERT_TRUE(Pump(s, [&] { return got.size() == 3; }));
    EXPECT_EQ(got[0].id, 1);
    EXPECT_EQ(got[0].body, (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(got[1].id, 2);
    EXPECT_TRUE(got[1].body.empty());
    EXPECT_EQ(got[2].id, 7);
    EXPECT_EQ(got[2].body, Bytes{0xfe});
    EXPECT_EQ(s.recvBuff().position(), 0);  // the unknown id was consumed too
    EXPECT_EQ(s.stat(), NetStat::allright);
}

TEST_F(Connected, HandlerSeesOnlyItsBodyAndItsFailureIsContained) {
    test_support::ErrorLog errors;
    // This takes the place of the recording handler for id 1, so `got` can receive nothing but the
    // second message.
    s.SetHandler(1, [](NetSession&, ByteStream& body, uint16_t) {
        EXPECT_EQ(body.capacity(), 2);
        body.readbyte();
        body.readbyte();
        body.readbyte();  // past its body: throws, never reads the next message
    });
    // The bytes are 01 00 02 00 05 06, then 02 00 01 00 07. A third read that ran on would return
    // the 02 that starts the next header.
    Bytes both = Frame(1, {5, 6});
    for (uint8_t b : Frame(2, {7})) both.push_back(b);
    peer.Send(both);
    // The second message still being delivered shows that the throw ended neither the dispatch
    // loop nor the session.
    ASSERT_TRUE(Pump(s, [&] { return got.size() == 1; }));
    EXPECT_EQ(got[0].id, 2);
    EXPECT_EQ(got[0].body, Bytes{7});
    EXPECT_TRUE(errors.Has("message 1 handler failed"));
}

// A header to refuse, the state the session must end in, and a text the error log must hold.
struct BadHeader {
    Bytes head;
    NetStat want;
    const char* log;
};
class BadHeaders : public Connected, public ::testing::WithParamInterface<BadHeader> {};

TEST_P(BadHeaders, EndTheSessionAsSoonAsTheHeaderIsHeld) {
    test_support::ErrorLog errors;
    peer.Send(GetParam().head);  // only the 4 header bytes: no body follows
    // With no body on the way, a session that waited for the whole message before checking the
    // header would stay allright and this wait would run out.
    ASSERT_TRUE(Pump(s, [&] { return s.stat() != NetStat::allright; }));
    EXPECT_EQ(s.stat(), GetParam().want);
    EXPECT_TRUE(errors.Has(GetParam().log));
    EXPECT_TRUE(got.empty());
}
// Each head is id then size, low byte first: 88 13 is 0x1388 = 5000, and fd 4f is 0x4ffd = 20477.
// The first two fail on the id, the last two on the size although their id 1 is valid.
INSTANTIATE_TEST_SUITE_P(
    Frames, BadHeaders,
    ::testing::Values(BadHeader{{0x88, 0x13, 0, 0}, NetStat::err_msgid, "ufo msgid"},  // id 5000
                      BadHeader{{0xff, 0xff, 1, 0}, NetStat::err_msgid, "ufo msgid"},  // id 65535
                      BadHeader{{1, 0, 0x1d, 0x50}, NetStat::err_msgsize, "ufo msg size"},  // 20509
                      // 20477: one byte more than the buffer holds after the header
                      BadHeader{{1, 0, 0xfd, 0x4f}, NetStat::err_msgsize, "ufo msg size"}),
    [](const auto& i) { return std::to_string(i.index); });

TEST_F(Connected, LargestBodyTheBufferHoldsIsDelivered) {
    // The other side of the limit from the 20477 case above: a body that fills the buffer exactly
    // after its header must pass.
    Bytes body(size_t(MSG_BODY_FIT), 0x5a);
    peer.Send(Frame(7, body));
    ASSERT_TRUE(Pump(s, [&] { return got.size() == 1; }));
    EXPECT_EQ(got[0].body.size(), size_t(MSG_BODY_FIT));
    EXPECT_EQ(s.stat(), NetStat::allright);
}

TEST_F(Connected, ClosingPeerGivesTheReceiveError) {
    // The message and the close follow each other at once, so the session may meet both in the
    // same frame. It must dispatch what it holds before it ends.
    peer.Send(Frame(1, {3}));
    peer.Close();
    ASSERT_TRUE(Pump(s, [&] { return s.stat() != NetStat::allright; }));
    EXPECT_EQ(s.stat(), NetStat::err_recv);
    EXPECT_TRUE(s.peerClosed());
    ASSERT_EQ(got.size(), 1u);  // what came before the close was delivered
    // Nothing is queued once the session has ended.
    s.SendMsg(uint16_t{1});
    EXPECT_EQ(s.sendBuff().position(), 0);
}

// On POSIX systems, writing to a socket whose other end is gone raises SIGPIPE, which kills the
// process by default. Reaching the checks at the end shows that the error came back as a state
// instead.
TEST_F(Connected, SendingToAClosedPeerIsAnErrorNotASignal) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    peer.Close();
    for (int i = 0; i < 3000 && !peer.closed(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(peer.closed());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Bytes body(1000, 1);
    // Without Update no read notices the close; sending must fail by itself.
    for (int i = 0; i < 200 && s.stat() == NetStat::allright; ++i) {
        s.SendMsg(body, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(s.stat(), NetStat::err_send);
    EXPECT_TRUE(logged.Has("send failed"));
}

TEST_F(Connected, MessagesThatDoNotFitAreDroppedWhole) {
    test_support::ErrorLog errors;
    // The 30000 bytes exceed the send buffer, so the write fails inside the message's own code,
    // after sending has begun. Nothing of it may stay queued, or the peer would read a broken
    // frame.
    struct Huge : NetSession::Message {
        void write(ByteStream& st) const override {
            std::vector<uint8_t> big(30000, 1);
            st.write(std::span<const uint8_t>(big));
        }
    } huge;
    s.SendMsg(huge, 3);
    EXPECT_EQ(s.sendBuff().position(), 0);
    EXPECT_TRUE(errors.Has("write send buff error"));
    // A body as large as the whole buffer leaves no room for the 4 header bytes.
    Bytes tooBig(size_t(MSG_BUFF_SIZE), 0);
    s.SendMsg(tooBig, 3);
    EXPECT_TRUE(errors.Has(NetSession::kLogSendFull));
    EXPECT_EQ(s.sendBuff().position(), 0);
    s.SendMsg(Bytes{1}, 2);  // the session still works
    // Four header bytes and one body byte: exactly 5 shows that no part of the dropped messages
    // went out ahead of it.
    ASSERT_TRUE(Pump(s, [&] { return peer.received().size() == 5; }));
}

TEST(NetSession, NothingIsQueuedWhileNotConnected) {
    NetSession s;
    // The three forms of SendMsg, by id, by bytes and by message object, must each check the state
    // for themselves.
    s.SendMsg(uint16_t{1});
    s.SendMsg(Bytes{1, 2}, 1);
    s.SendMsg(NetSession::Message{});
    EXPECT_EQ(s.sendBuff().position(), 0);
    EXPECT_EQ(s.stat(), NetStat::none);
    EXPECT_FALSE(s.SetHandler(5000, nullptr));
}

TEST(NetSession, ClosedPortGivesTheConnectError) {
    test_support::ErrorLog errors;
    NetSession s;
    s.mHost = "127.0.0.1";
    s.mPort = test_support::ClosedLoopbackPort();
    s.ConnectHost();
    // ConnectHost only starts the attempt. The refusal shows up later, during the Update calls
    // that Pump makes.
    EXPECT_EQ(s.stat(), NetStat::connecting);
    ASSERT_TRUE(Pump(s, [&] { return s.stat() != NetStat::connecting; }));
    EXPECT_EQ(s.stat(), NetStat::err_connect_failed);
    EXPECT_TRUE(s.IfConnectFailed());
    EXPECT_TRUE(errors.Has(NetSession::kLogConnectFailed));
}

TEST(NetSession, ReconnectsAtMostEveryThreeSeconds) {
    test_support::ErrorLog errors;
    NetSession s;
    s.mHost = "127.0.0.1";
    s.mPort = test_support::ClosedLoopbackPort();
    std::vector<NetStat> states;
    Connection c = s.stateChanged.Scoped([&](NetStat st) { states.push_back(st); });
    // An attempt is counted by its change to `connecting`, so a TryConnect that does nothing
    // leaves the count as it was.
    auto attempts = [&] { return std::count(states.begin(), states.end(), NetStat::connecting); };
    s.TryConnect(10.0);
    EXPECT_EQ(attempts(), 1);
    s.TryConnect(11.0);  // a connect is under way
    EXPECT_EQ(attempts(), 1);
    ASSERT_TRUE(Pump(s, [&] { return s.IfConnectFailed(); }));
    s.TryConnect(12.0);  // 2 s after the attempt
    EXPECT_EQ(attempts(), 1);
    s.TryConnect(13.0);  // 3 s after
    EXPECT_EQ(attempts(), 2);
    ASSERT_TRUE(Pump(s, [&] { return s.IfConnectFailed(); }));
    // The three seconds run from the latest attempt, at 13.0: 15.9 is 2.9 s after it and too
    // early, while 16.0 below is just enough.
    s.TryConnect(15.9);
    EXPECT_EQ(attempts(), 2);
    // Once connected, no attempt is made however long it has been.
    LoopbackPeer peer;
    s.mPort = peer.port();
    s.TryConnect(16.0);
    ASSERT_TRUE(Pump(s, [&] { return s.stat() == NetStat::allright; }));
    s.TryConnect(100.0);
    EXPECT_EQ(attempts(), 3);
    EXPECT_EQ(s.stat(), NetStat::allright);
}

TEST(NetSession, AStaleConnectCannotOverwriteTheNewerOne) {
    test_support::ErrorLog errors;
    LoopbackPeer peer;
    NetSession s;
    s.mHost = "127.0.0.1";
    s.mPort = test_support::ClosedLoopbackPort();
    // No Update runs between the two calls, so the first attempt is still pending when the second
    // replaces it.
    s.ConnectHost();  // will be refused...
    s.mPort = peer.port();
    s.ConnectHost();  // ...but this one is the one that counts
    ASSERT_TRUE(Pump(s, [&] { return s.stat() != NetStat::connecting; }));
    EXPECT_EQ(s.stat(), NetStat::allright);
    // The refusal of the first attempt may come in after the second has connected. These 50 extra
    // frames give it the chance to do harm before the state is checked again.
    for (int i = 0; i < 50; ++i) {
        s.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(s.stat(), NetStat::allright);
    EXPECT_FALSE(errors.Has(NetSession::kLogConnectFailed));
}

}  // namespace
}  // namespace qv
