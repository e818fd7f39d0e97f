/*
 * Runs the NPCs of a level: each waits until the hero comes within its talk distance, turns to
 * him, switches itself off and opens its talk. Started NPCs are kept in a shared list, which
 * ClearAllNpc empties while destroying them.
 */
#include "battle/level/npc.h"

#include <algorithm>

#include "battle/level/npc_talks.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_time.h"
#include "combat/actor/actor.h"
#include "platform/core/charconv.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qv {

std::vector<Ref<GameObject>> Npc::allNpc;
SdTable Npc::table;

bool Npc::Init(int npcId, const SdRecord& row) {
    id = npcId;
    mSd = row;
    const std::string d = row.Get("talkdist");
    auto r = num::from_chars(d.data(), d.data() + d.size(), talkdist);
    if (r.ec != std::errc() || r.ptr != d.data() + d.size() || !(talkdist >= 0)) {
        log::Error("npc " + std::to_string(npcId) + ": bad talkdist \"" + d + "\"");
        // At distance 0 the range test in Update can never pass, so an NPC with a bad row stays
        // silent.
        talkdist = 0;
        return false;
    }
    return true;
}

void Npc::Start() {
    allNpc.emplace_back(gameObject());
}

void Npc::Update() {
    // Nobody speaks while the game stands still (the pause panel, the perk
    // choice) or while a perk choice is about to open: it would open over
    // the talk.
    if (BattleTime::Scale() == 0 || UISkillSel::IsPending()) return;
    Actor* h = Actor::Hero();
    if (!h) return;
    Vec3 d = h->transform().position() - transform().position();
    // Height is ignored: with talkdist 3, a hero 2 away in x and 2 in z is at 2.83 and is greeted,
    // even from 5 higher.
    d.y = 0;
    if (glm::length(d) >= talkdist) return;
    if (glm::length(d) > 1e-4f) transform().setForward(glm::normalize(d));
    setEnabled(false);
    if (NpcTalks* t = Seam<NpcTalks>::get()) t->OpenTalk(*this);
}

void Npc::OnDestroy() {
    if (!onDestroyRmv) return;
    GameObject* me = gameObject();
    std::erase_if(allNpc, [me](const Ref<GameObject>& r) { return !r || r.get() == me; });
}

void Npc::ClearAllNpc() {
    auto list = std::move(allNpc);
    allNpc.clear();
    for (auto& r : list) {
        GameObject* g = r.get();
        if (!g) continue;
        // The list is already emptied, so OnDestroy need not search it.
        if (Npc* n = g->GetComponent<Npc>()) n->onDestroyRmv = false;
        Engine::Get().Destroy(g);
    }
}

}  // namespace qv
