/*
 * Drives a buff from its table row to its undo. Both Init overloads store the source and row,
 * place the object, then let Setup choose the behaviour by sd->type: an attribute shift, a
 * repeating ontime callback, or colliders whose contacts come back through OnEnter and OnLeave.
 * Setup steps with something to take back leave it in mDestroyCB, and End runs that once, whether
 * reached from Kill or from the object's destruction. Ticks, hits and action changes can end the
 * buff from inside its own calls, so a Ref to itself is tested before members are touched again.
 */
#include "combat/buffs/buff.h"

#include <algorithm>

#include "combat/actions/act_auto_atk.h"
#include "combat/actions/act_hit_back.h"
#include "combat/actions/act_iced.h"
#include "combat/actor/actor.h"
#include "combat/buffs/buff_list.h"
#include "combat/damage/hurt_text_canvas.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/physics/physics_components.h"
#include "shell/main.h"

namespace qv {

namespace {
// Separate tags let ResetLiveTime restart the life timer without disturbing the tick rhythm.
constexpr int kTagLife = 7401;
constexpr int kTagTick = 7402;

bool Alive(const Actor* a) {
    return a && !a->destroyed && !a->gameObject()->destroyed() && !a->isDead();
}

// Frozen look: every renderer the unit lets the ice replace wears Main's ice
// material while at least one ice buff holds it.
void IceLook(Actor& a, bool on) {
    // Taking the look off clears only overrides equal to this same name, so a material set by
    // something else in the meantime stays.
    const std::string mat = Main::inst ? Main::inst->IceMat : std::string("ice");
    std::vector<MeshRenderer*> rs;
    for (auto& g : a.rendersForMatReplace)
        if (GameObject* go = g.get()) go->GetComponents(rs);
    for (MeshRenderer* r : rs) {
        if (on)
            r->overrideMaterial = mat;
        else if (r->overrideMaterial == mat)
            r->overrideMaterial.clear();
    }
}
}  // namespace

// The index is taken before the push, so it is this buff's own place and the destructor can remove
// it without a search.
Buff::Buff() : existingAt_(existing_.size()) {
    existing_.push_back(this);
}

Buff::~Buff() {
    // The last one takes this one's place.
    Buff* last = existing_.back();
    // With buffs A, B, C, destroying A puts C at index 0 and sets C's index to 0 before the pop.
    // When this buff is itself the last, both assignments change nothing.
    existing_[existingAt_] = last;
    last->existingAt_ = existingAt_;
    existing_.pop_back();
}

ColliTriggerReSender* ColliTriggerReSender::get(GameObject* go) {
    if (auto* r = go->GetComponent<ColliTriggerReSender>()) return r;
    return go->AddComponent<ColliTriggerReSender>();
}

// Built afresh on each use, so the actor is null once the giver no longer exists; ChgHp relies on
// that.
HitSource Buff::Source() const {
    return HitSource{atker.get(), atks_add};
}

void Buff::InitCommon(const HitSource& src, const BuffSD* row) {
    atker = src.actor;
    atks_add = src.atks_add;
    sd = row;
    gameObject()->SetActive(true);
}

void Buff::Init(const HitSource& src, const BuffSD* row, const Vec3& pos, int gidx) {
    InitCommon(src, row);
    owner.reset();
    isOnGround = true;
    groundidx = gidx;
    // Placement comes before Setup, because Setup may already run the first tick.
    transform().setPosition(pos);
    Setup();
}

void Buff::Init(const HitSource& src, const BuffSD* row, Actor& a) {
    InitCommon(src, row);
    owner = &a;
    isOnGround = false;
    a.apoints.Place2Slot(gameObject(), row->epos);
    Setup();
}

// Used for rows that cannot work: the buff has no effect and removes itself after kBadBuffLife,
// not in the middle of Init.
void Buff::Vanish() {
    CancelInvoke(kTagLife);
    Invoke([this] { Kill(); }, kBadBuffLife, kTagLife);
}

void Buff::StartTicks() {
    // Every aff_i seconds, the first tick at once.
    Ref<Buff> self(this);
    if (ontime) ontime();
    // The first tick may have ended or destroyed this buff; self is tested first because ended_
    // can be read only while the object exists.
    if (!self || ended_) return;
    InvokeRepeating(
        [this] {
            if (ontime && !ended_) ontime();
        },
        sd->aff_i, sd->aff_i, kTagTick);
}

// Applies to inactive child colliders too. A collider added by SetupArea must exist before this
// runs, or it gets neither layer nor relay.
void Buff::SetupColliders(int layer, bool trigger, bool frozenBody) {
    std::vector<Collider*> cols;
    gameObject()->GetComponentsInChildren(cols, true);
    for (Collider* c : cols) {
        c->gameObject()->setLayer(layer);
        c->isTrigger = trigger;
        // A frozen body: moved with its holder, never pushed.
        if (frozenBody) c->bodyType = BodyType::Kinematic;
        c->Refresh();
        if (trigger) {
            // The callbacks hold a Ref instead of a bare pointer, so a contact reported after the
            // buff is gone is dropped.
            Ref<Buff> self(this);
            ColliTriggerReSender::get(c->gameObject())
                ->set(
                    [self](GameObject& o) {
                        if (Buff* b = self.get()) b->OnEnter(o);
                    },
                    [self](GameObject& o) {
                        if (Buff* b = self.get()) b->OnLeave(o);
                    });
        }
    }
}

void Buff::Setup() {
    Ref<Buff> self(this);
    Actor* o = owner.get();
    const int type = sd->type;
    // Area, contact and ice kinds are not listed: the first two can lie on the ground, and
    // SetupIce returns by itself when there is no owner.
    const bool needsOwner = type == BuffSD::type_speed || type == BuffSD::type_hp ||
                            type == BuffSD::type_dhit || type == BuffSD::type_c_buff ||
                            type == BuffSD::type_st_buff || type == BuffSD::type_wd;
    if (type < BuffSD::type_speed || type > BuffSD::type_wd) {
        Vanish();
        return;
    }
    if (needsOwner && !o) {
        log::Error("buff type error");
        Vanish();
        return;
    }
    // The side a unit's shield or contact field acts for is its team's.
    const bool heroSide = o && o->team() == Actor::team_hero;
    switch (type) {
        case BuffSD::type_speed:
            SetupSpeed(*o);
            break;
        case BuffSD::type_hp:
            ontime = [this] { ChgHp(owner.get(), sd->arg1); };
            StartTicks();
            break;
        case BuffSD::type_dhit:
            SetupColliders(heroSide ? Main::LayerDHitMonsterBullet : Main::LayerDHitHeroBullet,
                           false, heroSide);
            break;
        case BuffSD::type_c_buff:
            SetupColliders(heroSide ? Main::LayerHeroBullet : Main::LayerMonsterBullet, true,
                           heroSide);
            break;
        case BuffSD::type_st_buff:
            SetupStackTicks();
            break;
        case BuffSD::type_area_hp:
        case BuffSD::type_chit_hp:
            SetupArea(type);
            break;
        case BuffSD::type_ice:
            SetupIce(o);
            break;
        case BuffSD::type_wd:
            SetupUnhurt(*o);
            break;
    }
    // A setup step can end the buff, and a life timer must not be started on one that has ended.
    if (!self || ended_) return;
    ResetLiveTime();
}

// Speed: the holder's move speed times arg1 while it lasts.
void Buff::SetupSpeed(Actor& o) {
    AAttri& c = o.mCurAttri;
    const float v = c.getv(AAttri::mspeed);
    // With speed 4 and arg1 0.5, delta is -2 and the holder moves at 2. The undo captures that
    // delta instead of recomputing it, since the speed may have changed by then.
    const float delta = v * sd->arg1 - v;
    c.shiftv(AAttri::mspeed, delta);
    mDestroyCB = [own = Ref<Actor>(&o), delta] {
        if (Actor* a = own.get(); a && !a->destroyed)
            a->mCurAttri.shiftv(AAttri::mspeed, 0.f, delta);
    };
}

// Every tick gives the holder the buff of row arg1.
void Buff::SetupStackTicks() {
    // The giver of this buff is passed on as the source. Add restarts the life of a buff already
    // in its slot, so ticks shorter than that life keep it going.
    ontime = [this] {
        Actor* a = owner.get();
        if (Alive(a)) BuffList::Of(*a).Add(Source(), int(sd->arg1));
    };
    StartTicks();
}

// A field on the ground (area_hp: radius arg1, arg2 each tick to whoever is
// inside) or a contact field (chit_hp: arg1 on touch), on the layer of the
// side it hits.
void Buff::SetupArea(int type) {
    // A collider that came with the effect template is kept, and arg1 then does not set the
    // radius.
    if (type == BuffSD::type_area_hp && !gameObject()->GetComponentInChildren<Collider>(true)) {
        auto* c = AddComponent<Collider>();
        c->shape = ShapeType::Circle;
        c->radius = sd->arg1;
        c->center = Vec3(0);
    }
    const int layer = sd->at == BuffSD::at_hero      ? Main::LayerMonsterBullet
                      : sd->at == BuffSD::at_monster ? Main::LayerHeroBullet
                      : sd->at == BuffSD::at_both    ? Main::LayerMonsterHeroBullet
                                                     : 0;
    SetupColliders(layer, true,
                   layer == Main::LayerMonsterHeroBullet || layer == Main::LayerHeroBullet);
    // A contact field needs no ticks; OnEnter does its work.
    if (type != BuffSD::type_area_hp) return;
    ontime = [this] {
        std::vector<Ref<Actor>> in = inArea_;  // a tick may change the list
        Ref<Buff> me(this);
        for (auto& r : in) {
            if (!me || ended_) return;
            ChgHp(r.get(), sd->arg2);
        }
    };
    StartTicks();
}

// Ice: the holder stops (its animation too) until the last ice on it ends;
// arg1 (when not 0) each tick.
void Buff::SetupIce(Actor* o) {
    if (!o) return;
    Ref<Buff> self(this);
    BuffList& bl = BuffList::Of(*o);
    // Ice buffs in different layers can overlap, so only the first freezes. With two active, the
    // first to end lowers the count to 1 and returns; the second reaches 0 and thaws the holder.
    if (bl.iceCount_++ == 0) {
        o->mCanPlayAni = false;
        IceLook(*o, true);
    }
    // Set before EnterAction, so that if the action change ends this buff, the count and the look
    // are still undone.
    mDestroyCB = [own = Ref<Actor>(o)] {
        Actor* a = own.get();
        if (!a || a->destroyed) return;
        BuffList& l = BuffList::Of(*a);
        if (l.iceCount_ > 0 && --l.iceCount_ > 0) return;  // still frozen by another
        a->mCanPlayAni = true;
        IceLook(*a, false);
        // Only a holder still in the iced action goes back to attacking; in another action, its
        // current animation is just played again.
        if (dynamic_cast<ActIced*>(a->curAction.get())) {
            a->EnterAction<ActAutoAtk>();
        } else {
            const std::string last = a->mCurAni;
            if (!last.empty()) a->PlayAni(last);
        }
    };
    o->EnterAction<ActIced>();
    if (!self) return;
    if (sd->arg1 != 0.f) {
        ontime = [this] { ChgHp(owner.get(), sd->arg1); };
        StartTicks();
    }
}

// wd: the holder takes no hurt while it lasts (one more wd on it).
void Buff::SetupUnhurt(Actor& o) {
    o.mCurAttri.shiftv(AAttri::wd, 1.f);
    mDestroyCB = [own = Ref<Actor>(&o)] {
        if (Actor* a = own.get(); a && !a->destroyed) a->mCurAttri.shiftv(AAttri::wd, 0.f, 1.f);
    };
}

void Buff::ResetLiveTime() {
    if (ended_ || !sd) return;
    CancelInvoke(kTagLife);
    // A negative life starts no timer, so such a buff stays until something removes it.
    if (sd->life >= 0.f) Invoke([this] { Kill(); }, sd->life, kTagLife);
}

// A chg of 30 heals by 30, while -1.5 hits with the source scaled by 1.5. Healing works without
// the giver; a hit is skipped once the giver is gone.
void Buff::ChgHp(Actor* a, float chg) {
    if (!Alive(a)) return;
    if (chg > 0.f) {
        GameLogic::SkillAddHp(a, chg);
        return;
    }
    const HitSource src = Source();
    if (!src.actor) return;
    // The hit may destroy the target, so the text is shown only if it still exists.
    Ref<Actor> target(a);
    const damageshow r = GameLogic::CalcHurt(src, a, -chg);
    if (Actor* t = target.get(); t && !t->destroyed)
        HurtTextCanvas::show(t, r, t->apoints.getAnchorPos(AAnchor::api_hurtpos));
}

void Buff::OnEnter(GameObject& other) {
    if (ended_ || !sd) return;
    Actor* u = other.GetComponent<Actor>();
    if (!u || u->destroyed) return;
    switch (sd->type) {
        case BuffSD::type_c_buff:
            if (Alive(u)) BuffList::Of(*u).Add(Source(), int(sd->arg1));
            break;
        case BuffSD::type_area_hp:
            // A unit touching with more than one collider is listed once, so a tick affects it
            // once.
            if (std::none_of(inArea_.begin(), inArea_.end(), [u](auto& r) { return r == u; }))
                inArea_.emplace_back(u);
            break;
        case BuffSD::type_chit_hp: {
            if (!Alive(u)) return;
            Ref<Actor> ur(u);
            ChgHp(u, sd->arg1);
            // arg2 is a buff row id here, and values up to 0.01 mean none. With arg1 -0.5 and arg2
            // 12, the touch hits at 0.5, then gives buff 12 if the unit survived.
            if (Actor* t = ur.get(); t && !ended_ && sd->arg2 > 0.01f && Alive(t))
                BuffList::Of(*t).Add(Source(), int(sd->arg2));
            break;
        }
        default:
            break;
    }
}

void Buff::OnLeave(GameObject& other) {
    if (sd && sd->type == BuffSD::type_area_hp) {
        Actor* u = other.GetComponent<Actor>();
        // Entries whose unit no longer exists are swept out along with the one leaving.
        std::erase_if(inArea_, [u](auto& r) { return !r || r == u; });
    }
}

void Buff::End() {
    if (ended_) return;
    // Set before the undo runs, so a nested Kill or the later OnDestroy returns at once and
    // nothing is undone twice.
    ended_ = true;
    CancelInvoke();
    ontime = nullptr;
    if (auto cb = std::move(mDestroyCB)) {
        mDestroyCB = nullptr;
        cb();
    }
    if (Actor* a = owner.get(); a && sd) {
        // Reads blist directly because BuffList::Of would create a list for a unit that has none.
        if (auto* bl = dynamic_cast<BuffList*>(a->blist.get())) {
            auto& slot = bl->buffs_[size_t(sd->ltype)];
            // The slot may already hold a different buff, which must not be cleared.
            if (slot == this) slot.reset();
        }
    }
    if (isOnGround) {
        auto it = GroundBuffMgr::buffs_.find(groundidx);
        // An expired entry is erased as well, since it would otherwise stay in the map and be
        // counted.
        if (it != GroundBuffMgr::buffs_.end() && (it->second == this || !it->second))
            GroundBuffMgr::buffs_.erase(it);
    }
}

void Buff::Kill() {
    // Ending first makes the undo happen now, whenever the engine gets to destroying the object.
    End();
    Engine::Get().Destroy(gameObject());
}

}  // namespace qv
