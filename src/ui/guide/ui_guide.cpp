/*
 * Drives the guide overlay from a mark's request to the saved step. The static Show skips finished
 * steps, picks the hand and panels, places the overlay among its siblings and measures the widget;
 * the member Show then opens it at once or sets a delay that Update watches. Update closes the
 * hole in and moves the hands. Hide records the step if the overlay was really visible, so CurIdx
 * and CurStep must stay set until then.
 */
#include "ui/guide/ui_guide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/guide/guide_progress.h"
#include "ui/guide/guide_ui.h"

namespace qv {

UIGuide* UIGuide::inst = nullptr;

namespace {
RectTransform* RT(const Ref<GameObject>& r) {
    GameObject* g = r.get();
    return g ? g->GetComponent<RectTransform>() : nullptr;
}
void SetActive(const Ref<GameObject>& r, bool on) {
    if (GameObject* g = r.get(); g && g->activeSelf() != on) g->SetActive(on);
}
double RealNow() {
    return Engine::Get().clock().realtimeSinceStartup();
}
}  // namespace

UIGuide::UIGuide() {
    if (inst) log::Error("Exception UIGuid inst !=null");
    inst = this;
}

UIGuide::~UIGuide() {
    if (inst == this) inst = nullptr;
}

void UIGuide::Fields(FieldVisitor& v) {
    v.Field("view", view);
    v.Field("mask", mask);
    v.Field("l", l);
    v.Field("r", r);
    v.Field("u", u);
    v.Field("d", d);
    v.Field("sideEff", sideEff);
    v.Field("tip", tip);
    v.Field("tapAni", tapAni);
    v.Field("tapAniFrames", tapAniFrames);
    v.Field("tapMove", tapMove);
    v.Field("InitSize", InitSize);
}

void UIGuide::Awake() {
    SetActive(view, false);
    if (GameObject* up = gameObject()->parent()) {
        const auto& sib = up->children();
        auto it = std::find(sib.begin(), sib.end(), gameObject());
        // Remembers the following sibling, not an index, because indices shift as screens come and
        // go. When the overlay is last there is nothing to remember, and Stack then leaves its
        // place alone for dimming marks.
        if (it != sib.end() && it + 1 != sib.end()) homeNext_ = Ref<GameObject>(*(it + 1));
    }
}

void UIGuide::Stack(GameObject* mark, bool dim) {
    GameObject* me = gameObject();
    GameObject* up = me->parent();
    if (!up) return;
    const int mine = me->transform().GetSiblingIndex();
    if (dim) {
        // Back in its own place, over the screens a guide leads through.
        if (GameObject* next = homeNext_.get(); next && next->parent() == up) {
            const int at = next->transform().GetSiblingIndex();
            // Moving the overlay takes it out of the list first. From 1 with the neighbour at 3,
            // the neighbour drops to 2, so 2 is the place just before it; from 5 with the
            // neighbour at 3, the place is 3.
            me->transform().SetSiblingIndex(mine < at ? at - 1 : at);
        }
        return;
    }
    // A hint that stays up while play goes on sits right over its own screen,
    // so the dialogs opened over that screen (the pause panel) cover it.
    GameObject* screen = mark;
    while (screen && screen->parent() != up) screen = screen->parent();
    // The climb ends at the mark's ancestor that is a sibling of the overlay. There is none when
    // the mark lives under another parent, and then the order stays.
    if (!screen || screen == me) return;
    const int at = screen->transform().GetSiblingIndex();
    // From 1 with the screen at 3, the screen drops to 2 and 3 is just above it; from 5, the place
    // is 4.
    me->transform().SetSiblingIndex(mine < at ? at : at + 1);
}

bool UIGuide::Visible() {
    GameObject* v = inst ? inst->view.get() : nullptr;
    return v && v->activeInHierarchy();
}

void UIGuide::Show(GuideUI& g) {
    UIGuide* self = inst;
    if (!self) return;
    auto* wr = g.gameObject()->GetComponent<RectTransform>();
    if (!wr) return;
    GuideProgress* prg = Seam<GuideProgress>::get();
    // Without a provider no step counts as done, so the mark is shown.
    if (prg && prg->HasCmpt(g.id, g.step)) return;
    // Both hands go off first, so one left from an earlier mark can't stay, and other tap types
    // show none.
    SetActive(self->tapAni, false);
    SetActive(self->tapMove, false);
    if (g.taptype == 0) SetActive(self->tapAni, true);
    if (g.taptype == 1) SetActive(self->tapMove, true);
    for (const Ref<GameObject>* panel : {&self->l, &self->r, &self->u, &self->d})
        SetActive(*panel, g.dim);
    self->Stack(g.gameObject(), g.dim);

    // The widget's rectangle in the overlay's own units.
    Vec2 c[4];
    wr->GetCanvasCorners(c);
    // Corners 0 and 2 are opposite. For (100,200), (100,260), (300,260), (300,200) the centre is
    // (200,230) and the size 200 x 60. Measuring edge lengths keeps the size right for a rotated
    // widget too.
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    const Vec2 size(glm::length(c[3] - c[0]), glm::length(c[1] - c[0]));
    Vec2 pos = centre;
    if (auto* own = self->gameObject()->GetComponent<RectTransform>()) {
        Vec2 local;
        if (own->CanvasToLocal(centre, local)) pos = local;
    }
    // Set even when the show is delayed, so that HideFor can match the mark and cancel the wait.
    self->shownRef_ = Ref<GuideUI>(&g);
    self->Show(size * g.sizeScale, pos, g.TipText(), g.ds);
    self->CurIdx = g.id;
    self->CurStep = g.step;
}

void UIGuide::Show(Vec2 tsize, Vec2 cpos, const std::string& tiptxt, float ds) {
    TargetSize = tsize;
    TargetPos = cpos;
    SetTipText(tiptxt);
    if (ds > 0) {
        pendingAt_ = RealNow() + ds;
        return;
    }
    pendingAt_ = -1;
    Open();
}

void UIGuide::Open() {
    // The resting position is read once, before the first animation moves the mask; reading it
    // later would take a moved position as the start.
    if (auto* m = RT(mask); m && !originSet_) {
        OriginPos = m->anchoredPosition;
        originSet_ = true;
    }
    SetActive(view, true);
    lerpt = 0;
    Layout(InitSize);
    if (auto* m = RT(mask)) m->anchoredPosition = OriginPos;
}

void UIGuide::HideFor(GuideUI& g) {
    UIGuide* self = inst;
    // A mark that hides after another one has taken the overlay must not close it.
    if (!self || self->shownRef_.get() != &g) return;
    Hide();
}

void UIGuide::Hide() {
    UIGuide* self = inst;
    if (!self) return;
    // Read before the view is switched off, since it decides whether the step is recorded.
    const bool wasShown = Visible();
    self->shownRef_ = Ref<GuideUI>();
    if (self->pending()) {
        // Never shown: the step is not done.
        self->pendingAt_ = -1;
        self->CurIdx = -1;
    }
    SetActive(self->view, false);
    if (wasShown && self->CurIdx != -1) {
        if (GuideProgress* prg = Seam<GuideProgress>::get())
            prg->SetProgress(self->CurIdx, self->CurStep);
    }
    // With no current step, a second Hide records nothing.
    self->CurIdx = -1;
}

void UIGuide::HideTapMove() {
    if (inst) SetActive(inst->tapMove, false);
}

void UIGuide::SetTip(const std::string& text) {
    if (inst) inst->SetTipText(text);
}

void UIGuide::SetTipText(const std::string& text) {
    GameObject* t = tip.get();
    if (!t) return;
    if (GameObject* panel = t->parent()) SetActive(Ref<GameObject>(panel), !text.empty());
    if (auto* tx = t->GetComponent<Text>()) tx->SetText(text);
}

// Positions are relative to the hole's centre. For a 200 x 60 hole the side panels go to x -100
// and 100 with height 60, and the upper and lower ones to y 30 and -30.
void UIGuide::Layout(Vec2 hole) {
    const float w = hole.x, h = hole.y;
    if (auto* s = RT(sideEff)) s->sizeDelta = hole;
    if (auto* p = RT(l)) {
        p->anchoredPosition.x = -w / 2;
        p->sizeDelta.y = h;
    }
    if (auto* p = RT(r)) {
        p->anchoredPosition.x = w / 2;
        p->sizeDelta.y = h;
    }
    if (auto* p = RT(u)) p->anchoredPosition.y = h / 2;
    if (auto* p = RT(d)) p->anchoredPosition.y = -h / 2;
}

void UIGuide::Update() {
    const double now = RealNow();
    if (pending() && now >= pendingAt_) {
        pendingAt_ = -1;
        Open();
    }
    if (!Visible()) return;
    // Unscaled time keeps the overlay moving while the game's time scale is 0.
    const float dt = Engine::Get().clock().unscaledDeltaTime();
    // lerpt runs from 0 to 1, and -1 means finished. The frame that finds it at 1 still lays out
    // the exact target before stopping. With frames of 0.1 s it grows by 0.15 and reaches 1 after
    // seven of them.
    if (lerpt != -1) {
        const float t = std::min(lerpt, 1.f);
        Layout(InitSize + (TargetSize - InitSize) * t);
        if (auto* m = RT(mask)) m->anchoredPosition = OriginPos + (TargetPos - OriginPos) * t;
        if (lerpt >= 1)
            lerpt = -1;
        else
            lerpt = std::min(1.f, lerpt + dt * 1.5f);
    }
    if (GameObject* hand = tapMove.get(); hand && hand->activeInHierarchy()) {
        if (auto* hr = hand->GetComponent<RectTransform>())
            hr->anchoredPosition = Vec2(200.f * tapMoveLerp, 0.f);
        // The hand slides 200 units in about a second, then starts again from 0.
        tapMoveLerp += dt;
        if (tapMoveLerp > 1) tapMoveLerp = 0;
    }
    if (GameObject* hand = tapAni.get();
        hand && hand->activeInHierarchy() && !tapAniFrames.empty()) {
        const auto n = long(tapAniFrames.size());
        // Three frames a second: with 2 frames at 1.5 s, floor(4.5) is 4 and 4 % 2 picks frame 0.
        const long frame = long(std::floor(now * 3)) % n;
        if (auto* img = hand->GetComponent<Image>()) img->SetSprite(tapAniFrames[size_t(frame)]);
    }
}

}  // namespace qv
