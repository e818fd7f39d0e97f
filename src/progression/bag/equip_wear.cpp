/*
 * Applies a worn piece to an actor and undoes it. Attach runs AttachRow and then LevelBonus,
 * Detach the same two in reverse, because the bonus of a pet piece lands on the pet, which exists
 * only between the two row calls. Skill counts live in WornEquips on the wearer, and a PetOfPiece
 * tag ties each pet to the uid of its piece. HeroWearer forwards to these functions for the
 * current hero and does nothing while there is none.
 */
#include "progression/bag/equip_wear.h"

#include <algorithm>

#include "combat/actions/act_auto_atk.h"
#include "combat/actor/actor.h"
#include "combat/actor/actor_sd.h"
#include "combat/actor/hp_slider.h"
#include "combat/attri/amodifier.h"
#include "persist/equip/db_equip.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_components.h"
#include "shell/tables/number_text.h"
#include "shell/util_objects.h"
#include "skills/skill_list.h"

namespace qv {
namespace {

// A template path as given, else under "Prefabs/"; empty when neither is.
std::string TemplatePath(const std::string& p) {
    // A path of one character or less counts as no path.
    if (p.size() <= 1) return {};
    Resources& r = Resources::Get();
    if (r.KindOf(p) == ResKind::Template) return p;
    if (r.KindOf("Prefabs/" + p) == ResKind::Template) return "Prefabs/" + p;
    return {};
}

int SkillOf(const SdRecord& row) {
    std::optional<int32_t> v = Util::ParseInt32(row.Get("skill"));
    return v ? *v : 0;
}

// Counts the grant, then moves the skill to the end of the list, so it appears there once however
// many pieces grant it.
void GrantSkill(Actor& a, int sid) {
    WornEquips* w = Util::alwaysget<WornEquips>(a.gameObject());
    ++w->skillGrants[sid];
    auto& list = a.SkillsInEquip;
    list.erase(std::remove(list.begin(), list.end(), sid), list.end());
    list.push_back(sid);
}

// With two pieces granting a skill, the first call leaves a count of 1 and keeps it in the list;
// the second drops the entry and removes the skill.
void RevokeSkill(Actor& a, int sid) {
    WornEquips* w = a.GetComponent<WornEquips>();
    int left = 0;
    if (w) {
        auto it = w->skillGrants.find(sid);
        if (it != w->skillGrants.end()) {
            left = --it->second;
            if (left <= 0) w->skillGrants.erase(it);
        }
    }
    if (left > 0) return;
    auto& list = a.SkillsInEquip;
    list.erase(std::remove(list.begin(), list.end(), sid), list.end());
}

void PutOnWeapon(Actor& a, const dbEquip& e, const SdRecord& row) {
    SkillList* l = SkillList::Of(&a);
    if (l) {
        const std::string wbm = row.Get("wbm");
        const std::string bullet = TemplatePath(wbm);
        if (!wbm.empty() && wbm.size() > 1 && bullet.empty())
            log::Error("equipment " + std::to_string(e.sdId) + ": bullet model " + wbm +
                       " not found");
        // Projectiles resolve the path themselves; none falls back to the
        // skill's own bullet.
        l->wbm = bullet.empty() ? std::string() : wbm;
    }
    const std::string model = TemplatePath(row.Get("resname"));
    GameObject* anchor = a.apoints.getAnchor(AAnchor::api_weapon);
    if (!model.empty() && anchor) {
        if (GameObject* w = Engine::Get().Instantiate(model)) {
            // TakeOffWeapon looks the model up under the anchor by this name, so both must build
            // it with WeaponName.
            w->setName(EquipWear::WeaponName(e.sdId));
            Util::setpid_keep_lscale(w, anchor);
            Util::setlayer(w, a.gameObject()->layer());
            // The worn model must not keep colliders of its own; the search includes those on
            // inactive children.
            std::vector<Collider*> cols;
            w->GetComponentsInChildren(cols, true);
            for (Collider* c : cols) Engine::Get().DestroyImmediate(c);
        }
    } else if (row.Get("resname").size() > 1) {
        log::Error("equipment " + std::to_string(e.sdId) + ": weapon model " + row.Get("resname") +
                   " not found");
    }
    if (l) {
        // As with paths, a value of one character or less means none and clears the sound of the
        // previous gun.
        const std::string wfs = row.Get("wfs"), whs = row.Get("whs");
        l->wfs = wfs.size() > 1 ? wfs : std::string();
        l->whs = whs.size() > 1 ? whs : std::string();
    }
}

void TakeOffWeapon(Actor& a, const dbEquip& e) {
    if (GameObject* anchor = a.apoints.getAnchor(AAnchor::api_weapon))
        if (GameObject* w = anchor->Find(EquipWear::WeaponName(e.sdId)))
            Engine::Get().DestroyImmediate(w);
    // The bullet goes with the gun even when its model never loaded; the
    // sounds stay until another gun sets them.
    if (SkillList* l = SkillList::Of(&a)) l->wbm.clear();
}

Actor* MakePet(Actor& a, const dbEquip& e, const SdRecord& row) {
    Actor* pet =
        MonsterSD::createActor(std::string_view(row.Get("resname")), nullptr, Actor::team_hero);
    if (!pet) {
        log::Error("equipment " + std::to_string(e.sdId) + ": pet " + row.Get("resname") +
                   " cannot be made");
        return nullptr;
    }
    GameObject* go = pet->gameObject();
    pet->apoints.InitHeroAnchor(*pet);
    pet->rmvFromTeam();
    pet->AddNavBody();
    go->setName(std::to_string(e.sdId));
    pet->master = &a;
    Engine::Get().DontDestroyOnLoad(go);
    // The pet goes without a floating hp bar, so each bar object found on the model is destroyed,
    // inactive ones included.
    std::vector<HpSliderAnchor*> bars;
    go->GetComponentsInChildren(bars, true);
    for (HpSliderAnchor* b : bars) Engine::Get().DestroyImmediate(b->gameObject());
    // PetOf matches on this uid. The object name holds only the table id, which two pets can
    // share.
    go->AddComponent<PetOfPiece>()->piece = e.uid;
    return pet;
}

}  // namespace

void PetOfPiece::Update() {
    Actor* pet = GetComponent<Actor>();
    Actor* m = pet ? pet->master.get() : nullptr;
    // Nothing moves while the pet is dead or its master is gone or inactive.
    if (!m || m->destroyed || pet->isDead() || !m->gameObject()->activeInHierarchy()) return;
    // Compares squares, so the default 8 metres is tested as 64. Height is left out: a master on a
    // floor above does not count as far away.
    if (Actor::distSqrXZ(pet, m) <= catchUpDistance * catchUpDistance) return;
    // The place depends on which of the master's two references holds this pet; a pet held by
    // neither stays where it is.
    GameObject* at = m->pet1.get() == pet   ? m->pet1_t_pos.get()
                     : m->pet2.get() == pet ? m->pet2_t_pos.get()
                                            : nullptr;
    if (!at) return;
    pet->transform().setPosition(at->transform().position());
    pet->transform().setRotation(m->transform().rotation());
}

Actor* EquipWear::PetOf(Actor& a, const dbEquip& e) {
    for (Actor* p : {a.pet1.get(), a.pet2.get()}) {
        if (!p || p->destroyed) continue;
        if (auto* tag = p->GetComponent<PetOfPiece>(); tag && tag->piece == e.uid) return p;
    }
    return nullptr;
}

void EquipWear::AttachRow(Actor& a, const dbEquip& e) {
    const SdRecord* row = EquipSD::table.Find(e.sdId);
    if (!row) {
        log::Error("equipment " + std::to_string(e.sdId) + " is not in the table");
        return;
    }
    // The skill goes to the wearer for every type of piece, pet pieces included, and DetachRow
    // revokes it from the wearer as well.
    if (int sid = SkillOf(*row); sid != 0) GrantSkill(a, sid);
    AttriUnit* target = &a;
    switch (e.etype) {
        case EquipSD::etype_cloth:
            if (std::string res = row->Get("resname"); !res.empty()) {
                // A costume name that resolves to no template is passed on to Cloth unchanged.
                const std::string path = TemplatePath(res);
                a.Cloth(path.empty() ? res : path);
            }
            break;
        case EquipSD::etype_gun:
            PutOnWeapon(a, e, *row);
            break;
        case EquipSD::etype_pet: {
            // Takes the first free place. Returning here or after a failed MakePet skips the
            // modifiers, which would otherwise land on the wearer, the initial target.
            Ref<Actor>* place = !a.pet1 ? &a.pet1 : !a.pet2 ? &a.pet2 : nullptr;
            if (!place) return;  // both pet places taken
            Actor* pet = MakePet(a, e, *row);
            if (!pet) return;
            *place = pet;
            a.GenPetTargetPos();
            a.ResetPetPos();
            pet->EnterAction<ActAutoAtk>();
            // A pet made while its wearer is inactive starts inactive too.
            if (!a.gameObject()->activeInHierarchy()) pet->gameObject()->SetActive(false);
            target = pet;
            break;
        }
        default:
            break;
    }
    // The last argument selects the direction: false applies the row, true in DetachRow takes it
    // back.
    amodifier::attach(*row, *target, false);
}

void EquipWear::DetachRow(Actor& a, const dbEquip& e) {
    const SdRecord* row = EquipSD::table.Find(e.sdId);
    if (!row) return;
    if (int sid = SkillOf(*row); sid != 0) RevokeSkill(a, sid);
    switch (e.etype) {
        case EquipSD::etype_cloth:
            a.UnCloth();
            break;
        case EquipSD::etype_gun:
            TakeOffWeapon(a, e);
            break;
        case EquipSD::etype_pet: {
            Actor* pet = PetOf(a, e);
            // Without its pet the piece has no modifiers to take back, and falling through would
            // remove them from the wearer, who never got them.
            if (!pet) return;
            // The reference is cleared before the pet is destroyed, which frees the place for the
            // next pet piece.
            if (a.pet1.get() == pet) a.pet1.reset();
            if (a.pet2.get() == pet) a.pet2.reset();
            Engine::Get().DestroyImmediate(pet->gameObject());
            return;  // its modifiers went with it
        }
        default:
            break;
    }
    amodifier::attach(*row, a, true);
}

void EquipWear::LevelBonus(Actor& a, const dbEquip& e, int32_t slvl, bool inv) {
    AttriUnit* target = &a;
    if (e.etype == EquipSD::etype_pet) {
        target = PetOf(a, e);
        if (!target) return;
    }
    const int attr = EquipSD::getStrengthModifyAttr(e.sdId);
    std::optional<float> f = EquipSD::StrengthFactor(e.sdId);
    // Checked before the factor, so a piece without a main attribute does not log a missing
    // "sfactor".
    if (attr <= 0) return;
    if (!f) {
        log::Error("equipment " + std::to_string(e.sdId) + ": \"sfactor\" is missing");
        return;
    }
    if (!AAttri::is_slot(attr) || *f < 0.0001f) return;
    // Level 10 with a factor of 1.5 gives 15. Taking the bonus off needs the level it was put on
    // with, or a remainder stays on the attribute.
    const float bonus = float(slvl) * *f;
    if (inv)
        target->mCurAttri.shiftv(attr, 0.f, bonus);
    else
        target->mCurAttri.shiftv(attr, bonus);
}

// The row comes first because it makes the pet that LevelBonus looks up.
void EquipWear::Attach(Actor& a, const dbEquip& e) {
    AttachRow(a, e);
    LevelBonus(a, e, e.level, false);
}

// The bonus comes off first, while the pet can still be found.
void EquipWear::Detach(Actor& a, const dbEquip& e) {
    LevelBonus(a, e, e.level, true);
    DetachRow(a, e);
}

void HeroWearer::Attach(const dbEquip& e) {
    if (Actor* h = Actor::Hero()) EquipWear::Attach(*h, e);
}

void HeroWearer::Detach(const dbEquip& e) {
    if (Actor* h = Actor::Hero()) EquipWear::Detach(*h, e);
}

// Swaps only the bonus, leaving model, pet and skill in place: from level 3 to 4 with factor 2 it
// takes off 6 and adds 8.
void HeroWearer::ChangeLevel(const dbEquip& e, int32_t oldLvl, int32_t newLvl) {
    Actor* h = Actor::Hero();
    if (!h) return;
    EquipWear::LevelBonus(*h, e, oldLvl, true);
    EquipWear::LevelBonus(*h, e, newLvl, false);
}

}  // namespace qv
