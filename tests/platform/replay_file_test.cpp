// The replay file: what goes in comes out bit for bit, a file cut off inside
// a frame reads up to its last whole frame, and damage anywhere is refused
// with the frame it is in. The recorder and the player meet the input state
// the way the frame loop drives them.
#include "platform/replay/replay_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/input.h"
#include "platform/core/screen.h"
#include "platform/io/files.h"
#include "platform/replay/player.h"
#include "platform/replay/recorder.h"

namespace qv::replay {
namespace {

Frame MakeFrame(float dt, int64_t utc, std::vector<PointerEvent> ev = {}, uint32_t state = 7) {
    Frame f;
    f.dt = dt;
    f.utc = utc;
    f.width = 540;
    f.height = 960;
    f.events = std::move(ev);
    f.state = state;
    return f;
}

// A small run with every kind of value: measured frame times, a clock that
// ticks and jumps back, a resize, keys held and tapped, a drag with repeated
// coordinates, a cancelled release, focus lost and regained, a big finger id.
Replay Sample() {
    Replay r;
    r.header.fields = {{"version", "1.0"}, {"seed", "42"}, {"empty", ""}};
    r.header.files = {{"_qv_pd3_/quivra_ssd.bin", {1, 2, 3, 0, 255}}, {"prefs.json", {}}};
    r.frames.push_back(MakeFrame(0.02f, 1799000000));
    r.frames.push_back(MakeFrame(0.0213f, 1799000000,
                                 {{PointerEvent::Down, -1, Vec2(270.5f, 180.25f)},
                                  {PointerEvent::Move, -1, Vec2(270.5f, 200.f)}},
                                 0xdeadbeef));
    Frame f = MakeFrame(0.0213f, 1799000001,
                        {{PointerEvent::Move, -1, Vec2(271.f, 200.f)},
                         {PointerEvent::Down, 2147483647, Vec2(-3.f, 1e5f)},
                         {PointerEvent::Up, -1, Vec2(271.f, 200.f), true}});
    f.heldKeys = 1u << int(Key::W);
    f.pressedKeys = 1u << int(Key::W) | 1u << int(Key::Escape);
    f.focus = {false, true};
    r.frames.push_back(f);
    Frame g = MakeFrame(0.1f, 1798999990);  // the clock set back
    g.width = 1080;
    g.height = 1920;
    g.heldKeys = f.heldKeys;  // still held, pressed no more
    r.frames.push_back(g);
    r.end = End{4, {"run: menu level 0 sim=0.2 frames=4", "run: saves 00"}};
    return r;
}

void ExpectSame(const Frame& a, const Frame& b, size_t i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(std::bit_cast<uint32_t>(a.dt), std::bit_cast<uint32_t>(b.dt));
    EXPECT_EQ(a.utc, b.utc);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.heldKeys, b.heldKeys);
    EXPECT_EQ(a.pressedKeys, b.pressedKeys);
    EXPECT_EQ(a.focus, b.focus);
    EXPECT_EQ(a.state, b.state);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t k = 0; k < a.events.size(); ++k) {
        EXPECT_EQ(a.events[k].type, b.events[k].type);
        EXPECT_EQ(a.events[k].id, b.events[k].id);
        EXPECT_EQ(a.events[k].cancelled, b.events[k].cancelled);
        EXPECT_EQ(std::bit_cast<uint32_t>(a.events[k].pos.x),
                  std::bit_cast<uint32_t>(b.events[k].pos.x));
        EXPECT_EQ(std::bit_cast<uint32_t>(a.events[k].pos.y),
                  std::bit_cast<uint32_t>(b.events[k].pos.y));
    }
}

// Where each frame record starts in the file, and where the end record does.
std::vector<size_t> RecordStarts(const Replay& r) {
    Encoder enc;
    std::vector<size_t> at;
    size_t n = enc.Begin(r.header).size();
    for (const Frame& f : r.frames) {
        at.push_back(n);
        n += enc.Add(f).size();
    }
    at.push_back(n);
    return at;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const Replay in = Sample();
    const Replay out = Read(Write(in));
    EXPECT_EQ(out.header.fields, in.header.fields);
    EXPECT_EQ(out.header.files, in.header.files);
    ASSERT_EQ(out.frames.size(), in.frames.size());
    for (size_t i = 0; i < in.frames.size(); ++i) ExpectSame(in.frames[i], out.frames[i], i);
    ASSERT_TRUE(out.end);
    EXPECT_EQ(out.end->lines, in.end->lines);
    EXPECT_FALSE(out.cutShort);
    const std::string* seed = out.header.Field("seed");
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(*seed, "42");
    EXPECT_EQ(out.header.Field("nothing"), nullptr);
}

TEST(ReplayFile, AQuietFrameCostsEightBytes) {
    // Tag, length, state digest, check: what a frame of standing still costs.
    Encoder enc;
    enc.Begin({});
    EXPECT_GT(enc.Add(MakeFrame(0.02f, 5)).size(), 7u);
    EXPECT_EQ(enc.Add(MakeFrame(0.02f, 5)).size(), 8u);
}

TEST(ReplayFile, AFileCutInsideAFrameReadsUpToItsLastWholeFrame) {
    Replay in = Sample();
    in.end.reset();
    const std::vector<uint8_t> bytes = Write(in);
    const std::vector<size_t> starts = RecordStarts(in);
    // Cut one byte into frame 3, and one byte before the end of frame 4.
    for (const auto& [cut, whole] : std::vector<std::pair<size_t, size_t>>{
             {starts[2] + 1, 2}, {bytes.size() - 1, 3}, {starts[1], 1}}) {
        const Replay out = Read(std::span(bytes).first(cut));
        EXPECT_EQ(out.frames.size(), whole) << "cut at " << cut;
        EXPECT_EQ(out.cutShort, cut != starts[whole]) << "cut at " << cut;
        EXPECT_FALSE(out.end);
    }
    // A header that stops is no replay at all.
    EXPECT_THROW(Read(std::span(bytes).first(starts[0] - 1)), ReplayError);
}

TEST(ReplayFile, DamageIsRefusedWithItsFrame) {
    const Replay in = Sample();
    const std::vector<uint8_t> bytes = Write(in);
    const std::vector<size_t> starts = RecordStarts(in);
    struct Case {
        size_t at;
        uint32_t frame;
    };
    const std::vector<Case> cases = {
        {12, 0},                // a header field
        {starts[0] - 2, 0},     // the header's check
        {starts[1] + 3, 2},     // frame 2's frame time
        {starts[2] + 5, 3},     // frame 3's event count (reading on would pass the end)
        {starts[2] + 9, 3},     // inside frame 3's events
        {starts[3] - 1, 3},     // frame 3's check
        {starts[4] - 3, 4},     // frame 4's state digest
        {starts[4] + 1, 5},     // the end record's count
        {bytes.size() - 1, 5},  // the end record's check
    };
    for (const Case& c : cases)
        for (uint8_t flip : {uint8_t(0x01), uint8_t(0x80)}) {
            std::vector<uint8_t> bad = bytes;
            bad[c.at] ^= flip;
            try {
                Read(bad);
                ADD_FAILURE() << "byte " << c.at << " damaged, yet read";
            } catch (const ReplayError& e) {
                EXPECT_EQ(e.frame, c.frame) << "byte " << c.at << ": " << e.what();
            }
        }
}

TEST(ReplayFile, RefusesWhatItCannotPlay) {
    auto refused = [](std::vector<uint8_t> b, const std::string& says) {
        try {
            Read(b);
            ADD_FAILURE() << "read, expected: " << says;
        } catch (const ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    };
    std::vector<uint8_t> good = Write(Sample());
    std::vector<uint8_t> b = good;
    b[0] = 'X';
    refused(b, "not a replay file");
    b = good;
    b[8] = 2;
    refused(b, "format version 2, this build reads version 1");
    b = good;
    b.push_back(0);
    refused(b, "bytes after the end record");
    refused({}, "ends inside the header");

    // Values no recorder writes, each with a valid check (the encoder takes
    // them as given).
    auto bad = [&](Frame f, const std::string& says) {
        Replay r;
        r.frames.push_back(std::move(f));
        refused(Write(r), says);
    };
    Frame f = MakeFrame(0.02f, 1);
    f.width = 0;
    bad(f, "screen width of 0");
    f = MakeFrame(std::numeric_limits<float>::quiet_NaN(), 1);
    bad(f, "frame time that is not a number");
    f = MakeFrame(2.f, 1);
    bad(f, "frame time of 2");
    f = MakeFrame(0.02f, 1, {{PointerEvent::Down, 1, Vec2(INFINITY, 0)}});
    bad(f, "pointer position that is not a number");
    f = MakeFrame(0.02f, 1, {{PointerEvent::Down, 1, Vec2(3e6f, 0)}});
    bad(f, "far off the screen");
    f = MakeFrame(0.02f, 1);
    f.heldKeys = 1u << 30;
    bad(f, "unknown key");
    Replay many;
    many.header.files = {{"../outside", {}}};
    refused(Write(many), "outside the data folder");
}

TEST(ReplayFile, RecorderAndPlayerCarryTheInputState) {
    const std::string path = testing::TempDir() + "qv_replay_rec.qvr";
    screen::Set(540, 960);
    {
        Recorder rec(path, Header{{{"k", "v"}}, {}}, true, 1799000000);
        EXPECT_EQ(UtcNow(), 1799000000);  // pinned from the start
        rec.BeginFrame();
        input::BeginFrame();
        input::Push({PointerEvent::Down, 3, Vec2(10.f, 20.f)});
        input::SetKey(Key::A, true);
        input::NoteFocus(false);
        rec.Capture(0.016f);
        const int64_t seen = UtcNow();
        EXPECT_NEAR(double(seen), double(SystemUtcNow()), 2.0);
        rec.EndFrame(11);
        rec.BeginFrame();
        input::BeginFrame();
        input::Push({PointerEvent::Up, 3, Vec2(10.f, 20.f)});
        rec.Capture(0.017f);
        rec.EndFrame(12);
        rec.Finish({"done"});
    }
    input::SetKey(Key::A, false);
    auto bytes = io::ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    Replay r = Read(*bytes);
    ASSERT_EQ(r.frames.size(), 2u);
    ASSERT_TRUE(r.end);
    EXPECT_EQ(r.end->lines, std::vector<std::string>{"done"});

    screen::Set(100, 100);
    Player p(std::move(r), 1799000000);
    EXPECT_EQ(UtcNow(), 1799000000);
    EXPECT_FLOAT_EQ(p.Feed(), 0.016f);
    EXPECT_EQ(screen::Width(), 540);
    ASSERT_EQ(input::Events().size(), 1u);
    EXPECT_TRUE(input::PointerHeld(3));
    EXPECT_TRUE(input::KeyHeld(Key::A));
    EXPECT_TRUE(input::KeyPressed(Key::A));
    EXPECT_EQ(input::FocusChanges(), std::vector<bool>{false});
    EXPECT_TRUE(p.Check(11));
    EXPECT_FLOAT_EQ(p.Feed(), 0.017f);
    EXPECT_FALSE(input::PointerHeld(3));
    EXPECT_TRUE(input::KeyHeld(Key::A));
    EXPECT_FALSE(input::KeyPressed(Key::A));
    EXPECT_FALSE(p.Check(99));  // parts here
    EXPECT_EQ(p.partedAt(), 2u);
    EXPECT_TRUE(p.done());
    input::SetKey(Key::A, false);
    input::BeginFrame();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace qv::replay
