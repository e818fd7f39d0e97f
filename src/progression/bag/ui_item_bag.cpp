#include "progression/bag/ui_item_bag.h"

#include <algorithm>
#include <cmath>

#include "combat/actor/actor.h"
#include "persist/bag/bag_events.h"
#include "persist/bag/baggage_pd.h"
#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "progression/bag/strengthen.h"
#include "progression/bag/ui_equip_tip.h"
#include "progression/bag/widgets.h"
#include "progression/compose/compose_rules.h"
#include "progression/compose/ui_compose.h"
#include "shell/main.h"
#include "shell/small_components.h"
#include "shell/tables/number_text.h"
#include "shell/text/ctt.h"

namespace qv {

UIItemBag* UIItemBag::inst = nullptr;
bool UIItemBag::HasNewEquip = false;

namespace {
constexpr int kPerRow = 5;

int QualityIndex(int quality, size_t n) {
    if (n == 0) return -1;
    return std::clamp(quality - 1, 0, int(n) - 1);
}

void Place(GameObject* g, float y) {
    if (auto* rt = g ? g->GetComponent<RectTransform>() : nullptr)
        rt->anchoredPosition = Vec2(rt->anchoredPosition.x, y);
}
}  // namespace

UIItemBag::UIItemBag() {
    inst = this;
    // Rewards may come in before the screen exists.
    newEquip_ = BagEvents::newEquip.Scoped([] { HasNewEquip = true; });
}

UIItemBag::~UIItemBag() {
    if (inst == this) inst = nullptr;
}

void UIItemBag::Fields(FieldVisitor& v) {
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
    v.Field("lineHeight", lineHeight);
}

void UIItemBag::Awake() {
    if (wired_) return;
    wired_ = true;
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
}

UIItemBag* UIItemBag::Open() {
    if (!inst) {
        if (!Engine::Exists()) return nullptr;
        GameObject* parent =
            UICanvas::inst ? UICanvas::inst->gameObject() : Engine::Get().Find("Launcher/Canvas");
        GameObject* go = Engine::Get().Instantiate(kTemplate, parent);
        if (!go || !inst) {
            log::Error(std::string("bag screen could not be made from ") + kTemplate);
            if (go) Engine::Get().DestroyImmediate(go);
            return nullptr;
        }
    }
    inst->gameObject()->SetActive(true);
    return inst;
}

void UIItemBag::Close() {
    if (inst) inst->gameObject()->SetActive(false);
}

bool UIItemBag::HasRedPoint() {
    if (HasNewEquip) return true;
    if (Role::bag)
        for (const auto& p : Role::bag->equipSlots.native())
            if (p && Strengthen::Enable(*p)) return true;
    return ComposeRules::HasComposeEnable();
}

void UIItemBag::OnEnable() {
    Awake();
    bagChanged_ = BagEvents::changed.Scoped([this] { UpdateBag(); });
    UpdateBag();
    if (Actor* h = Actor::Hero()) {
        Ref<UIItemBag> self(this);
        atkToken_ = h->mCurAttri.add_ml(AAttri::atk, [self](float before) {
            if (UIItemBag* s = self.get()) s->StatChanged(AAttri::atk, before);
        });
        hpToken_ = h->mCurAttri.add_ml(AAttri::hpmax, [self](float before) {
            if (UIItemBag* s = self.get()) s->StatChanged(AAttri::hpmax, before);
        });
    }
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
    preAtkNum_ = preLifeNum_ = 0;
    HasNewEquip = false;
    if (Role::bag)
        for (const auto& p : Role::bag->bagEquipSlots.native())
            if (p) p->IsNew = false;
    if (UIEquipTip::inst) UIEquipTip::inst->Hide();
}

void UIItemBag::StatChanged(int attr, float before) {
    float& pre = attr == AAttri::atk ? preAtkNum_ : preLifeNum_;
    if (pre != 0) return;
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
            const int d = int(std::trunc(h->mCurAttri.getv(attr) - p));
            p = 0;
            if (d == 0) return;
            std::string t = attr == AAttri::atk ? (d > 0 ? ctt::atkAdd() : ctt::atkDec())
                                                : (d > 0 ? ctt::lifeAdd() : ctt::lifeDec());
            t = ReplaceAll(t, "&", std::to_string(d));
            wid::Text(s->fly.get(), "", t);
            wid::Show(s->fly.get(), "", true);
            Main::inst->RmvInvoke(s->gameObject(), 7);
            Main::inst->AddInvoke(
                s->gameObject(),
                [self] {
                    if (UIItemBag* s2 = self.get()) wid::Show(s2->fly.get(), "", false);
                },
                1.2f, 7);
        },
        0.f);
}

void UIItemBag::SortBagAsQuality() {
    isInvSort = false;
    Role::SortBagAsQuality(isInvSort);
}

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
    if (i >= 0) wid::TextColor(text, "", itemQualityColor[size_t(i)]);
}

GameObject* UIItemBag::EnsureRow(int i) {
    while (int(rows_.size()) <= i) {
        GameObject* tpl = bagSlotClass.get();
        GameObject* parent = content.get();
        if (!tpl || !parent) return nullptr;
        GameObject* row = Engine::Get().Instantiate(tpl, parent);
        row->setName("row" + std::to_string(rows_.size()));
        rows_.emplace_back(row);
    }
    return rows_[size_t(i)].get();
}

void UIItemBag::BlankSlot(GameObject* slot) {
    wid::Show(slot, "", true);
    wid::Sprite(slot, "", NoneItemSlot);
    wid::Show(slot, "item", false);
    wid::ClearClick(slot, "item");
}

void UIItemBag::DrawPieceSlot(GameObject* slot, const std::shared_ptr<dbEquip>& e, int where) {
    wid::Show(slot, "", true);
    DrawItemIcon(slot, e->sdId, true);
    std::weak_ptr<dbEquip> w = e;
    wid::OnClick(slot, "item", [w, where] {
        if (auto p = w.lock(); p && UIEquipTip::inst) UIEquipTip::inst->showEquip(p, where);
    });
    wid::Text(slot, "item/lv", "LV." + std::to_string(e->level));
    wid::Show(slot, "item/lv", e->level > 0);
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
    if (!badgeSprite.empty()) wid::Sprite(slot, "item/badge", badgeSprite);
    wid::Show(slot, "item/badge", badge);
    const int32_t worn = where == 1 ? Role::GetEquipedAttriAddBySlotType(e->etype) : -1;
    wid::Show(slot, "item/a", worn > 0 && worn < e->attriAdd);
}

void UIItemBag::UpdateBag() {
    if (Actor* h = Actor::Hero()) {
        wid::Text(atkNum.get(), "", std::to_string(int(h->mCurAttri.getv(AAttri::atk))));
        wid::Text(hp.get(), "", std::to_string(int(h->mCurAttri.getv(AAttri::hpmax))));
    }
    if (!Role::bag) return;
    Role::SortBagAsQuality(isInvSort);
    wid::Show(compose.get(), "cl", ComposeRules::HasComposeEnable());
    for (size_t i = 0; i < equipSlot.size() && i < size_t(Role::EquipSlotNum); ++i) {
        GameObject* slot = equipSlot[i].get();
        auto e = Role::bag->equipSlots.get(int(i));
        if (e && e->known()) {
            DrawPieceSlot(slot, e, 0);
        } else {
            DrawItemIcon(slot, -1, true);
            wid::ClearClick(slot, "item");
        }
    }
    // The bag by type: a header per type, rows of five, a new type on a new
    // row. Pieces the table no longer knows are not drawn.
    for (auto& l : equipTypeLines) wid::Show(l.get(), "", false);
    std::vector<std::shared_ptr<dbEquip>> pieces;
    for (const auto& p : Role::bag->bagEquipSlots.native())
        if (p && p->known()) pieces.push_back(p);
    layout_.clear();
    float y = 0;
    int row = 0, col = 0, lastType = -1;
    size_t c = 0;
    GameObject* cur = nullptr;
    auto endRow = [&] {
        if (!cur) return;
        Place(cur, y);
        y -= rowHeight;
        layout_ += 'r';
        cur = nullptr;
        col = 0;
        ++row;
    };
    while (c < pieces.size()) {
        const auto& e = pieces[c];
        if (e->etype != lastType) {
            if (col != 0) {
                // Blank the rest of the row: a new type starts a new row.
                for (; col < kPerRow; ++col)
                    if (cur && size_t(col) < cur->children().size())
                        BlankSlot(cur->children()[size_t(col)]);
                endRow();
            }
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
            cur = EnsureRow(row);
            if (!cur) return;
            wid::Show(cur, "", true);
        }
        if (size_t(col) < cur->children().size()) DrawPieceSlot(cur->children()[size_t(col)], e, 1);
        ++c;
        if (++col == kPerRow) endRow();
    }
    if (cur) {
        for (; col < kPerRow; ++col)
            if (size_t(col) < cur->children().size()) BlankSlot(cur->children()[size_t(col)]);
        endRow();
    }
    for (size_t i = size_t(row); i < rows_.size(); ++i) wid::Show(rows_[i].get(), "", false);
    // Materials.
    bool anyMat = false;
    GameObject* ms = matSlots.get();
    size_t k = 0;
    if (ms) {
        const auto& kids = ms->children();
        for (const auto& s : Role::bag->chaiLiao.native()) {
            if (!s || k >= kids.size()) continue;
            anyMat = true;
            DrawMaterialIcon(kids[k], s->sid());
            wid::Text(kids[k], "n", "X" + std::to_string(s->count()));
            wid::Show(kids[k], "n", true);
            ++k;
        }
        for (; k < kids.size(); ++k) {
            DrawMaterialIcon(kids[k], -1);
            wid::Show(kids[k], "n", false);
        }
    }
    wid::Show(matLine.get(), "", anyMat);
    wid::Show(ms, "", anyMat);
    if (anyMat) {
        Place(matLine.get(), y);
        y -= lineHeight;
        Place(ms, y);
        y -= rowHeight;
        layout_ += "m";
    }
    if (auto* rt = content ? content->GetComponent<RectTransform>() : nullptr)
        rt->sizeDelta = Vec2(rt->sizeDelta.x, -y);
}

}  // namespace qv
