/*
 * Gives a unit indexed points to attach things to. Init finds or makes the objects and fills the
 * index table, and lookups fall back to the unit's own object when an entry is empty. Weapon-buff
 * objects instead hang from slot holders that Place2Slot makes on first use, normally under a
 * separate follow object; Update moves that object with the unit and turns the holders.
 */
#include "combat/actor/anchor.h"

#include "combat/actor/actor.h"
#include "combat/actor/hp_slider.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/main.h"
#include "shell/util_objects.h"

namespace qv {

namespace {

void FillPoints(FirePoints& fp, GameObject* root, const std::string& set) {
    auto at = [&](const char* leaf) -> Ref<GameObject> { return root->Find(set + "/" + leaf); };
    fp.firePoint1 = at("1");
    fp.firePoint2 = {at("2_1"), at("2_2")};
    fp.firePoint3 = {at("3_1"), at("3_2"), at("3_3")};
}

}  // namespace

void AAnchor::Init(Actor& a) {
    GameObject* go = a.gameObject();
    self_ = go;
    Engine& e = Engine::Get();
    // The guard keeps a second Init from making another follow object. It is created without a
    // parent, so it takes the unit's position in Update but not its rotation.
    if (!followtf) {
        GameObject* f = e.Create("posf");
        f->transform().setPosition(go->transform().position());
        e.DontDestroyOnLoad(f);
        followtf = f;
    }
    if (!a.ap_hp) {
        GameObject* hp = go->Find("hpSlider");
        if (!hp) {
            hp = e.Create("hpSlider", go);
            Util::zerol(hp->transform());
        }
        a.ap_hp = hp;
    }
    Util::alwaysget<HpSliderAnchor>(a.ap_hp.get());
    // These are copies of the references as they stand now. A slot holder made later is not in the
    // table, so Place2Slot works on the members instead.
    points = {Ref<GameObject>(go), a.ap_hurtpos, a.ap_weapon, a.ap_fpoint,
              a.ap_foot,           a.ap_hp,      followtf,    wbuffSlots,
              wbuffSlots2};
}

void AAnchor::InitHeroAnchor(Actor& a) {
    GameObject* fp = a.gameObject()->Find("firePoints");
    if (!fp || fp->children().empty()) {
        log::Error("hero multi shoot points not found!");
        return;
    }
    MultiShootConfig.clear();
    for (size_t i = 0; i < fp->children().size(); ++i) {
        HeroFirePointConfig c;
        FillPoints(c.fowrard, fp, "f");
        FillPoints(c.back, fp, "b");
        FillPoints(c.slope.left, fp, "sl");
        FillPoints(c.slope.right, fp, "sr");
        FillPoints(c.horizontal.left, fp, "hl");
        FillPoints(c.horizontal.right, fp, "hr");
        MultiShootConfig.push_back(std::move(c));
    }
}

GameObject* AAnchor::getAnchor(int idx) const {
    if (idx < 0 || idx >= api_num) idx = 0;
    if (GameObject* p = points[size_t(idx)].get()) return p;
    return self_.get();
}

Vec3 AAnchor::getAnchorPos(int idx) const {
    GameObject* g = getAnchor(idx);
    return g ? g->transform().position() : Vec3(0);
}

void AAnchor::Place2Slot(GameObject* sub, int apoint) {
    if (!sub) return;
    if (apoint == api_wbuff_slot || apoint == api_wbuff_slot2) {
        Ref<GameObject>& holder = apoint == api_wbuff_slot ? wbuffSlots : wbuffSlots2;
        GameObject* parent = followtf.get() ? followtf.get() : self_.get();
        if (!holder) {
            GameObject* h = Engine::Get().Create("wb", parent);
            Util::zerol_rp(h->transform());
            holder = h;
        }
        GameObject* h = holder.get();
        Util::setpid_keep_lscale(sub, h);
        const auto& kids = h->children();
        // sub is already among the children, so it is counted. The division is in whole numbers:
        // two children stand at 0 and 90, three at 0, 60 and 120, and seven are 25 apart.
        int step = kids.empty() ? 0 : 180 / int(kids.size());
        for (size_t i = 0; i < kids.size(); ++i)
            kids[i]->transform().setLocalEulerAngles(Vec3(0, float(int(i) * step), 0));
        return;
    }
    Util::setpid_keep_lscale(sub, getAnchor(apoint));
}

void AAnchor::Update(Actor& a) {
    // Until the first slot holder exists nothing is moved, and the follow object stays where it
    // was.
    if (!wbuffSlots && !wbuffSlots2) return;
    if (GameObject* f = followtf.get()) f->transform().setPosition(a.transform().position());
    float speed = Main::inst ? Main::inst->WeaponBuffRotSpeed : 200.f;
    float dy = speed * Engine::Get().clock().deltaTime();
    for (GameObject* h : {wbuffSlots.get(), wbuffSlots2.get()})
        if (h)
            h->transform().setLocalRotation(QuatAngleAxis(dy, Up()) *
                                            h->transform().localRotation());
}

void AAnchor::ShowFollow(bool bshow) {
    if (GameObject* f = followtf.get()) f->SetActive(bshow);
}

void AAnchor::OnDestroy() {
    // The follow object is no child of the unit, so it has to be destroyed separately. The engine
    // may already be gone at this point, hence the check before Get.
    if (GameObject* f = followtf.get(); f && Engine::Exists()) Engine::Get().Destroy(f);
    followtf.reset();
}

}  // namespace qv
