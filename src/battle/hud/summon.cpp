/*
 * Brings a monster onto the hero's side near him. The routine picks a reachable spot around the
 * hero, shows an effect there, waits a short delay, then checks the monster's row and template
 * before creating and setting up the actor. The spot is chosen before the wait and not updated, so
 * the ally appears where the effect was even if the hero has moved on. Each way out of the routine
 * calls done once, when it is set.
 */
#include "battle/hud/summon.h"

#include <cmath>

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "platform/core/charconv.h"
#include "platform/core/det_math.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/nav/nav_components.h"
#include "platform/nav/navigation.h"
#include "shell/main.h"
#include "shell/static_data_mgr.h"

namespace qv::summon {

namespace {
constexpr float kProbeDist = 3.f, kSnapDist = 2.f, kMaxPathLen = 5.f;
constexpr size_t kMaxCorners = 7;
constexpr float kEffectLife = 6.f, kDelay = 0.1f;

// The whole string has to be a number: "12" passes, while an empty string or "12a" fails.
bool ParseInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* end = b + s.size();
    auto [p, ec] = num::from_chars(b, end, out);
    return ec == std::errc() && p == end && !s.empty();
}

bool ResourceExists(const std::string& res) {
    if (res.empty()) return false;
    Resources& r = Resources::Get();
    // The name may be a full template path or one relative to the actor template root.
    return r.KindOf(res) == ResKind::Template ||
           r.KindOf(std::string(ActorSD::kTemplateRoot) + res) == ResKind::Template;
}
}  // namespace

// Probes start where the camera looks and turn 60 degrees at a time: yaw 30 tries 30, 90 and so on
// up to 330. With no navigation or no fit, the hero's own position comes back with the last yaw
// tried.
SpawnPoint FindSpawnPoint(const Vec3& hero, float cameraYawDeg, const INavigation* nav) {
    SpawnPoint sp{hero, cameraYawDeg};
    for (int k = 0; k < 6; ++k) {
        const float yaw = cameraYawDeg + 60.f * float(k);
        sp.yawDeg = yaw;
        if (!nav) continue;
        const Vec3 dir(det::Sin(yaw * kDeg2Rad), 0, det::Cos(yaw * kDeg2Rad));
        const auto found = nav->NearestPoint(hero + dir * kProbeDist, kSnapDist);
        if (!found) continue;
        const NavPath path = nav->FindPath(*found, hero);
        // A point can be near in a straight line yet behind a wall; a path longer than 5 or with 7
        // or more corners is a detour and is turned down.
        if (!path.valid() || path.corners.size() >= kMaxCorners || path.Length() > kMaxPathLen)
            continue;
        return {*found, yaw};
    }
    sp.pos = hero;
    return sp;
}

std::optional<int> AllyMonsterId(int row, int mode) {
    const char* col = mode == 0   ? "bossid"
                      : mode == 1 ? "bossid2"
                      : mode == 2 ? "bossid3"
                                  : nullptr;
    // Modes outside 0 to 2 have no column and give no id, as do a missing table, row or number.
    if (!col || !StaticDataMgr::inst) return std::nullopt;
    const SdTable* t = StaticDataMgr::inst->Table("wanted");
    const SdRecord* r = t ? t->Find(row) : nullptr;
    if (!r) return std::nullopt;
    int id = 0;
    if (!ParseInt(r->Get(col), id)) return std::nullopt;
    return id;
}

Routine Summon(int monsterId, std::function<void(bool)> done) {
    Actor* hero = Actor::Hero();
    if (!hero) {
        if (done) done(false);
        co_return;
    }
    float camYaw = 0;
    if (Camera* cam = Camera::main()) camYaw = cam->transform().eulerAngles().y;
    NavSystem* ns = NavSystem::Current();
    const SpawnPoint sp =
        FindSpawnPoint(hero->transform().position(), camYaw, ns ? ns->navigation() : nullptr);

    Engine& e = Engine::Get();
    if (GameObject* tpl = Main::inst ? Main::inst->SummonerEff.get() : nullptr) {
        if (GameObject* fx = e.Instantiate(tpl)) {
            fx->transform().setPosition(sp.pos);
            fx->SetActive(true);
            e.Destroy(fx, kEffectLife);
        }
    }
    co_await seconds(kDelay);

    const SdRecord* row = MonsterSD::safeget(monsterId);
    if (!row) {
        log::Error("monster id error id=" + std::to_string(monsterId));
        if (done) done(false);
        co_return;
    }
    if (!ResourceExists(row->Get("resname"))) {
        log::Error("monster resname error =" + std::to_string(monsterId));
        if (done) done(false);
        co_return;
    }
    GameObject* anchor = e.Create("summon_point");
    anchor->transform().setPosition(sp.pos);
    anchor->transform().setEulerAngles(Vec3(0, sp.yawDeg, 0));
    Actor* a =
        MonsterSD::createActor(monsterId, &anchor->transform(), Actor::team_hero, Main::LayerHero);
    // Removed before the null check, so a failed creation leaves no stray anchor.
    e.DestroyImmediate(anchor);
    if (!a) {
        log::Error("createActor failed mid=" + std::to_string(monsterId));
        if (done) done(false);
        co_return;
    }
    a->isDummy = true;
    a->setTeam(Actor::team_hero);
    a->transform().setPosition(sp.pos);
    a->transform().setEulerAngles(Vec3(0, sp.yawDeg, 0));
    a->AddNavBody();
    a->EnterAction<ActAutoAtk>();
    a->TimeAutoDie(Main::inst ? Main::inst->ZhaoHuanDummyLife : 20.f);
    a->canDieDrop = false;
    if (!a->GetComponent<HeroDummy>()) a->AddComponent<HeroDummy>()->actor = a;
    if (done) done(true);
}

}  // namespace qv::summon
