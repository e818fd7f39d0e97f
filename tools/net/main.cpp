// quivra-net [--connect-wait SECONDS] HOST:PORT: talks to a game server
// through the game's own session. Reads lines "ID HEXBODY" (or just "ID") on
// standard input and sends each as a message; prints every received message
// as "recv ID HEXBODY" and every state change as "state NAME".
// Standard input is read as the lines go out (at most kQueued lines wait), so
// memory stays bounded however much is piped in. A frame half received when
// the run would end is waited for; a frame the peer cut off by closing, or
// one still not whole kFrameWait after the last bytes, is reported.
// Exit status: 0 once the input has ended, everything is sent and the peer
// has closed or 2 s have passed without traffic; 1 on a session error (its
// state was printed), a frame cut off, or a connect not answered within
// the connect wait (10 s, or SECONDS: the state "connecting" is named); 2 on a
// bad command line or a bad input line.
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "services/net/net_session.h"

namespace {

constexpr size_t kQueued = 256;
constexpr double kConnectWaitSeconds = 10;
constexpr double kConnectWaitMax = 3600;
constexpr auto kFrameWait = std::chrono::seconds(10);

struct Line {
    uint16_t id = 0;
    std::vector<uint8_t> body;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "ID" or "ID HEXBODY"; nullopt with a reason on anything else.
std::optional<Line> ParseLine(const std::string& text, std::string& why) {
    size_t sp = text.find(' ');
    std::string id = text.substr(0, sp);
    std::string hex = sp == std::string::npos ? "" : text.substr(sp + 1);
    unsigned v = 0;
    auto r = std::from_chars(id.data(), id.data() + id.size(), v);
    if (id.empty() || r.ec != std::errc() || r.ptr != id.data() + id.size() ||
        v >= unsigned(qv::MSG_ID_MAX)) {
        why = "want a message id from 0 to " + std::to_string(qv::MSG_ID_MAX - 1);
        return std::nullopt;
    }
    if (hex.size() % 2 != 0) {
        why = "the body needs an even number of hex digits";
        return std::nullopt;
    }
    Line l;
    l.id = uint16_t(v);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            why = "the body is not hex";
            return std::nullopt;
        }
        l.body.push_back(uint8_t(hi * 16 + lo));
    }
    if (l.body.size() > size_t(qv::MSG_BODY_FIT)) {
        why = "the body is longer than " + std::to_string(qv::MSG_BODY_FIT) + " bytes";
        return std::nullopt;
    }
    return l;
}

std::string Hex(const qv::ByteStream& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (uint8_t b : s.buffer()) {
        out += d[b >> 4];
        out += d[b & 15];
    }
    return out;
}

// A number of seconds above 0 and at most kConnectWaitMax.
std::optional<double> ParseSeconds(const std::string& text) {
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !(v > 0) ||
        v > kConnectWaitMax)
        return std::nullopt;
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qv;
    double connectWait = kConnectWaitSeconds;
    if (argc == 4 && std::string(argv[1]) == "--connect-wait") {
        std::optional<double> v = ParseSeconds(argv[2]);
        if (!v) {
            std::fprintf(stderr,
                         "quivra-net: --connect-wait wants seconds above 0, at most %g; got %s\n",
                         kConnectWaitMax, argv[2]);
            return 2;
        }
        connectWait = *v;
        argv += 2;
        argc -= 2;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: quivra-net [--connect-wait SECONDS] HOST:PORT\n");
        return 2;
    }
    const std::string target = argv[1];
    const size_t colon = target.rfind(':');
    int port = -1;
    if (colon != std::string::npos) {
        const char* p = target.c_str() + colon + 1;
        const char* e = target.c_str() + target.size();
        auto r = std::from_chars(p, e, port);
        if (r.ec != std::errc() || r.ptr != e) port = -1;
    }
    if (colon == std::string::npos || colon == 0 || port < 1 || port > 65535) {
        std::fprintf(stderr, "quivra-net: want HOST:PORT, got %s\n", target.c_str());
        return 2;
    }
    log::SetSink([](log::Level, std::string_view m) {
        std::fprintf(stderr, "%.*s\n", int(m.size()), m.data());
    });

    // Standard input is read on its own thread; lines are handed over here,
    // at most kQueued at a time (the reader waits for room).
    std::mutex mu;
    std::condition_variable room;
    std::deque<std::string> lines;
    std::atomic<bool> inputEnded{false};
    std::thread reader([&] {
        for (std::string l; std::getline(std::cin, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            std::unique_lock lk(mu);
            room.wait(lk, [&] { return lines.size() < kQueued; });
            lines.push_back(std::move(l));
        }
        inputEnded = true;
    });
    reader.detach();

    NetSession s;
    s.mHost = target.substr(0, colon);
    if (s.mHost.size() > 2 && s.mHost.front() == '[' && s.mHost.back() == ']')
        s.mHost = s.mHost.substr(1, s.mHost.size() - 2);
    s.mPort = port;
    Connection states = s.stateChanged.Scoped([](NetStat st) {
        std::printf("state %s\n", std::string(NetStatName(st)).c_str());
        std::fflush(stdout);
    });
    using clock = std::chrono::steady_clock;
    auto lastTraffic = clock::now();
    for (uint16_t id = 0; id < MSG_ID_MAX; ++id)
        s.SetHandler(id, [&](NetSession&, ByteStream& body, uint16_t msgid) {
            lastTraffic = clock::now();
            std::string hex = Hex(body);
            std::printf("recv %u%s%s\n", unsigned(msgid), hex.empty() ? "" : " ", hex.c_str());
            std::fflush(stdout);
        });

    int lineNo = 0;
    bool badInput = false;
    const auto connectStart = clock::now();
    auto partial = [&] { return s.recvBuff().position(); };
    auto cutOff = [&](const char* how) {
        std::fprintf(stderr, "quivra-net: a frame was cut off (%d bytes of it %s)\n",
                     int(partial()), how);
        return 1;
    };
    int32_t lastPartial = 0;
    s.ConnectHost();
    for (;;) {
        s.Update();
        const NetStat st = s.stat();
        if (partial() != lastPartial) {  // bytes of a frame still coming in
            lastPartial = partial();
            lastTraffic = clock::now();
        }
        if (st == NetStat::connecting &&
            std::chrono::duration<double>(clock::now() - connectStart).count() >= connectWait) {
            std::fprintf(stderr, "quivra-net: no answer to the connect after %g s (state %s)\n",
                         connectWait, std::string(NetStatName(st)).c_str());
            return 1;
        }
        if (st == NetStat::allright) {
            std::deque<std::string> take;
            {
                std::lock_guard lk(mu);
                take.swap(lines);
            }
            room.notify_one();
            for (auto& text : take) {
                ++lineNo;
                if (text.empty()) continue;
                std::string why;
                auto l = ParseLine(text, why);
                if (!l) {
                    std::fprintf(stderr, "quivra-net: line %d skipped: %s\n", lineNo, why.c_str());
                    badInput = true;
                    continue;
                }
                // Wait for room in the send buffer rather than drop the line.
                while (s.stat() == NetStat::allright &&
                       s.sendBuff().remaining() < int32_t(l->body.size()) + MSG_HEAD_SIZE) {
                    s.Update();
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                s.SendMsg(l->body, l->id);
                lastTraffic = clock::now();
            }
        } else if (st != NetStat::connecting && st != NetStat::none) {
            bool inputDone;
            {
                std::lock_guard lk(mu);
                inputDone = inputEnded && lines.empty();
            }
            // The peer closing after everything was sent is the normal end,
            // unless it closed in the middle of a frame.
            if (st == NetStat::err_recv && s.peerClosed() && partial() > 0)
                return cutOff("came before the peer closed");
            if (st == NetStat::err_recv && s.peerClosed() && inputDone &&
                s.sendBuff().position() == 0)
                return badInput ? 2 : 0;
            return 1;
        }
        if (st == NetStat::allright && s.sendBuff().position() == 0) {
            bool inputDone;
            {
                std::lock_guard lk(mu);
                inputDone = inputEnded && lines.empty();
            }
            // A frame half received is waited for, a while.
            const auto quiet = clock::now() - lastTraffic;
            if (inputDone && partial() == 0 && quiet >= std::chrono::seconds(2))
                return badInput ? 2 : 0;
            if (inputDone && partial() > 0 && quiet >= kFrameWait)
                return cutOff("came and the rest did not");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
