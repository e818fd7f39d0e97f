#pragma once
// Animation: plays a unit's clips by name, drives a simple procedural pose of
// its model's "body" child and fires the clips' named events by calling
// OnAnimEvent(name) on every component of its object. Events fire from the
// clip clock alone, so they fire headless too, and also when a clip is sought
// forward to a time (Seek): every event whose time the play head passes,
// once each.
//
// Playing a clip that is already playing keeps it going (it does not
// rewind); a clip that is not looped stops at its end and keeps its last
// pose. Each clip has its own playback speed (1 by default).
// Lifetime: a component owned by its object; the clips are data of the
// object's template (field "clips", see anim_clip.h for the text of one clip).
// Threading: main thread only. Event handlers may play, stop or destroy: the
// remaining events of a clip that was replaced are not fired.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_clip.h"
#include "platform/core/field_visitor.h"

namespace qv {

class Animation : public Component {
  public:
    QV_COMPONENT(Animation)

    // Template data: one text per clip, the child path that is posed and a
    // clip played when the object starts (empty: none).
    std::vector<std::string> clips;
    std::string body = "body";
    std::string autoPlay;

    void Fields(FieldVisitor& v) override {
        v.Field("clips", clips);
        v.Field("body", body);
        v.Field("autoPlay", autoPlay);
    }
    void Awake() override;
    void Start() override;
    void Update() override;

    // Adds (or replaces by name) a clip made in code.
    void AddClip(AnimClip c);
    const std::vector<AnimClip>& Clips() const;

    bool HasClip(std::string_view name) const;
    // Length in seconds, 0 when there is no such clip.
    float ClipLength(std::string_view name) const;
    // Playback speed of a clip (1 unless set; 0 when there is no such clip).
    float Speed(std::string_view name) const;
    bool SetSpeed(std::string_view name, float speed);

    // False (and nothing changes) when the clip does not exist.
    bool Play(std::string_view name);
    void Stop();
    bool isPlaying() const { return cur_ >= 0 && playing_; }
    bool IsPlaying(std::string_view name) const;
    // Name of the clip playing or last played ("" before any).
    std::string_view currentClip() const;
    float time() const { return time_; }

    // Moves the play head of the current clip to t (clamped to its length),
    // firing the events passed on the way forward. False without a clip.
    bool Seek(float t);
    // Advances the current clip by dt seconds of clip time (Update does this
    // with the frame's game time times the clip's speed).
    void Advance(float dt);

  private:
    void EnsureParsed() const;
    int IndexOf(std::string_view name) const;
    // Fires events with lo < time <= hi (lo <= time when loInclusive). False
    // when a handler changed what plays (or destroyed this component).
    bool FireRange(float lo, float hi, bool loInclusive);
    void ApplyPose();
    GameObject* Body();

    mutable std::vector<AnimClip> parsed_;
    mutable std::vector<float> speeds_;
    mutable bool parsedDone_ = false;
    mutable std::vector<std::string> parsedFrom_;
    std::vector<AnimClip> extra_;  // added in code
    int cur_ = -1;
    bool playing_ = false;
    bool fresh_ = false;  // the play head has not left time 0 yet
    float time_ = 0;
    unsigned serial_ = 0;  // changes with every Play and Stop
    Ref<GameObject> body_;
    bool restKnown_ = false;
    Vec3 restPos_{0};
    Quat restRot_ = QuatIdentity();
    // The body's last posed rotation and what it was made from: a pose that
    // keeps its angles (most clips hold them still) is not turned again.
    struct PoseTurn {
        Quat rest = QuatIdentity();
        Vec3 euler{0};
        Quat rot = QuatIdentity();
        bool valid = false;
    } turn_;
};

}  // namespace qv
