// quivra-net against a real peer on 127.0.0.1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include "services/loopback_peer.h"
#include "support/built_program.h"

namespace qv {
namespace {

using test_support::LoopbackPeer;

// The status stays -1 when the tool could not be started or the shell did not exit normally.
struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the tool with `input` on standard input (`timeout` bounds it); with
// `errorsToo` what it says on standard error is in `out` as well.
ToolRun Tool(const std::string& target, const std::string& input, bool errorsToo = false) {
    // The shell's printf turns the two characters \n into a line break, which is why callers write
    // "\\n". The input stands in single quotes and is also the format, so it must hold no quote
    // and no percent sign. A pipeline's status is that of its last command, so the result is the
    // tool's own, or 124 when `timeout` had to stop it.
    const std::string cmd = "printf '" + input + "' | timeout 20 " +
                            test_support::BuiltProgram("quivra-net") + " " + target +
                            (errorsToo ? " 2>&1" : " 2>/dev/null");
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the shell to end and returns a wait status, from which the exit code must
    // be unpacked.
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string Target(uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

TEST(NetTool, SendsLinesPrintsRepliesAndEndsWhenThePeerCloses) {
    LoopbackPeer peer;
    // Two frames in one write: id 7 with body be ef, and id 2 with an empty body, which the tool
    // prints as "recv 2" with nothing after it.
    peer.Send({0x07, 0x00, 0x02, 0x00, 0xbe, 0xef, 0x02, 0x00, 0x00, 0x00});
    // Tool blocks until the program exits, and here the program exits when the peer closes. It
    // therefore runs on another thread while this one plays the peer.
    auto run = std::async(std::launch::async,
                          [&] { return Tool(Target(peer.port()), "7 aabbcc\\n2\\n"); });
    const std::vector<uint8_t> want = {7, 0, 3, 0, 0xaa, 0xbb, 0xcc, 2, 0, 0, 0};
    // The peer must not close before both lines have arrived, or the tool could end with one
    // unsent. The wait is bounded at about 10 s.
    for (int i = 0; i < 10000 && peer.received().size() < want.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(peer.received(), want);
    peer.Close();
    ToolRun r = run.get();
    EXPECT_EQ(r.status, 0) << r.out;
    // A close between frames is the normal end of a run, so the tool exits with 0 although the
    // last state is err_recv.
    EXPECT_EQ(r.out, "state connecting\nstate allright\nrecv 7 beef\nrecv 2\nstate err_recv\n");
}

TEST(NetTool, SessionErrorsExitWithTheirState) {
    {
        ToolRun r = Tool(Target(test_support::ClosedLoopbackPort()), "1\\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "state connecting\nstate err_connect_failed\n");
    }
    {
        LoopbackPeer peer;
        // Id 1 is valid and the size reads 0xffff = 65535, so it is the size that ends the
        // session.
        peer.Send({0x01, 0x00, 0xff, 0xff});  // a body no buffer can hold
        ToolRun r = Tool(Target(peer.port()), "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "state connecting\nstate allright\nstate err_msgsize\n");
    }
}

TEST(NetTool, AConnectNeverAnsweredGivesUpAfterTheWaitNamingItsState) {
    test_support::UnansweredLoopbackPort nobody;
    // Standard error is captured too, because the message about giving up is expected there.
    // Without a limit of its own the tool would stay in `connecting`, as this port neither accepts
    // nor refuses.
    ToolRun r = Tool("--connect-wait 0.2 " + Target(nobody.port()), "1\\n", true);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out,
              "state connecting\nquivra-net: no answer to the connect after 0.2 s (state "
              "connecting)\n");
}

TEST(NetTool, QuietPeerEndsTheRunAfterTwoSeconds) {
    LoopbackPeer peer;
    // The peer never closes here, so the tool has to end by itself once nothing more arrives. The
    // line "5 00" becomes id 5, size 1 and one zero byte.
    ToolRun r = Tool(Target(peer.port()), "5 00\\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "state connecting\nstate allright\n");
    EXPECT_EQ(peer.received(), (std::vector<uint8_t>{5, 0, 1, 0, 0}));
}

TEST(NetTool, AHalfReceivedFrameIsWaitedForAndOneCutOffIsReported) {
    const std::vector<uint8_t> head = {0x07, 0x00, 0x02, 0x00, 0xbe};  // one body byte of two
    {
        SCOPED_TRACE("the peer closes in the middle of the frame");
        LoopbackPeer peer;
        peer.Send(head);
        auto run = std::async(std::launch::async, [&] { return Tool(Target(peer.port()), ""); });
        // Waits until the peer has nothing left to send, so that the close comes after the partial
        // frame and not before it.
        for (int i = 0; i < 10000 && !peer.idle(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // 300 ms is well inside the two seconds of quiet that end a run, so it is the close that
        // ends this one.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        peer.Close();
        ToolRun r = run.get();
        // The printed states match those of a normal close. Only the exit status of 1 tells that a
        // frame was cut off.
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out, "state connecting\nstate allright\nstate err_recv\n");
    }
    {
        SCOPED_TRACE("the rest comes after a pause longer than the quiet end");
        LoopbackPeer peer;
        peer.Send(head);
        auto run = std::async(std::launch::async, [&] { return Tool(Target(peer.port()), ""); });
        // Three seconds of silence would end a run between frames, but half a frame is held, so
        // the tool has to keep waiting for the missing byte.
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        peer.Send({0xef});
        for (int i = 0; i < 10000 && !peer.idle(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        peer.Close();
        ToolRun r = run.get();
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, "state connecting\nstate allright\nrecv 7 beef\nstate err_recv\n");
    }
}

TEST(NetTool, BadArgumentsAndLines) {
    EXPECT_EQ(Tool("127.0.0.1", "").status, 2);
    // 99999 is above 65535, the highest port there is.
    EXPECT_EQ(Tool("127.0.0.1:99999", "").status, 2);
    // nan needs care because every ordered comparison with it is false, so a plain "less than or
    // equal to zero" check lets it through. The single quotes below let the empty text arrive as
    // an argument of its own.
    for (const char* wait : {"0", "-1", "x", "1e9", "nan", ""}) {
        SCOPED_TRACE(wait);
        EXPECT_EQ(Tool(std::string("--connect-wait '") + wait + "' 127.0.0.1:1", "").status, 2);
    }
    EXPECT_EQ(Tool("--connect-wait 127.0.0.1:1", "").status, 2) << "the seconds are missing";
    LoopbackPeer peer;
    // The bad lines are an id past 4999, a word in place of an id, an odd number of hex digits and
    // digits that are not hex. The good line comes last, so it goes out only if the tool carries
    // on after each error. The exit status still has to be 2.
    ToolRun r = Tool(Target(peer.port()), "5000\\nxyz\\n3 abc\\n4 zz\\n6 01\\n");
    EXPECT_EQ(r.status, 2) << r.out;
    // The good line still went out.
    EXPECT_EQ(peer.received(), (std::vector<uint8_t>{6, 0, 1, 0, 1}));
}

}  // namespace
}  // namespace qv
