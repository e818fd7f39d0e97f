/*
 * Shows effects from per-name pools and builds the widgets that fly to counters. Play and PlayOn
 * both go through Show, which takes a hidden copy from Take, places and turns it, and only then
 * activates it, so FxLife starts its count in the right spot. FlyToCounter uses no pool: it
 * creates a widget beside the counter and leaves the rest to FxFlight.
 */
#include "shell/fx/fx_player.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/camera_math.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/world_widgets.h"
#include "shell/fx/fx_counter.h"
#include "shell/fx/fx_life.h"

namespace qv {

uint32_t FxPlayer::NextSeed() {
    // xorshift32: the effects' own sequence.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dropping the top bit keeps the seed non-negative as an int. The state itself must never be
    // zero, as xorshift would then stay at zero.
    return state_ & 0x7fffffffu;
}

size_t FxPlayer::pooled(const std::string& name) const {
    auto it = pools_.find(name);
    if (it == pools_.end()) return 0;
    size_t n = 0;
    for (const auto& r : it->second.copies)
        if (r.get()) ++n;
    return n;
}

GameObject* FxPlayer::Take(const std::string& name) {
    Pool& pool = pools_[name];
    // Copies destroyed with their scene leave dead references; removing them first lets the code
    // below use each entry without a check.
    std::erase_if(pool.copies, [](const Ref<GameObject>& r) { return !r.get(); });
    for (const auto& r : pool.copies)
        if (!r->activeSelf()) return r.get();
    if (pool.copies.size() >= kPerName) {
        // The counter wraps around the pool: 0, 1, up to 23, then 0 again. Hiding the copy makes
        // the later activation a real restart.
        GameObject* go = pool.copies[pool.next++ % pool.copies.size()].get();
        go->SetActive(false);
        return go;
    }
    auto tpl = Resources::Get().Template(kFolder + name);
    if (!tpl) {
        // The set remembers names already reported, so a missing template warns once rather than
        // on every shot.
        if (missing_.insert(name).second) log::Warn("effects: no effect template " + name);
        return nullptr;
    }
    GameObject* go = Engine::Get().Instantiate(*tpl);
    if (!go) return nullptr;
    go->SetActive(false);
    pool.copies.emplace_back(go);
    return go;
}

void FxPlayer::Play(const std::string& name, const Vec3& at, const Vec3& dir) {
    Show(name, at, dir);
}

void FxPlayer::PlayOn(const std::string& name, GameObject* on) {
    if (!on) return;
    // Set after Show returns, because Show clears follow on the copy it hands out.
    if (GameObject* go = Show(name, on->transform().position(), Vec3(0)))
        if (auto* life = go->GetComponent<FxLife>()) life->follow = on;
}

GameObject* FxPlayer::Show(const std::string& name, const Vec3& at, const Vec3& dir) {
    // One NaN or infinite coordinate makes the sum non-finite, so a single test covers all three.
    if (!drawn_ || !Engine::Exists() || name.empty() || !std::isfinite(at.x + at.y + at.z))
        return nullptr;
    GameObject* go = Take(name);
    if (!go) return nullptr;
    Transform& tf = go->transform();
    tf.setPosition(at);
    // The effect's up axis points along dir (a muzzle flash out of the bow).
    float len = glm::length(dir);
    if (std::isfinite(len) && len > 1e-4f) {
        Vec3 d = dir / len;
        Vec3 axis = glm::cross(Vec3(0, 1, 0), d);
        // The cross product's length is the sine of the angle from up and d.y its cosine: dir (2,
        // 0, 0) gives 1 and 0, a 90 degree turn about negative z.
        float s = glm::length(axis);
        // Parallel to up there is no usable axis: straight up needs no turn, straight down takes a
        // half turn about x.
        if (s < 1e-5f)
            tf.setRotation(d.y > 0 ? QuatIdentity() : QuatAngleAxis(180, Vec3(1, 0, 0)));
        else
            tf.setRotation(QuatAngleAxis(std::atan2(s, d.y) * kRad2Deg, axis / s));
    } else {
        tf.setRotation(QuatIdentity());
    }
    go->SetActive(true);
    // A reused copy may still follow the object of its previous showing.
    if (auto* life = go->GetComponent<FxLife>()) life->follow.reset();
    std::vector<ParticleBurst*> bursts;
    go->GetComponentsInChildren(bursts);
    for (ParticleBurst* b : bursts) b->seed = int(NextSeed());
    return go;
}

void FxPlayer::FlyToCounter(const std::string& name, const Vec3& from) {
    if (!drawn_ || !Engine::Exists()) return;
    FxCounter* c = FxCounter::Find(name);
    if (!c) return;
    auto* crt = c->GetComponent<RectTransform>();
    RectTransform* parent = crt ? crt->parentRect() : nullptr;
    if (!parent) return;
    Vec2 screen, start, end;
    if (!ui::WorldToScreen(from, screen) || !parent->ScreenToLocal(screen, start)) return;
    Vec2 corners[4];
    crt->GetCanvasCorners(corners);
    // The midpoint of two opposite corners is the counter's centre, whatever its pivot.
    if (!parent->CanvasToLocal((corners[0] + corners[2]) * 0.5f, end)) return;
    const Vec2 centre = parent->rect().center();
    GameObject* go = Engine::Get().Create("fly_" + name, parent->gameObject());
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = Vec2(c->size);
    rt->anchoredPosition = start - centre;
    auto* img = go->AddComponent<Image>();
    img->sprite = c->sprite;
    img->color = c->color;
    img->raycastTarget = false;
    if (c->round) img->cornerRadius = c->size * 0.5f;
    auto* f = go->AddComponent<FxFlight>();
    f->from = start - centre;
    f->to = end - centre;
    f->time = c->time;
    f->counter = c;
}

}  // namespace qv
