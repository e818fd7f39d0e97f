/*
 * Encodes and decodes the replay format: a header, one record per frame and an optional end
 * record. A frame stores the groups of values that changed since the one before, so Encoder and
 * Read both carry the previous frame, the last position of each pointer and a running crc32, and
 * must update them in the same order. Begin comes first, then Add for each frame, then Finish.
 * Read throws ReplayError for wrong content but keeps the frames before a tail that was cut off.
 */
#include "platform/replay/replay_file.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

namespace qv::replay {

namespace {

constexpr char kMagic[8] = {'Q', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
// The top two bits tell records apart: a frame tag is 10 followed by six flag bits, so a frame
// with dt and events gets 0x80 | 1 | 16 = 0x91.
constexpr uint8_t kFrameTag = 0x80, kEndTag = 0x01;
constexpr uint8_t kDt = 1, kUtc = 2, kScreen = 4, kKeys = 8, kEvents = 16, kFocus = 32;
// These share a byte with the event type, which fills the low two bits: type 1 with an unchanged x
// is 1 | 8 = 9.
constexpr uint8_t kCancelled = 4, kSameX = 8, kSameY = 16;
constexpr size_t kMaxFields = 256, kMaxFiles = 256, kMaxText = 4096, kMaxLines = 64;
constexpr float kMaxCoord = 1e6f;

// The fuzz build takes every check as matching, so that mutated input
// reaches the records behind it.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kChecked = false;
#else
constexpr bool kChecked = true;
#endif

// Float bits both ways (the browser's library has no std::bit_cast).
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
float FromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

uint32_t Crc(uint32_t crc, std::span<const uint8_t> b) {
    // zlib takes at most 4 GiB a call; no piece here comes near.
    return uint32_t(crc32(uLong(crc), b.data(), uInt(b.size())));
}

class Out {
  public:
    void U8(uint8_t v) { b.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
    }
    void F32(float v) { U32(Bits(v)); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            U8(uint8_t(v | 0x80));
            v >>= 7;
        }
        U8(uint8_t(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void SVar(int64_t v) { Var((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void Bytes(std::span<const uint8_t> d) {
        Var(d.size());
        b.insert(b.end(), d.begin(), d.end());
    }
    void Text(std::string_view s) { Bytes({reinterpret_cast<const uint8_t*>(s.data()), s.size()}); }
    std::vector<uint8_t> b;
};

// Thrown when the bytes end: the reader tells a cut-off tail from damage.
struct OutOfBytes {};

class In {
  public:
    // The frame number is held by reference, so Fail names whichever record Read has reached, also
    // from the nested reader made for a frame's body.
    In(std::span<const uint8_t> d, uint32_t& frame) : d_(d), frame_(frame) {}
    size_t pos() const { return p_; }
    void Skip(size_t n) {
        // Compared with what remains, because p_ + n could wrap for a huge n.
        if (n > d_.size() - p_) throw OutOfBytes{};
        p_ += n;
    }
    bool atEnd() const { return p_ >= d_.size(); }
    std::span<const uint8_t> Since(size_t from) const { return d_.subspan(from, p_ - from); }
    [[noreturn]] void Fail(const std::string& why) const { throw ReplayError(frame_, why); }
    uint8_t U8() {
        if (p_ >= d_.size()) throw OutOfBytes{};
        return d_[p_++];
    }
    uint16_t U16() {
        uint16_t lo = U8();
        return uint16_t(lo | uint16_t(U8()) << 8);
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
        return v;
    }
    float F32(const char* what) {
        const float v = FromBits(U32());
        if (!std::isfinite(v)) Fail(std::string("a ") + what + " that is not a number");
        return v;
    }
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t c = U8();
            // The tenth byte lands at shift 63, where a single bit of the 64 is left, so it can be
            // only 0 or 1.
            if (shift == 63 && c > 1) Fail("a number too large");
            v |= uint64_t(c & 0x7f) << shift;
            if (!(c & 0x80)) return v;
        }
        Fail("a number too long");
    }
    int64_t SVar() {
        const uint64_t v = Var();
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }
    uint64_t Count(size_t max, const char* what) {
        const uint64_t n = Var();
        if (n > max)
            Fail(std::to_string(n) + " " + what + ", at most " + std::to_string(max) + " allowed");
        return n;
    }
    std::vector<uint8_t> Bytes(size_t max, const char* what) {
        const uint64_t n = Count(max, what);
        // Checked before the vector is made, so a length larger than the remaining input allocates
        // nothing.
        if (n > d_.size() - p_) throw OutOfBytes{};
        std::vector<uint8_t> out(d_.begin() + long(p_), d_.begin() + long(p_ + n));
        p_ += size_t(n);
        return out;
    }
    std::string Text(const char* what) {
        auto b = Bytes(kMaxText, what);
        return std::string(b.begin(), b.end());
    }

  private:
    std::span<const uint8_t> d_;
    size_t p_ = 0;
    uint32_t& frame_;
};

int Dimension(In& in, const char* what) {
    const uint64_t v = in.Var();
    if (v < 1 || v > uint64_t(kMaxScreen))
        in.Fail(std::string("a screen ") + what + " of " + std::to_string(v) + " pixels");
    return int(v);
}

}  // namespace

ReplayError::ReplayError(uint32_t f, const std::string& reason)
    : std::runtime_error(f == 0 ? "header: " + reason
                                : "frame " + std::to_string(f) + ": " + reason),
      frame(f) {}

const std::string* Header::Field(std::string_view name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return &v;
    return nullptr;
}

std::vector<uint8_t> Encoder::Begin(const Header& h) {
    Out o;
    for (char c : kMagic) o.U8(uint8_t(c));
    o.U16(kFormatVersion);
    o.Var(h.fields.size());
    for (const auto& [n, v] : h.fields) {
        o.Text(n);
        o.Text(v);
    }
    o.Var(h.files.size());
    for (const auto& [n, bytes] : h.files) {
        o.Text(n);
        o.Bytes(bytes);
    }
    // The sum covers what precedes it and then takes in its own four stored bytes. Read does the
    // same, so the first frame's check depends on the whole header.
    crc_ = Crc(0, o.b);
    o.U32(crc_);
    crc_ = Crc(crc_, std::span(o.b).last(4));
    prev_ = Frame{};
    last_.clear();
    return o.b;
}

std::vector<uint8_t> Encoder::Add(const Frame& f) {
    Out o;
    uint8_t flags = 0;
    // Compares bits rather than values, so 0.0 against -0.0 counts as a change and playback gets
    // the exact float.
    if (Bits(f.dt) != Bits(prev_.dt)) flags |= kDt;
    if (f.utc != prev_.utc) flags |= kUtc;
    if (f.width != prev_.width || f.height != prev_.height) flags |= kScreen;
    // Held keys carry over but pressed ones do not, so any press sets the flag. A following frame
    // with the same held keys and no press needs no group, because the reader clears pressedKeys
    // itself.
    if (f.heldKeys != prev_.heldKeys || f.pressedKeys != 0) flags |= kKeys;
    if (!f.events.empty()) flags |= kEvents;
    if (!f.focus.empty()) flags |= kFocus;
    // Built apart because its length, itself of variable size, is written ahead of it.
    Out body;
    {
        Out& o = body;
        if (flags & kDt) o.F32(f.dt);
        if (flags & kUtc) o.SVar(f.utc - prev_.utc);
        if (flags & kScreen) {
            o.Var(uint64_t(f.width));
            o.Var(uint64_t(f.height));
        }
        if (flags & kKeys) {
            o.Var(f.heldKeys);
            o.Var(f.pressedKeys);
        }
        if (flags & kEvents) {
            o.Var(f.events.size());
            for (const PointerEvent& e : f.events) {
                uint8_t b = uint8_t(e.type);
                if (e.cancelled) b |= kCancelled;
                // Positions outlive the frame: a pointer going from (10, 20) to (10, 35) stores y
                // alone, even when frames without events lie between.
                auto it = last_.find(e.id);
                const bool seen = it != last_.end();
                if (seen && Bits(it->second.x) == Bits(e.pos.x)) b |= kSameX;
                if (seen && Bits(it->second.y) == Bits(e.pos.y)) b |= kSameY;
                o.U8(b);
                o.SVar(e.id);
                if (!(b & kSameX)) o.F32(e.pos.x);
                if (!(b & kSameY)) o.F32(e.pos.y);
                last_[e.id] = e.pos;
            }
        }
        if (flags & kFocus) {
            o.Var(f.focus.size());
            for (bool g : f.focus) o.U8(g ? 1 : 0);
        }
        o.U32(f.state);
    }
    o.U8(kFrameTag | flags);
    o.Var(body.b.size());
    o.b.insert(o.b.end(), body.b.begin(), body.b.end());
    crc_ = Crc(crc_, o.b);
    // Only the low 16 bits are stored, but crc_ keeps all 32 and goes on over the two stored
    // bytes, so each check depends on every byte before it.
    o.U16(uint16_t(crc_));
    crc_ = Crc(crc_, std::span(o.b).last(2));
    prev_ = f;
    prev_.events.clear();
    prev_.focus.clear();
    return o.b;
}

std::vector<uint8_t> Encoder::Finish(const End& e) {
    Out o;
    o.U8(kEndTag);
    o.Var(e.frames);
    o.Var(e.lines.size());
    for (const std::string& l : e.lines) o.Text(l);
    // The end record stores all 32 bits, and crc_ is not carried over them because no record may
    // follow.
    crc_ = Crc(crc_, o.b);
    o.U32(crc_);
    return o.b;
}

std::vector<uint8_t> Write(const Replay& r) {
    Encoder enc;
    std::vector<uint8_t> out = enc.Begin(r.header);
    for (const Frame& f : r.frames) {
        auto b = enc.Add(f);
        out.insert(out.end(), b.begin(), b.end());
    }
    if (r.end) {
        auto b = enc.Finish(*r.end);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

namespace {
Frame ReadFrame(In& in, uint8_t tag, const Frame& prev, std::map<int, Vec2>& last);
}  // namespace

// Bytes that run out inside a frame or end record set cutShort and keep the whole frames before
// it; running out inside the header throws, since nothing could be played. A file that stops
// exactly between records returns normally without an end.
Replay Read(std::span<const uint8_t> bytes) {
    Replay r;
    uint32_t frame = 0;
    uint32_t running = 0;  // crc32 of every byte before the record being read
    In in(bytes, frame);
    try {
        char magic[8];
        for (char& c : magic) c = char(in.U8());
        if (std::memcmp(magic, kMagic, sizeof magic) != 0) in.Fail("not a replay file");
        const uint16_t version = in.U16();
        if (version != kFormatVersion)
            in.Fail("format version " + std::to_string(version) + ", this build reads version " +
                    std::to_string(kFormatVersion));
        const uint64_t nf = in.Count(kMaxFields, "header fields");
        for (uint64_t i = 0; i < nf; ++i) {
            std::string n = in.Text("bytes of a field name");
            std::string v = in.Text("bytes of a field value");
            r.header.fields.emplace_back(std::move(n), std::move(v));
        }
        const uint64_t nfiles = in.Count(kMaxFiles, "profile files");
        for (uint64_t i = 0; i < nfiles; ++i) {
            std::string n = in.Text("bytes of a file name");
            // Two dots are refused anywhere in the name, so a..b fails as well as ../b.
            if (n.empty() || n.front() == '/' || n.find("..") != std::string::npos)
                in.Fail("a profile file outside the data folder: '" + n + "'");
            auto b = in.Bytes(kMaxFileSize, "bytes in a profile file");
            r.header.files.emplace_back(std::move(n), std::move(b));
        }
        // Taken before U32 moves the cursor past the stored check, which this sum must leave out;
        // running then takes it in.
        const uint32_t crc = Crc(0, in.Since(0));
        if (in.U32() != crc && kChecked) in.Fail("damaged (its check does not match)");
        running = Crc(0, in.Since(0));
    } catch (const OutOfBytes&) {
        throw ReplayError(0, "the file ends inside the header");
    }

    Frame prev;
    std::map<int, Vec2> last;
    while (!in.atEnd()) {
        // Numbered from 1, since ReplayError takes 0 to mean the header.
        frame = uint32_t(r.frames.size() + 1);
        const size_t start = in.pos();
        try {
            const uint8_t tag = in.U8();
            if (tag == kEndTag) {
                End e;
                e.frames = uint32_t(in.Var());
                if (e.frames != r.frames.size())
                    in.Fail("the end counts " + std::to_string(e.frames) +
                            " frames, the file has " + std::to_string(r.frames.size()));
                const uint64_t n = in.Count(kMaxLines, "closing lines");
                for (uint64_t i = 0; i < n; ++i) e.lines.push_back(in.Text("bytes of a line"));
                const uint32_t want = Crc(running, in.Since(start));
                if (in.U32() != want)
                    in.Fail("the end record is damaged (its check does not match)");
                if (!in.atEnd()) in.Fail("bytes after the end record");
                r.end = std::move(e);
                break;
            }
            if ((tag & 0xC0) != kFrameTag)
                in.Fail("an unknown record (tag " + std::to_string(tag) + ")");
            const uint64_t len = in.Var();
            if (len > kMaxFrameBytes) in.Fail("a frame of " + std::to_string(len) + " bytes");
            // The 2 is the check after the body. Testing the whole record first makes a cut tail
            // show up here, not as an error in the content.
            if (len + 2 > bytes.size() - in.pos()) throw OutOfBytes{};  // cut inside it
            const size_t bodyAt = in.pos();
            // Spans the file's start to the end of this body and skips ahead to it, so a field
            // that reads too far throws instead of taking bytes of the check.
            In body(bytes.first(bodyAt + size_t(len)), frame);
            body.Skip(bodyAt);
            Frame f = ReadFrame(body, tag, prev, last);
            if (!body.atEnd()) in.Fail("the frame's content is shorter than its length");
            in.Skip(size_t(len));
            const uint32_t crc = Crc(running, in.Since(start));
            if (in.U16() != uint16_t(crc) && kChecked)
                in.Fail("damaged (its check does not match)");
            running = Crc(running, in.Since(start));
            prev = f;
            r.frames.push_back(std::move(f));
        } catch (const OutOfBytes&) {
            r.cutShort = true;
            break;
        }
    }
    return r;
}

namespace {
Frame ReadFrame(In& in, uint8_t tag, const Frame& prev, std::map<int, Vec2>& last) {
    try {
        // Starts as a copy of the previous frame, so a group whose flag is clear keeps its values;
        // what belongs to one frame alone is cleared.
        Frame f = prev;
        f.pressedKeys = 0;
        f.events.clear();
        f.focus.clear();
        if (tag & kDt) {
            f.dt = in.F32("frame time");
            if (f.dt < 0 || f.dt > 1) in.Fail("a frame time of " + std::to_string(f.dt) + " s");
        }
        if (tag & kUtc) {
            const int64_t d = in.SVar();
            if (d > (int64_t(1) << 40) || d < -(int64_t(1) << 40))
                in.Fail("a wall clock jump of " + std::to_string(d) + " s");
            f.utc += d;
        }
        if (tag & kScreen) {
            f.width = Dimension(in, "width");
            f.height = Dimension(in, "height");
        }
        // Dimension never returns 0, so this can fire only while no frame has given a size yet.
        if (f.width == 0) in.Fail("no screen size");
        if (tag & kKeys) {
            const uint64_t held = in.Var(), pressed = in.Var();
            // One bit per key: a Count of 3 would give the mask 7 and refuse bit 3 and above.
            const uint64_t all = (uint64_t(1) << int(Key::Count)) - 1;
            if ((held | pressed) & ~all) in.Fail("an unknown key");
            f.heldKeys = uint32_t(held);
            f.pressedKeys = uint32_t(pressed);
        }
        if (tag & kEvents) {
            const uint64_t n = in.Count(kMaxEventsPerFrame, "pointer events");
            for (uint64_t i = 0; i < n; ++i) {
                const uint8_t b = in.U8();
                // Types 0 to 2 are known and the three top bits are unused, so 3 or 0x20 is
                // refused.
                if ((b & 3) > 2 || (b & 0xE0)) in.Fail("an unknown pointer event");
                PointerEvent e;
                e.type = PointerEvent::Type(b & 3);
                e.cancelled = b & kCancelled;
                const int64_t id = in.SVar();
                if (id < INT32_MIN || id > INT32_MAX) in.Fail("a pointer id out of range");
                e.id = int(id);
                auto it = last.find(e.id);
                // Must run before the positions are read through the iterator, which is last.end()
                // for an id not seen before.
                if ((b & (kSameX | kSameY)) && it == last.end())
                    in.Fail("a pointer event that repeats a position never given");
                e.pos.x = (b & kSameX) ? it->second.x : in.F32("pointer position");
                e.pos.y = (b & kSameY) ? it->second.y : in.F32("pointer position");
                if (std::fabs(e.pos.x) > kMaxCoord || std::fabs(e.pos.y) > kMaxCoord)
                    in.Fail("a pointer far off the screen");
                last[e.id] = e.pos;
                f.events.push_back(e);
            }
        }
        if (tag & kFocus) {
            const uint64_t n = in.Count(kMaxFocusPerFrame, "focus changes");
            for (uint64_t i = 0; i < n; ++i) {
                const uint8_t g = in.U8();
                if (g > 1) in.Fail("an unknown focus change");
                f.focus.push_back(g == 1);
            }
        }
        f.state = in.U32();
        return f;
    } catch (const OutOfBytes&) {
        // Read has already found the whole record inside the file, so running out here means wrong
        // content; letting OutOfBytes through would make Read take it for a cut tail.
        in.Fail("the frame's content runs past its length");
    }
}
}  // namespace

}  // namespace qv::replay
