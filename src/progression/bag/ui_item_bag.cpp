/*
 * Runs the bag screen: worn slots, the list of pieces by type, the materials and the hero standing
 * in his window. OnEnable wires the widgets once, subscribes to bag and attribute changes and
 * draws; from then on a bag change leads to UpdateBag, which sorts, lays everything out from top
 * to bottom and places the hero. The map shown_ links each drawn slot to its piece, and drag and
 * drop looks pieces up there. OnDisable has to undo what OnEnable did, including the camera and
 * the hero's bars.
 */
#include "progression/bag/ui_item_bag.h"

#include <algorithm>
#include <cmath>

#include "combat/actor/actor.h"
#include "combat/actor/hp_slider.h"
#include "persist/bag/bag_events.h"
#include "persist/bag/baggage_pd.h"
#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/core/screen.h"
#include "platform/ui/camera_math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/drag.h"
#include "platform/ui/drop.h"
#include "platform/ui/model_view.h"
#include "platform/ui/rect_transform.h"
#include "progression/bag/hero_power.h"
#include "progression/bag/press_shrink.h"
#include "progression/bag/strengthen.h"
#include "progression/bag/ui_equip_tip.h"
#include "progression/bag/widgets.h"
#include "progression/compose/compose_rules.h"
#include "progression/compose/ui_compose.h"
#include "services/analytics/data_report.h"
#include "shell/main.h"
#include "shell/small_components.h"
#include "shell/sound_out.h"
#include "shell/tables/number_text.h"
#include "shell/text/ctt.h"
#include "shell/util_objects.h"

namespace qv {

UIItemBag* UIItemBag::inst = nullptr;
bool UIItemBag::HasNewEquip = false;

namespace {
constexpr int kPerRow = 5;

// Turns a quality counted from 1 into an index: with 4 entries, 1 gives 0, 9 gives 3 and 0 gives
// 0. An empty list gives -1, which callers must test for.
int QualityIndex(int quality, size_t n) {
    if (n == 0) return -1;
    return std::clamp(quality - 1, 0, int(n) - 1);
}

// The hero's health and energy bars belong to the battle, not to this view.
void ShowHeroBars(Actor& h, bool on) {
    std::vector<HpSliderAnchor*> anchors;
    h.gameObject()->GetComponentsInChildren(anchors, true);
    for (HpSliderAnchor* a : anchors)
        for (HpBar* b : {a->mHpSlider.get(), a->mRollAngrySlider.get()})
            if (b) b->gameObject()->SetActive(on);
}

// Moves a widget vertically and keeps its x; a missing widget or one without a RectTransform is
// left alone.
void Place(GameObject* g, float y) {
    if (auto* rt = g ? g->GetComponent<RectTransform>() : nullptr)
        rt->anchoredPosition = Vec2(rt->anchoredPosition.x, y);
}
}  // namespace

UIItemBag::UIItemBag() {
    inst = this;
}

void UIItemBag::ListenForNewEquip() {
    // Rewards come in before the screen exists, so the flag listens for the
    // whole process.
    static Connection newEquip;
    // The static connection makes repeated calls harmless: while it is connected no second
    // listener is added.
    if (!newEquip.connected()) newEquip = BagEvents::newEquip.Scoped([] { HasNewEquip = true; });
}

UIItemBag::~UIItemBag() {
    // A newer screen may have taken over inst, and its pointer must survive the end of this one.
    if (inst == this) inst = nullptr;
}

void UIItemBag::Fields(FieldVisitor& v) {
    v.Field("heroViewAnchor", heroViewAnchor);
    v.Field("heroViewDistance", heroViewDistance);
    v.Field("pet1ViewAnchor", pet1ViewAnchor);
    v.Field("pet2ViewAnchor", pet2ViewAnchor);
    v.Field("atkNum", atkNum);
    v.Field("hp", hp);
    v.Field("content", content);
    v.Field("bagSlotClass", bagSlotClass);
    v.Field("matLine", matLine);
    v.Field("matSlots", matSlots);
    v.Field("sort", sort);
    v.Field("compose", compose);
    v.Field("fly", fly);
    v.Field("equipSlot", equipSlot);
    v.Field("equipTypeLines", equipTypeLines);
    v.Field("itemQualitySlotsBJ", itemQualitySlotsBJ);
    v.Field("NoneItemSlot", NoneItemSlot);
    v.Field("IsNewEquipLabel", IsNewEquipLabel);
    v.Field("WearSign", WearSign);
    v.Field("rowHeight", rowHeight);
    v.Field("PointerDownScaleSpeed", PointerDownScaleSpeed);
    v.Field("lineHeight", lineHeight);
}

void UIItemBag::Awake() {
    // OnEnable calls this as well, so the guard keeps the buttons and drops from being wired again
    // on each opening.
    if (wired_) return;
    wired_ = true;
    // The template row serves for cloning and stays hidden; LayOutPieces shows the clones it uses.
    if (GameObject* t = bagSlotClass.get()) t->SetActive(false);
    wid::Show(fly.get(), "", false);
    wid::OnClick(sort.get(), "", [this] {
        isInvSort = !isInvSort;
        UpdateBag();
    });
    wid::OnClick(compose.get(), "", [this] {
        gameObject()->SetActive(false);
        UICompose::Show(gameObject());
    });
    WireDrops();
}

void UIItemBag::MakeDraggable(GameObject* slot) {
    // One Drag per slot, even when a slot is passed in again.
    if (!slot || slot->GetComponent<Drag>()) return;
    auto* d = slot->AddComponent<Drag>();
    d->icon = Ref<GameObject>(wid::At(slot, "item"));
}

void UIItemBag::WireDrops() {
    // The handlers hold a Ref instead of this, so a drop arriving after the screen is gone finds
    // null and does nothing.
    Ref<UIItemBag> self(this);
    for (size_t i = 0; i < equipSlot.size(); ++i) {
        GameObject* slot = equipSlot[i].get();
        if (!slot) continue;
        MakeDraggable(slot);
        Drop* drop = Util::alwaysget<Drop>(slot);
        drop->index = 100 + int(i);  // the bag redraws the slot itself
        drop->SetOnDrop([self, i](Drag& d, const PointerData&) {
            if (UIItemBag* s = self.get()) s->DropOnSlot(int(i), d);
        });
    }
    // The whole list takes worn pieces back.
    if (GameObject* list = content ? content->parent() : nullptr) {
        Drop* drop = Util::alwaysget<Drop>(list);
        drop->index = 200;
        drop->SetOnDrop([self](Drag& d, const PointerData&) {
            if (UIItemBag* s = self.get()) s->DropOnBag(d);
        });
    }
}

// Finds the piece drawn in the dragged slot; null for a blank slot or when the piece has been
// freed since it was drawn.
std::shared_ptr<dbEquip> UIItemBag::PieceOf(const Drag& dragged) const {
    auto it = shown_.find(dragged.gameObject());
    return it == shown_.end() ? nullptr : it->second.lock();
}

// EquipInSlot does the actual wearing, so it must stay last in the condition: the earlier tests
// stop a piece that is already worn (WhereEquip 0) before anything changes. The sound and the
// report follow only on success.
bool UIItemBag::DropOnSlot(int slot, const Drag& dragged) {
    auto e = PieceOf(dragged);
    // Only a bag piece moves onto a worn slot, and only onto one of its type.
    if (!e || Role::WhereEquip(e.get()) == 0 || !Role::EquipInSlot(e, slot)) return false;
    if (SoundOut* out = Seam<SoundOut>::get()) out->PlayButton();
    DataReport::RbPuton(e->sdId);
    return true;
}

// The reverse of DropOnSlot: WhereEquip must be 0, and UnEquip, which takes the piece off, comes
// last.
bool UIItemBag::DropOnBag(const Drag& dragged) {
    auto e = PieceOf(dragged);
    // A full bag refuses with its tip and the piece stays worn.
    if (!e || Role::WhereEquip(e.get()) != 0 || !Role::UnEquip(e, true)) return false;
    if (SoundOut* out = Seam<SoundOut>::get()) out->PlayButton();
    return true;
}

UIItemBag* UIItemBag::Open(GameObject* parent) {
    // The constructor sets inst, so the check passed to MakeScreen tells whether the template
    // really held this component. An existing screen is used again.
    if (!inst && !MakeScreen(kTemplate, parent, "bag screen", [] { return inst != nullptr; }))
        return nullptr;
    // In a menu page (not the canvas), the screen fits the page.
    if (GameObject* p = inst->gameObject()->parent(); p && !p->GetComponent<UICanvas>())
        wid::FitScreenInto(inst->gameObject(), p);
    inst->gameObject()->SetActive(true);
    return inst;
}

void UIItemBag::Close() {
    if (inst) inst->gameObject()->SetActive(false);
}

// Works without an open screen, since it reads static and role data. A new piece, a worn piece
// that can be strengthened or a possible composition is each enough.
bool UIItemBag::HasRedPoint() {
    if (HasNewEquip) return true;
    if (Role::bag)
        for (const auto& p : Role::bag->equipSlots.native())
            if (p && Strengthen::Enable(*p)) return true;
    return ComposeRules::HasComposeEnable();
}

void UIItemBag::OnEnable() {
    // Makes sure the widgets are wired before the first draw, whichever of the two calls comes
    // first.
    Awake();
    bagChanged_ = BagEvents::changed.Scoped([this] { UpdateBag(); });
    UpdateBag();
    // The hero window draws the hero and his pets over the page.
    if (auto* view = heroViewAnchor ? heroViewAnchor->GetComponent<ModelView>() : nullptr) {
        view->AddLayer(Main::LayerHero);
        view->AddLayer(Main::LayerPet);
    }
    if (Actor* h = Actor::Hero()) {
        Ref<UIItemBag> self(this);
        // The tokens are kept so that OnDisable can remove these two listeners from the hero.
        atkToken_ = h->mCurAttri.add_ml(AAttri::atk, [self](float before) {
            if (UIItemBag* s = self.get()) s->StatChanged(AAttri::atk, before);
        });
        hpToken_ = h->mCurAttri.add_ml(AAttri::hpmax, [self](float before) {
            if (UIItemBag* s = self.get()) s->StatChanged(AAttri::hpmax, before);
        });
    }
    // Opening the bag counts as having seen the new pieces.
    HasNewEquip = false;
}

void UIItemBag::OnDisable() {
    bagChanged_.Disconnect();
    if (Actor* h = Actor::Hero(); h && !h->destroyed) {
        h->mCurAttri.rmv_ml(AAttri::atk, atkToken_);
        h->mCurAttri.rmv_ml(AAttri::hpmax, hpToken_);
    }
    atkToken_ = {};
    hpToken_ = {};
    // 0 means that no change is waiting, so the next opening starts with a fresh old value.
    preAtkNum_ = preLifeNum_ = 0;
    HasNewEquip = false;
    HideHero();
    if (auto* view = heroViewAnchor ? heroViewAnchor->GetComponent<ModelView>() : nullptr) {
        view->RemoveLayer(Main::LayerHero);
        view->RemoveLayer(Main::LayerPet);
    }
    // The "new" marks last for one viewing. They are cleared on closing, so that they stay visible
    // while the screen is open.
    if (Role::bag)
        for (const auto& p : Role::bag->bagEquipSlots.native())
            if (p) p->IsNew = false;
    if (UIEquipTip::inst) UIEquipTip::inst->Hide();
}

// Gathers the changes of one attribute into one flying text. The first change keeps the old value
// and schedules the text; later ones return early. Attack going 100, 110, 125 before the callback
// runs shows a single 25.
void UIItemBag::StatChanged(int attr, float before) {
    float& pre = attr == AAttri::atk ? preAtkNum_ : preLifeNum_;
    if (pre != 0) return;
    // An old value of 0 would look like "nothing waiting", so a tiny number stands for it; the
    // difference is cut to a whole number anyway.
    pre = before == 0 ? 1e-6f : before;
    if (!Main::inst) return;
    Ref<UIItemBag> self(this);
    // Several changes within one frame show one text.
    Main::inst->AddInvoke(
        gameObject(),
        [self, attr] {
            UIItemBag* s = self.get();
            Actor* h = Actor::Hero();
            if (!s || !h) return;
            float& p = attr == AAttri::atk ? s->preAtkNum_ : s->preLifeNum_;
            // Cut towards zero: 100 to 100.6 gives 0 and shows nothing, 100 to 94.4 gives -5.
            const int d = int(std::trunc(h->mCurAttri.getv(attr) - p));
            // Cleared before the early return, or a change too small to show would block later
            // ones.
            p = 0;
            if (d == 0) return;
            std::string t = attr == AAttri::atk ? (d > 0 ? ctt::atkAdd() : ctt::atkDec())
                                                : (d > 0 ? ctt::lifeAdd() : ctt::lifeDec());
            t = ReplaceAll(t, "&", std::to_string(d));
            // Texts arriving while one shows stack under it.
            s->flyLines_.push_back(t);
            std::string all;
            for (const auto& l : s->flyLines_) all += (all.empty() ? "" : "\n") + l;
            wid::Text(s->fly.get(), "", all);
            wid::Show(s->fly.get(), "", true);
            // Removes the earlier hide call, which has the same tag 7, so that the delay of 1.2
            // starts again with each new text and the older lines stay up with it.
            Main::inst->RmvInvoke(s->gameObject(), 7);
            Main::inst->AddInvoke(
                s->gameObject(),
                [self] {
                    if (UIItemBag* s2 = self.get()) {
                        wid::Show(s2->fly.get(), "", false);
                        s2->flyLines_.clear();
                    }
                },
                1.2f, 7);
        },
        0.f);
}

void UIItemBag::SortBagAsQuality() {
    isInvSort = false;
    Role::SortBagAsQuality(isInvSort);
}

// A negative or unknown id draws an empty slot. useTransparentBG matters just for that case:
// without it the old background stays.
void UIItemBag::DrawItemIcon(GameObject* slot, int sid, bool useTransparentBG) const {
    if (!slot) return;
    if (sid < 0 || !EquipSD::table.Contains(sid)) {
        if (useTransparentBG) wid::Sprite(slot, "", NoneItemSlot);
        wid::Show(slot, "item", false);
        return;
    }
    const int q = Util::ParseInt32(EquipSD::safeget(sid, "quality")).value_or(1);
    const int i = QualityIndex(q, itemQualitySlotsBJ.size());
    if (i >= 0) wid::Sprite(slot, "", itemQualitySlotsBJ[size_t(i)]);
    wid::Sprite(slot, "item", wid::Icon(EquipSD::safeget(sid, "icon")));
    wid::Show(slot, "item", true);
}

// The background is set for an empty slot only; a real material keeps the one it has.
void UIItemBag::DrawMaterialIcon(GameObject* slot, int sid) const {
    if (!slot) return;
    if (sid < 0) {
        wid::Show(slot, "item", false);
        wid::Sprite(slot, "", NoneItemSlot);
        return;
    }
    wid::Sprite(slot, "item", wid::Icon(ItemSD::safeget(sid, "icon")));
    wid::Show(slot, "item", true);
}

void UIItemBag::SetTxtColorByQuality(GameObject* text, int sid) const {
    const int q = Util::ParseInt32(EquipSD::safeget(sid, "quality")).value_or(1);
    const int i = QualityIndex(q, itemQualityColor.size());
    // Without any colours the index is -1 and the text keeps its colour.
    if (i >= 0) wid::TextColor(text, "", itemQualityColor[size_t(i)]);
}

// Clones rows until row i exists. Rows are kept and used again by later draws, so their number
// follows the longest list so far. Null when the template or the content is missing.
GameObject* UIItemBag::EnsureRow(int i) {
    while (int(rows_.size()) <= i) {
        GameObject* tpl = bagSlotClass.get();
        GameObject* parent = content.get();
        if (!tpl || !parent) return nullptr;
        GameObject* row = Engine::Get().Instantiate(tpl, parent);
        row->setName("row" + std::to_string(rows_.size()));
        // Done once per clone; later draws change just what the slots show.
        for (GameObject* slot : row->children()) MakeDraggable(slot);
        rows_.emplace_back(row);
    }
    return rows_[size_t(i)].get();
}

void UIItemBag::BlankSlot(GameObject* slot) {
    wid::Show(slot, "", true);
    wid::Sprite(slot, "", NoneItemSlot);
    wid::Show(slot, "item", false);
    wid::ClearClick(slot, "item");
    // Without this, dragging the blank slot would still move the piece drawn there before.
    shown_.erase(slot);
}

// Draws one piece and hooks up its click. `where` is 0 for a worn slot and 1 for a bag slot, as in
// Role::WhereEquip's test for worn pieces. The piece must not be null.
void UIItemBag::DrawPieceSlot(GameObject* slot, const std::shared_ptr<dbEquip>& e, int where) {
    wid::Show(slot, "", true);
    DrawItemIcon(slot, e->sdId, true);
    // Weak, so that neither the map nor the click handler keeps a piece alive after it has left
    // the bag.
    std::weak_ptr<dbEquip> w = e;
    shown_[slot] = w;
    // Bag slots shrink while pressed.
    if (where == 1)
        if (GameObject* icon = wid::At(slot, "item")) {
            PressShrink* ps = Util::alwaysget<PressShrink>(icon);
            // The icon takes the press, but the whole slot shrinks with it.
            ps->target = slot;
            ps->PointerDownScaleSpeed = PointerDownScaleSpeed;
        }
    wid::OnClick(slot, "item", [w, where] {
        if (auto p = w.lock(); p && UIEquipTip::inst) UIEquipTip::inst->showEquip(p, where);
    });
    wid::Text(slot, "item/lv", "LV." + std::to_string(e->level));
    wid::Show(slot, "item/lv", e->level > 0);
    // A worn piece gets the badge when it can be strengthened. A bag piece gets it when a slot of
    // its type is free or the piece is new, and the "new" label wins over the wear sign.
    bool badge = false;
    std::string badgeSprite;
    if (where == 0) {
        badge = Strengthen::Enable(*e);
    } else if (Role::EquipHasEmptySlot(e->etype)) {
        badge = true;
        badgeSprite = e->IsNew ? IsNewEquipLabel : WearSign;
    } else if (e->IsNew) {
        badge = true;
        badgeSprite = IsNewEquipLabel;
    }
    // A worn slot names no sprite and keeps the one its badge already has.
    if (!badgeSprite.empty()) wid::Sprite(slot, "item/badge", badgeSprite);
    wid::Show(slot, "item/badge", badge);
    wid::Show(slot, "item/a", where == 1 && HeroPower::Raises(*e));
}

void UIItemBag::UpdateBag() {
    if (Actor* h = Actor::Hero()) {
        wid::Text(atkNum.get(), "", std::to_string(int(h->mCurAttri.getv(AAttri::atk))));
        wid::Text(hp.get(), "", std::to_string(int(h->mCurAttri.getv(AAttri::hpmax))));
    }
    // Without a bag just the two numbers are refreshed.
    if (!Role::bag) return;
    // Has to come before the layout, which draws the pieces in the order they are stored.
    Role::SortBagAsQuality(isInvSort);
    wid::Show(compose.get(), "cl", ComposeRules::HasComposeEnable());
    DrawWorn();
    layout_.clear();
    // The running height: it starts at 0 and falls with each header and row, so LayOutPieces and
    // DrawMaterials must run in this order.
    float y = 0;
    if (!LayOutPieces(y)) return;
    DrawMaterials(y);
    // y is negative by now, so -y is the height to scroll: one header and two rows give lineHeight
    // + 2 x rowHeight.
    if (auto* rt = content ? content->GetComponent<RectTransform>() : nullptr)
        rt->sizeDelta = Vec2(rt->sizeDelta.x, -y);
    ShowHero();
}

void UIItemBag::DrawWorn() {
    // Bounded by the slots the screen has as well as by those the role has.
    for (size_t i = 0; i < equipSlot.size() && i < size_t(Role::EquipSlotNum); ++i) {
        GameObject* slot = equipSlot[i].get();
        auto e = Role::bag->equipSlots.get(int(i));
        if (e && e->known()) {
            DrawPieceSlot(slot, e, 0);
        } else {
            // A piece without a table row is drawn as an empty slot too, and loses its click and
            // its drag.
            DrawItemIcon(slot, -1, true);
            wid::ClearClick(slot, "item");
            shown_.erase(slot);
        }
    }
}

// The bag by type: a header per type, rows of five, a new type on a new
// row. Pieces the table no longer knows are not drawn.
bool UIItemBag::LayOutPieces(float& y) {
    // Headers are hidden first, so those of types no longer in the bag do not linger.
    for (auto& l : equipTypeLines) wid::Show(l.get(), "", false);
    std::vector<std::shared_ptr<dbEquip>> pieces;
    for (const auto& p : Role::bag->bagEquipSlots.native())
        if (p && p->known()) pieces.push_back(p);
    int row = 0, col = 0, lastType = -1;
    GameObject* cur = nullptr;
    // Places the current row and moves on to the next; without a current row it does nothing, so
    // no empty row takes up height.
    auto endRow = [&] {
        if (!cur) return;
        Place(cur, y);
        y -= rowHeight;
        layout_ += 'r';
        cur = nullptr;
        col = 0;
        ++row;
    };
    // Blanks the rest of the row and ends it.
    auto finishRow = [&] {
        // Clears what an earlier draw left in the unused slots of a row that is used again.
        for (; col < kPerRow; ++col)
            if (cur && size_t(col) < cur->children().size())
                BlankSlot(cur->children()[size_t(col)]);
        endRow();
    };
    // A header is drawn at each change of type, so pieces of one type must lie next to each other.
    // Seven pieces of type 0 and one of type 1, both with headers, give rows of 5, 2 and 1 and the
    // layout "h0rrh1r".
    for (const auto& e : pieces) {
        if (e->etype != lastType) {
            // Column 0 means the last row was full and has already been ended.
            if (col != 0) finishRow();  // a new type starts a new row
            lastType = e->etype;
            if (lastType >= 0 && size_t(lastType) < equipTypeLines.size()) {
                GameObject* line = equipTypeLines[size_t(lastType)].get();
                wid::Show(line, "", true);
                Place(line, y);
                y -= lineHeight;
                layout_ += 'h';
                layout_ += char('0' + lastType);
            }
        }
        if (!cur) {
            // Fetched when a piece needs it, so a type with exactly five pieces leaves no blank
            // row behind.
            cur = EnsureRow(row);
            if (!cur) return false;
            wid::Show(cur, "", true);
        }
        if (size_t(col) < cur->children().size()) DrawPieceSlot(cur->children()[size_t(col)], e, 1);
        if (++col == kPerRow) endRow();
    }
    if (cur) finishRow();
    // Rows left over from a longer list are hidden and kept for later.
    for (size_t i = size_t(row); i < rows_.size(); ++i) wid::Show(rows_[i].get(), "", false);
    return true;
}

void UIItemBag::DrawMaterials(float& y) {
    bool anyMat = false;
    GameObject* ms = matSlots.get();
    size_t k = 0;
    if (ms) {
        const auto& kids = ms->children();
        for (const auto& s : Role::bag->chaiLiao.native()) {
            // k moves on for drawn stacks only, so empty places in the bag leave no gaps on the
            // screen.
            if (!s || k >= kids.size()) continue;
            anyMat = true;
            DrawMaterialIcon(kids[k], s->sid());
            wid::Text(kids[k], "n", "X" + std::to_string(s->count()));
            wid::Show(kids[k], "n", true);
            ++k;
        }
        // The remaining slots are emptied, since they may still show stacks from the last draw.
        for (; k < kids.size(); ++k) {
            DrawMaterialIcon(kids[k], -1);
            wid::Show(kids[k], "n", false);
        }
    }
    wid::Show(matLine.get(), "", anyMat);
    wid::Show(ms, "", anyMat);
    // Without materials the section is hidden and takes no height.
    if (!anyMat) return;
    Place(matLine.get(), y);
    y -= lineHeight;
    Place(ms, y);
    y -= rowHeight;
    layout_ += "m";
}

// Stands the hero and his pets in front of the camera, behind their windows on the page. UpdateBag
// calls it on each redraw, so it has to bear being repeated while the hero is already shown.
void UIItemBag::ShowHero() {
    Actor* h = Actor::Hero();
    Camera* cam = Camera::main();
    GameObject* anchor = heroViewAnchor.get();
    auto* rt = anchor ? anchor->GetComponent<RectTransform>() : nullptr;
    if (!h || h->destroyed || !cam || !rt || screen::Width() <= 0) return;
    // The camera stays where the menu put it while the hero stands here.
    if (!heroShown_) camWasFollowing_ = Main::CtrlCamEnable;
    // The old setting is saved on the first call alone; a repeated one would save the false set
    // here, and HideHero could not turn following back on.
    Main::SetCtrlCamEnable(false);
    heroShown_ = true;
    const CameraView v = MakeCameraView(*cam, float(screen::Width()), float(screen::Height()));
    // A point heroViewDistance from the camera, seen at a widget's centre;
    // the way from it back to the camera, level.
    auto standAt = [&](RectTransform* w, Vec3& at, Vec3& face) {
        Vec2 c[4];
        w->GetCanvasCorners(c);
        // Corners 0 and 2 lie opposite each other, so their average is the centre of the widget.
        const Vec2 mid = ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(w));
        Vec3 o, d;
        ScreenPointToRay(v, mid, o, d);
        at = o + d * heroViewDistance;
        face = -d;
        face.y = 0;
    };
    Vec3 at, face;
    standAt(rt, at, face);
    h->transform().setPosition(at - Vec3(0, 1.0f, 0));
    // With the camera looking straight down, the level direction has no length and cannot be
    // normalized; the hero then keeps his facing.
    if (glm::dot(face, face) > 1e-6f) h->transform().setForward(glm::normalize(face));
    if (!h->gameObject()->activeSelf()) h->gameObject()->SetActive(true);
    // The pets are shown and reset before the loop, which then moves those that have a window of
    // their own; the reverse order would undo its work.
    h->ShowPets();
    h->ResetPetPos();
    for (auto [pet, place] : {std::pair{h->pet1.get(), pet1ViewAnchor.get()},
                              std::pair{h->pet2.get(), pet2ViewAnchor.get()}}) {
        auto* prt = place ? place->GetComponent<RectTransform>() : nullptr;
        if (!pet || !prt) continue;
        standAt(prt, at, face);
        pet->transform().setPosition(at - Vec3(0, 0.5f, 0));
        if (glm::dot(face, face) > 1e-6f) pet->transform().setForward(glm::normalize(face));
    }
    ShowHeroBars(*h, false);
}

// Runs after the frame's updates, so newly made bars and fresh scroll positions are dealt with in
// the same frame.
void UIItemBag::LateUpdate() {
    // Bars made after the hero came in are hidden as well.
    if (Actor* h = Actor::Hero(); heroShown_ && h && !h->destroyed) ShowHeroBars(*h, false);
    ClipToView();
}

void UIItemBag::ClipToView() {
    GameObject* box = content.get();
    GameObject* view = box ? box->parent() : nullptr;
    auto* vr = view ? view->GetComponent<RectTransform>() : nullptr;
    if (!vr) return;
    Vec2 v[4];
    vr->GetCanvasCorners(v);
    // Rows and headers wholly inside the list show; the others are hidden
    // and let touches through.
    for (GameObject* g : box->children()) {
        auto* rt = g->GetComponent<RectTransform>();
        if (!rt || !g->activeSelf()) continue;
        Vec2 c[4];
        rt->GetCanvasCorners(c);
        // Corner 0 is the bottom and corner 1 the top, with 1 unit of tolerance. In a list from
        // 100 to 500, a row from 99.5 to 190 shows and one from 60 to 150 is hidden.
        const bool inside = c[0].y >= v[0].y - 1 && c[1].y <= v[1].y + 1;
        // Hidden through alpha and not SetActive: inactive objects are skipped above, so a row
        // switched off here would not come back when scrolled into view.
        CanvasGroup* cg = Util::alwaysget<CanvasGroup>(g);
        cg->alpha = inside ? 1.f : 0.f;
        cg->blocksRaycasts = inside;
    }
}

// Undoes ShowHero, and does nothing when the hero was not shown.
void UIItemBag::HideHero() {
    if (!heroShown_) return;
    heroShown_ = false;
    // Comes before the hero is checked, so the camera gets its setting back even if he is gone.
    Main::SetCtrlCamEnable(camWasFollowing_);
    Actor* h = Actor::Hero();
    if (!h || h->destroyed || h->gameObject()->destroyed()) return;
    ShowHeroBars(*h, true);
    h->gameObject()->SetActive(false);
    h->HidePets();
}

}  // namespace qv
