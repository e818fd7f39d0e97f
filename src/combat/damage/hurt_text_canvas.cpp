/*
 * Turns hit outcomes into floating numbers over units and hands out hp bars. A hit goes into the
 * struck unit's own ring and puts that unit on a shared list; a repeating tick walks the list,
 * takes the oldest entries and places a text clone for each, which then rises, fades and destroys
 * itself. The pacing state (last show time, stack, scatter index) sits on the unit, so it outlives
 * any one canvas. Bars can be cloned with no canvas present.
 */
#include "combat/damage/hurt_text_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/actor/actor.h"
#include "combat/actor/hp_slider.h"
#include "platform/anim/unit_motion.h"
#include "platform/core/engine.h"
#include "platform/core/render_components.h"
#include "platform/ui/world_widgets.h"
#include "shell/effects_out.h"

namespace qv {

HurtTextCanvas* HurtTextCanvas::inst = nullptr;
std::vector<Ref<Actor>> HurtTextCanvas::actors;

namespace {

double RealNow() {
    return Engine::Get().clock().realtimeSinceStartup();
}

// Copies the template under the canvas or, when the template is unset or gone, builds a bare
// object, so callers get a bar either way.
HpBar* CloneBar(const Ref<GameObject>& tpl, int kind) {
    Engine& e = Engine::Get();
    GameObject* parent = HurtTextCanvas::inst ? HurtTextCanvas::inst->gameObject() : nullptr;
    GameObject* go = nullptr;
    if (GameObject* t = tpl.get()) {
        go = e.Instantiate(t, parent);
        if (go) go->SetActive(true);
    }
    if (!go) go = e.Create("hpbar", parent);
    HpBar* bar = go->GetComponent<HpBar>();
    if (!bar) {
        bar = go->AddComponent<HpBar>();
        bar->fill = HpBar::KindFill(kind);  // a template's bar keeps its own colour
    }
    bar->kind = kind;
    return bar;
}

}  // namespace

HurtTextCanvas::HurtTextCanvas() {
    inst = this;
}
HurtTextCanvas::~HurtTextCanvas() {
    // A newer canvas may already have replaced inst; clearing it unconditionally would unregister
    // that one.
    if (inst == this) inst = nullptr;
}

void HurtTextCanvas::Fields(FieldVisitor& v) {
    v.Field("red", red);
    v.Field("cheng", cheng);
    v.Field("green", green);
    v.Field("hpSlider", hpSlider);
    v.Field("hpSliderHero", hpSliderHero);
    v.Field("rollSliderHero", rollSliderHero);
    v.Field("heroDummySlider", heroDummySlider);
}

void HurtTextCanvas::Start() {
    // The first tick comes a full interval after the start; show() covers the wait by putting up a
    // lone number itself.
    InvokeRepeating([this] { showTick(); }, showHurtInterval, showHurtInterval);
}

void HurtTextCanvas::show(Actor* behit, const damageshow& d, const Vec3& spos) {
    if (Actor::Gone(behit)) return;
    // A miss passes with num 0. Any other outcome of 0 ends here, before the flash and before it
    // takes a ring slot.
    if (d.num == 0 && d.type != damageshow::etype::miss) return;
    if (d.type != damageshow::etype::miss && d.type != damageshow::etype::addhp)
        if (auto* m = behit->GetComponent<UnitMotion>()) m->Flash();  // the white hit flash
    int slot = behit->dl.useFreeIdx();
    if (slot < 0) return;  // ring full: dropped
    auto& entry = behit->dl.damages[size_t(slot)];
    entry.show = d;
    entry.pos = spos - behit->transform().position();
    // inHurtList mirrors membership in actors, so a unit hit ten times between ticks is listed
    // once. Whoever removes a unit from the list must clear the flag, or its later numbers would
    // wait for ever.
    if (!behit->inHurtList) {
        actors.emplace_back(behit);
        behit->inHurtList = true;
    }
    // The constructor sets inst, so the condition below already finds the new canvas.
    if (!inst && fx::Drawn()) Engine::Get().Create("HurtTexts")->AddComponent<HurtTextCanvas>();
    // A count of 1 means nothing older waits, so order is kept. With the last number 0.3 s old
    // this one appears now; at 0.1 s it waits for a tick.
    if (behit->dl.count == 1 && RealNow() - behit->showHurtTxtLastTime > showHurtInterval && inst)
        inst->showOne(behit, 0);
}

void HurtTextCanvas::showTick() {
    // The index moves on only past units that stay: an erase shifts the next unit into place i,
    // which the following pass then looks at.
    for (size_t i = 0; i < actors.size();) {
        Actor* a = actors[i].get();
        if (Actor::Gone(a) || a->dl.count <= 0) {
            if (a) a->inHurtList = false;
            actors.erase(actors.begin() + long(i));
            continue;
        }
        ++i;
        // The gap is shorter than the 0.2 s tick, so a number from the previous tick does not hold
        // this one back, while one that show() put up 0.1 s ago does.
        if (RealNow() - a->showHurtTxtLastTime < kMinGap) continue;
        // Up to three a tick, each to its own side (the scatter in showOne).
        for (int k = 0; k < 3 && a->dl.count > 0; ++k) showOne(a, 0);
    }
}

Vec3 HurtTextCanvas::overHead(const Actor& a) {
    Vec3 top = a.transform().position() + Vec3(0, 2 * a.bodyHalfSize.y, 0);
    if (a.apoints.getAnchor(AAnchor::api_hp)) {
        // The bar's place, but never below the top of the body.
        Vec3 bar = a.apoints.getAnchorPos(AAnchor::api_hp);
        return {bar.x, std::max(bar.y, top.y), bar.z};
    }
    return top;
}

bool HurtTextCanvas::showOne(Actor* a, float offset) {
    int slot = a->dl.pollOne();
    if (slot < 0) return false;
    Camera* cam = Camera::main();
    if (!cam) return false;  // consumed, not shown
    const HurtDamage& dmg = a->dl.damages[size_t(slot)];
    using E = damageshow::etype;
    const char* color = "cheng";
    const Ref<GameObject>* tpl = &cheng;
    // Heals are tested first, so the hero's own heal is green although his other numbers are red.
    // A miss is red on any unit.
    if (dmg.show.type == E::addhp) {
        color = "green";
        tpl = &green;
    } else if (dmg.show.type == E::miss || a == Actor::Hero()) {
        color = "red";
        tpl = &red;
    }
    Engine& e = Engine::Get();
    GameObject* go = nullptr;
    if (GameObject* t = tpl->get()) go = e.Instantiate(t, gameObject());
    if (!go) go = e.Create("hurt", gameObject());
    // Kept inactive until text and place are set: OnEnable copies the position into prePos and
    // Update places the number from it, so switching it on earlier would pin it to the wrong spot.
    go->SetActive(false);
    HurtText* ht = go->GetComponent<HurtText>();
    if (!ht) ht = go->AddComponent<HurtText>();
    ht->color = color;
    ht->crit = dmg.show.type == E::crit;
    // Draw() reads these marks: S draws nothing and a leading B is cut off, so a critical 120 is
    // stored as B120 and drawn as 120.
    if (dmg.show.type == E::miss)
        ht->ptext = "S";
    else
        ht->ptext = (dmg.show.type == E::crit ? "B" : "") + std::to_string(dmg.show.num);
    const Transform& ct = cam->gameObject()->transform();
    // Over the unit's head rather than on the hit (the hero's own numbers
    // beside his bar, off his body); one after another they scatter sideways
    // in a fixed pattern and a quick run of them stacks upward.
    const double now = RealNow();
    // Must run before showHurtTxtLastTime is renewed below. Numbers at 0, 0.2 and 0.4 s after a
    // pause get stacks 0, 1 and 2, the last lifted by 0.64.
    a->hurtTxtStack =
        now - a->showHurtTxtLastTime < kStackWindow ? std::min(a->hurtTxtStack + 1, kMaxStack) : 0;
    static constexpr float kScatter[] = {0, 0.5f, -0.5f, 0.25f, -0.75f, 0.75f, -0.25f};
    // The sequence wraps after the seven entries; entry 2 gives -0.5 x 1.4 = -0.7, to the left on
    // screen.
    const float side =
        kScatter[size_t(a->hurtTxtSeq++) % std::size(kScatter)] * kScatterWidth + offset;
    const bool onHero = a == Actor::Hero();
    // Lifted and stacked along the camera's up, so they climb the screen.
    const float lift = (onHero ? kHeroLift : kHeadLift) + kStackStep * float(a->hurtTxtStack);
    Vec3 pos = overHead(*a) + ct.up() * lift;
    pos += ct.right() * (side + (onHero ? kHeroAside : 0.f));
    // Pulled towards the camera by three half-depths of the body, so the body does not cover the
    // number.
    pos -= ct.forward() * (3.f * a->bodyHalfSize.z);
    go->transform().setPosition(pos);
    go->SetActive(true);
    a->showHurtTxtLastTime = float(RealNow());
    ++shownCount;
    return true;
}

// Type 0 asks for the hero's bar; any other value gives the ordinary one.
HpBar* HurtTextCanvas::cloneHpSlider(int type) {
    if (type == 0) return CloneBar(inst ? inst->hpSliderHero : Ref<GameObject>(), 1);
    return CloneBar(inst ? inst->hpSlider : Ref<GameObject>(), 0);
}
HpBar* HurtTextCanvas::cloneRollSliderRoll() {
    return CloneBar(inst ? inst->rollSliderHero : Ref<GameObject>(), 3);
}
HpBar* HurtTextCanvas::cloneHeroDummySlider() {
    return CloneBar(inst ? inst->heroDummySlider : Ref<GameObject>(), 2);
}
void HurtTextCanvas::destroyHpSlider(HpBar* s) {
    if (s && Engine::Exists()) Engine::Get().Destroy(s->gameObject());
}

void HurtText::OnEnable() {
    prePos = transform().position();
    age_ = 0;
}

float HurtText::Scale(bool crit, float age) {
    if (!crit) return 1;
    if (!(age > 0)) return 0.6f;
    if (age < kPopRise) return 0.6f + (kPopPeak - 0.6f) * (age / kPopRise);
    if (age < kPopSettle) {
        float k = (age - kPopRise) / (kPopSettle - kPopRise);
        k = k * k * (3 - 2 * k);
        return kPopPeak + (kCritSize - kPopPeak) * k;
    }
    return kCritSize;
}

void HurtText::Draw() {
    // A miss has no number to show; S is its mark in the hit list.
    if (ptext.empty() || ptext == "S") return;
    auto* w = GetComponent<WorldText>();
    if (!w) {
        // Layer and text are fixed at the first draw, so crit and ptext must be set before it;
        // colour, size and offset are renewed on each draw.
        w = AddComponent<WorldText>();
        w->shadow = true;
        w->layer = crit ? 1 : 0;  // crits over every bar and plain number
        w->text = ptext[0] == 'B' ? ptext.substr(1) : ptext;
    }
    Color c{1, 0.6f, 0.18f, 1};  // cheng: orange
    if (crit)
        c = {1, 0.97f, 0.3f, 1};  // lemon
    else if (color == "red")
        c = {1, 0.3f, 0.25f, 1};
    else if (color == "green")
        c = {0.4f, 0.92f, 0.45f, 1};
    // With time 1.8 the fade starts at 1.3, and at 1.55 alpha is 0.5. A time under half a second
    // fades from the start.
    const float fadeFrom = std::max(0.f, time - 0.5f);
    if (age_ > fadeFrom) c.a = std::clamp(1 - (age_ - fadeFrom) / 0.5f, 0.f, 1.f);
    w->color = c;
    w->fontSize = kFontSize * Scale(crit, age_);
    w->offset = Vec3(0, 0.6f * std::min(age_, 1.f), 0);
}

void HurtText::Start() {
    Ref<GameObject> go(gameObject());
    // The callback holds a Ref instead of this, so an object destroyed earlier is simply not
    // found.
    Invoke(
        [go] {
            if (GameObject* g = go.get()) Engine::Get().Destroy(g);
        },
        time);
}

void HurtText::Update() {
    // Computed afresh from prePos each frame, so yOffset is an absolute height and does not add
    // up.
    transform().setPosition(prePos + Vec3(0, 2 * yOffset, 0));
    float dt = Engine::Get().clock().deltaTime();
    // A negative step or one above a second is left out, so a long stall does not jump the number
    // to its end.
    if (dt >= 0 && dt <= 1) age_ += dt;
    if (fx::Drawn()) Draw();
}

}  // namespace qv
