/*
 * Moves a play head along one clip and turns that movement into event calls and a pose for the
 * body child. Update and a forward Seek both go through Advance, which fires the passed events
 * through FireRange, moves the head and ends in ApplyPose. Clips are parsed on demand: lookups by
 * name run EnsureParsed first, which may renumber cur_. Handlers can call back into this
 * component, so Play and Stop change serial_, and a running Advance gives up once it sees a
 * different value.
 */
#include "platform/anim/animation.h"

#include <cmath>
#include <cstring>

#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxWrapsPerStep = 16;
}  // namespace

// Rebuilds when the clips field differs from the copy last parsed or AddClip cleared parsedDone_.
// The current clip is carried over by name because its index can shift; if the name is gone,
// playing stops.
void Animation::EnsureParsed() const {
    if (parsedDone_ && clips == parsedFrom_) return;
    parsedDone_ = true;
    parsedFrom_ = clips;
    // Rebuild from the texts, then the clips added in code; speeds stay.
    std::vector<AnimClip> old = std::move(parsed_);
    std::vector<float> oldSpeeds = std::move(speeds_);
    std::string curName = cur_ >= 0 && size_t(cur_) < old.size() ? old[size_t(cur_)].name : "";
    parsed_.clear();
    speeds_.clear();
    // parsed_ and speeds_ share indexes, so a repeated name replaces the clip in its place and
    // adds no second speed.
    auto put = [&](AnimClip c) {
        float sp = 1.f;
        for (size_t i = 0; i < old.size(); ++i)
            if (old[i].name == c.name) sp = oldSpeeds[i];
        for (size_t i = 0; i < parsed_.size(); ++i)
            if (parsed_[i].name == c.name) {
                parsed_[i] = std::move(c);
                return;
            }
        parsed_.push_back(std::move(c));
        speeds_.push_back(sp);
    };
    for (const auto& text : clips) {
        std::string err;
        auto c = ParseAnimClip(text, &err);
        if (!c) {
            std::string where = gameObject() ? gameObject()->name() : std::string("?");
            log::Error("animation on " + where + ": " + err);
            continue;
        }
        put(std::move(*c));
    }
    // Put in last, so a clip made in code wins over a text of the same name.
    for (const auto& c : extra_) put(c);
    auto& self = const_cast<Animation&>(*this);
    self.cur_ = -1;
    for (size_t i = 0; i < parsed_.size(); ++i)
        if (parsed_[i].name == curName) self.cur_ = int(i);
    if (self.cur_ < 0) self.playing_ = false;
}

void Animation::Awake() {
    EnsureParsed();
}

void Animation::Start() {
    if (!autoPlay.empty() && !Play(autoPlay))
        log::Error("animation on " + gameObject()->name() + ": no clip " + autoPlay + " to play");
}

void Animation::Update() {
    if (!isPlaying()) return;
    Advance(Engine::Get().clock().deltaTime() * speeds_[size_t(cur_)]);
}

void Animation::AddClip(AnimClip c) {
    for (auto& e : extra_)
        if (e.name == c.name) {
            e = c;
            parsedDone_ = false;
            return;
        }
    extra_.push_back(std::move(c));
    parsedDone_ = false;
}

const std::vector<AnimClip>& Animation::Clips() const {
    EnsureParsed();
    return parsed_;
}

int Animation::IndexOf(std::string_view name) const {
    EnsureParsed();
    for (size_t i = 0; i < parsed_.size(); ++i)
        if (parsed_[i].name == name) return int(i);
    return -1;
}

bool Animation::HasClip(std::string_view name) const {
    return IndexOf(name) >= 0;
}

float Animation::ClipLength(std::string_view name) const {
    int i = IndexOf(name);
    return i < 0 ? 0.f : parsed_[size_t(i)].length;
}

float Animation::Speed(std::string_view name) const {
    int i = IndexOf(name);
    return i < 0 ? 0.f : speeds_[size_t(i)];
}

bool Animation::SetSpeed(std::string_view name, float speed) {
    int i = IndexOf(name);
    if (i < 0 || !std::isfinite(speed)) return false;
    speeds_[size_t(i)] = speed;
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    return isPlaying() && parsed_[size_t(cur_)].name == name;
}

std::string_view Animation::currentClip() const {
    return cur_ < 0 ? std::string_view() : std::string_view(parsed_[size_t(cur_)].name);
}

// Events at time 0 are not fired here but by the next Advance, because fresh_ makes its range
// include the start.
bool Animation::Play(std::string_view name) {
    int i = IndexOf(name);
    if (i < 0) return false;
    if (i == cur_ && playing_) return true;
    ++serial_;
    cur_ = i;
    playing_ = true;
    fresh_ = true;
    time_ = 0;
    ApplyPose();
    return true;
}

void Animation::Stop() {
    ++serial_;
    playing_ = false;
    fresh_ = false;
    time_ = 0;
    if (GameObject* b = Body(); b && restKnown_) {
        b->transform().setLocalPosition(restPos_);
        b->transform().setLocalRotation(restRot_);
    }
}

bool Animation::Seek(float t) {
    if (cur_ < 0) return false;
    const float len = parsed_[size_t(cur_)].length;
    if (!std::isfinite(t)) return false;
    t = t < 0 ? 0 : (t > len ? len : t);
    // Seek(0) right after Play takes this branch, so events at time 0 fire. Seeking a looped clip
    // to its full length wraps, and the head ends at 0.
    if (t > time_ || (fresh_ && t >= time_)) {
        playing_ = true;
        Advance(t - time_);
    } else {
        // Backward: the play head jumps back without firing anything.
        time_ = t;
        fresh_ = t <= 0;
        ApplyPose();
    }
    return true;
}

// Example: a looped clip of length 1 at 0.9 with dt 0.3 gives t = 1.2; events after 0.9 up to 1
// fire, t drops to 0.2, then events from 0 through 0.2 fire and the head rests at 0.2. The negated
// test also turns away NaN.
void Animation::Advance(float dt) {
    if (cur_ < 0 || !playing_ || !(dt >= 0)) return;
    Ref<Animation> self(this);
    const unsigned serial = serial_;
    const AnimClip& c = parsed_[size_t(cur_)];
    float t = time_ + dt;
    int wraps = 0;
    for (;;) {
        float end = t < c.length ? t : c.length;
        // time_ moves only after the handlers ran, so a handler that reads time() sees the start
        // of the range.
        if (!FireRange(time_, end, fresh_)) return;
        if (!self || serial != serial_) return;
        fresh_ = false;
        if (t < c.length) {
            time_ = t;
            break;
        }
        if (!c.loop) {
            time_ = c.length;
            playing_ = false;
            break;
        }
        // With length 1 and t = 20.5, sixteen rounds leave 4.5, which fmod cuts to 0.5 for the
        // last round.
        t -= c.length;
        time_ = 0;
        fresh_ = true;
        // A huge step (a long stall) does not replay the clip's events
        // endlessly: after a few rounds the rest is skipped.
        if (++wraps >= kMaxWrapsPerStep) t = std::fmod(t, c.length);
    }
    ApplyPose();
}

// Leaving lo out keeps an event from firing twice when one step ends on its time and the next
// starts there.
bool Animation::FireRange(float lo, float hi, bool loInclusive) {
    const AnimClip& c = parsed_[size_t(cur_)];
    if (c.events.empty()) return true;
    Ref<Animation> self(this);
    const unsigned serial = serial_;
    // Copy the events: a handler may add clips.
    std::vector<AnimEvent> evs = c.events;
    for (const auto& e : evs) {
        bool after = loInclusive ? e.time >= lo : e.time > lo;
        if (!after || e.time > hi) continue;
        GameObject* go = gameObject();
        if (!go) return false;
        // Handlers may add or destroy components, so the list is copied as Refs and dead ones are
        // skipped.
        std::vector<Ref<Component>> targets;
        for (auto& comp : go->components()) targets.emplace_back(comp.get());
        for (auto& r : targets) {
            if (Component* comp = r.get()) comp->OnAnimEvent(e.name);
            if (!self || serial != serial_) return false;
        }
    }
    return true;
}

// The rest pose is read when the child is first found, before ApplyPose moves it; if that child is
// destroyed, the next call looks again and records a new rest pose.
GameObject* Animation::Body() {
    if (GameObject* b = body_.get()) return b;
    if (!gameObject() || body.empty()) return nullptr;
    GameObject* b = gameObject()->Find(body);
    if (b) {
        body_ = b;
        restPos_ = b->transform().localPosition();
        restRot_ = b->transform().localRotation();
        restKnown_ = true;
    }
    return b;
}

void Animation::ApplyPose() {
    if (cur_ < 0) return;
    GameObject* b = Body();
    if (!b) return;
    const AnimClip& c = parsed_[size_t(cur_)];
    const float u = c.length > 0 ? time_ / c.length : 0;
    Vec3 pos = restPos_;
    Vec3 euler{0};
    switch (c.pose) {
        case AnimPose::None:
            break;
        case AnimPose::Bob:
            // With amount 2 the body is raised by 0 at u = 0, by 2 at u = 0.5 and by 0 at u = 1,
            // so a loop has no jump.
            pos.y += c.amount * (0.5f - 0.5f * det::Cos(2 * kPi * u));
            break;
        case AnimPose::Lean:
            euler.x = c.amount * det::Sin(kPi * u);
            break;
        case AnimPose::Sway:
            euler.z = c.amount * det::Sin(2 * kPi * u);
            break;
        case AnimPose::Spin:
            euler.y = 360.f * c.amount * u;
            break;
        case AnimPose::Fall:
            euler.x = c.amount * u;
            break;
    }
    b->transform().setLocalPosition(pos);
    // The rest rotation is compared too, because Body can record a new one.
    if (!turn_.valid || !SameBits(turn_.euler, euler) || !SameBits(turn_.rest, restRot_)) {
        turn_ = {restRot_, euler, restRot_ * QuatFromEuler(euler), true};
    }
    b->transform().setLocalRotation(turn_.rot);
}

}  // namespace qv
