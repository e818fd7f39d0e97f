/*
 * Runs the NPC talk screen from opening to closing. Show stores the NPC and a copy of its table
 * row, activates the object (which runs OnEnable) and then Draw fills the panel that fits the
 * row's type. Button presses go to the skill offer or to NpcTrade, and their result decides
 * between closing and showing a tip. Closing just deactivates the object; OnDisable does the
 * clean-up, whichever way the talk ended. The screen object is reused, so Draw first clears what
 * an earlier talk left behind.
 */
#include "economy/npc/ui_npc_talk.h"

#include "battle/hud/joystick.h"
#include "battle/hud/stick_driver.h"
#include "battle/level/npc.h"
#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "combat/actions/act_idle.h"
#include "combat/actor/actor.h"
#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "persist/profile/role.h"
#include "persist/profile/ssd_pd.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services/analytics/data_report.h"
#include "shell/layers.h"
#include "shell/small_components.h"
#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "ui/notices/notice_widgets.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UINpcTalk* UINpcTalk::inst = nullptr;

namespace {
using noticew::Child;
const auto OnClick = &noticew::SetClick;
const auto SetText = &textwidget::Set;
const auto ShowObj = &noticew::SetActive;
// Scene names count from 1 while the code counts from 0: side 0 is "s1", side 1 is "s2".
std::string Side(int i) {
    return "s" + std::to_string(i + 1);
}
// The picture goes onto the interface: every object of the copy on its
// layer, and the meshes (drawn only in the world) off; the copy's
// "portrait" shows the NPC there.
void ToInterface(GameObject* go) {
    go->setLayer(layer::UI);
    for (GameObject* c : go->children()) ToInterface(c);
}
}  // namespace

UINpcTalk::UINpcTalk() {
    inst = this;
}
UINpcTalk::~UINpcTalk() {
    // The check keeps the destruction of an older screen from clearing the pointer to a newer one.
    if (inst == this) inst = nullptr;
}

void UINpcTalk::Fields(FieldVisitor& v) {
    v.Field("title", title);
    v.Field("talk", talk);
    v.Field("titleBG", titleBG);
    v.Field("TradeTitleBlackground", TradeTitleBlackground);
    v.Field("actor", actor);
    v.Field("skill", skill);
    v.Field("trade", trade);
    v.Field("back", back);
    v.Field("ad1", ad1);
    v.Field("ad2", ad2);
    v.Field("Coin", Coin);
    v.Field("Diamond", Diamond);
    v.Field("CoinSprite", CoinSprite);
    v.Field("DiamondSprite", DiamondSprite);
}

bool UINpcTalk::IsOpen() {
    return inst && inst->gameObject()->activeSelf();
}

void UINpcTalk::Show(Npc& npc) {
    // An open screen whose NPC has already gone does not block: it is taken over by the new NPC
    // before its own Update closes it.
    if (IsOpen() && inst->pnpc_.get()) return;  // one NPC talks at a time
    const NpcSD* row = NpcSD::Find(npc.id);
    if (!row) {
        log::Error("npc " + std::to_string(npc.id) + ": not in the NPC table, nothing to say");
        return;
    }
    // The screen counts as made once its constructor has set `inst`; when that fails there is
    // nothing to draw on and the talk is dropped.
    if (!inst && !MakeScreen(kTemplate, nullptr, "NPC talk", [] { return inst != nullptr; }))
        return;
    UINpcTalk* t = inst;
    // The NPC and row are set before activation, because Update closes a screen without an NPC and
    // the drawing reads the row. The row is a copy, so the handlers can use it without looking it
    // up again.
    t->pnpc_ = Ref<Npc>(&npc);
    t->row_ = *row;
    t->gameObject()->SetActive(true);
    if (row->type == NpcSD::type_equip) DataReport::RbShopNpcEmerge();
    t->Draw();
}

// Connects the buttons once for the life of the screen. The handlers capture just an index and
// read the current offers when pressed, so they stay right for later NPCs.
void UINpcTalk::Wire() {
    if (wired_) return;
    wired_ = true;
    // The title's original sprite is saved here, before DrawTrade can replace it, so that Draw can
    // put it back for the next NPC.
    if (auto* img = titleBG.get() ? titleBG->GetComponent<Image>() : nullptr)
        ownTitleSprite_ = img->sprite;
    for (int i = 0; i < 2; ++i) {
        OnClick(Child(skill.get(), (Side(i) + "/" + Side(i)).c_str()),
                [this, i] { TakeSkill(i, false); });
        OnClick((i == 0 ? ad1 : ad2).get(), [this, i] { TakeSkillByAd(i); });
        OnClick(Child(trade.get(), ("slot" + std::to_string(i + 1)).c_str()),
                [this, i] { Buy(i); });
    }
    OnClick(back.get(), [this] { OnBack(); });
}

void UINpcTalk::OnEnable() {
    Wire();
    // The hero stands while he listens.
    StickDriver::Release();
    JoyStickPlayerMove::SetEnable(false);
    // A dead hero is left in his present action; forcing him to idle would make him stand up.
    if (Actor* h = Actor::Hero(); h && !h->isDead()) h->EnterAction<ActIdle>();
    // The panel's own little greeting.
    if (auto* anim = GetComponent<Animation>()) {
        anim->Stop();
        anim->Play("show");
    }
}

// Undoes what the talk set up: the skill offer, the trade offers, the picture and the NPC
// reference. The stick is enabled here rather than in the button handlers, so a talk that ends
// because its NPC is gone also gives control back.
void UINpcTalk::OnDisable() {
    skills_.GiveBack();
    offers_.clear();
    if (GameObject* g = npcObj_.get()) Engine::Get().Destroy(g);
    npcObj_ = {};
    pnpc_ = {};
    JoyStickPlayerMove::SetEnable(true);
}

void UINpcTalk::Update() {
    // The NPC went with its level (the chapter was left): so does its talk.
    if (!pnpc_.get()) Close();
}

void UINpcTalk::Close() {
    // Deactivating runs OnDisable, which does the rest. The check makes a second call harmless.
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

// Fills the screen from row_. The order matters: the optional panels are hidden and the title
// sprite restored first, and then the type's own drawing shows what it needs. A type that is
// neither skill nor trade shows the words and picture alone.
void UINpcTalk::Draw() {
    if (Role::ssd) {
        SetText(Coin.get(), std::to_string(Role::ssd->mCurCoin));
        SetText(Diamond.get(), std::to_string(Role::ssd->mDiamond));
    }
    SetText(title.get(), row_.talktitle);
    SetText(talk.get(), row_.talk);
    // A picture from an earlier Draw is destroyed first, or two would lie over each other in
    // `actor`.
    if (GameObject* old = npcObj_.get()) Engine::Get().Destroy(old);
    npcObj_ = {};
    if (actor.get() && !row_.respath.empty())
        if (GameObject* copy = Engine::Get().Instantiate(row_.respath, actor.get())) {
            ToInterface(copy);
            // Placed over the whole of `actor`, so its portrait is laid out there.
            auto* rt = copy->GetComponent<RectTransform>();
            if (!rt) rt = copy->AddComponent<RectTransform>();
            // Anchors from 0 to 1 with a zero offset and size difference stretch the copy over its
            // whole parent, whatever the parent's size.
            rt->anchorMin = Vec2(0);
            rt->anchorMax = Vec2(1);
            rt->anchoredPosition = Vec2(0);
            rt->sizeDelta = Vec2(0);
            std::vector<MeshRenderer*> meshes;
            // Inactive children are included, so a mesh that is switched on later stays undrawn
            // too.
            copy->GetComponentsInChildren(meshes, true);
            for (MeshRenderer* m : meshes) m->setEnabled(false);
            ShowObj(copy->Find("portrait"), true);
            npcObj_ = Ref<GameObject>(copy);
        }
    ShowObj(ad1.get(), false);
    ShowObj(ad2.get(), false);
    ShowObj(skill.get(), false);
    ShowObj(trade.get(), false);
    // A trader of equipment may have changed this sprite in an earlier talk.
    noticew::SetSprite(titleBG.get(), ownTitleSprite_);
    if (row_.type == NpcSD::type_skill || row_.type == NpcSD::type_hcs)
        DrawSkills();
    else if (row_.type == NpcSD::type_equip || row_.type == NpcSD::type_mat)
        DrawTrade();
}

// Rolls two skills and fills a side for each. The free and the paid type share this panel; just
// the paid one shows the hit point cost and the ad buttons.
void UINpcTalk::DrawSkills() {
    skills_.Roll(row_);
    ShowObj(skill.get(), true);
    const bool paid = row_.type == NpcSD::type_hcs;
    for (int i = 0; i < 2; ++i) {
        const SkillSD::Ptr& sd = skills_.side(i).sd;
        GameObject* s = Child(skill.get(), Side(i).c_str());
        // An empty library leaves the side with nothing to offer.
        ShowObj(s, sd != nullptr);
        GameObject* ad = (i == 0 ? ad1 : ad2).get();
        // The ad button lies outside the side's own object, so hiding the side does not hide it
        // and it needs its own call.
        ShowObj(ad, paid && sd);
        if (!sd) continue;
        GameObject* icon = Child(s, Side(i).c_str());
        noticew::SetSprite(icon, sd->icon);
        SetText(Child(icon, "n"), sd->name);
        SetText(Child(s, "desc"), sd->desc);
        GameObject* hp = Child(s, "hp");
        ShowObj(hp, paid && skills_.hpCost() > 0);
        // The "&" in the text is the place of the number: a cost of 120 puts "-120" there.
        if (paid && skills_.hpCost() > 0)
            SetText(hp, ReplaceAll(ctt::lifeDec(), "&", "-" + std::to_string(skills_.hpCost())));
        if (paid) AdOfferLook::Refresh(ad);
    }
}

// Rolls the offers and fills the slots. Slot i shows offers_[i], the same index Buy uses, so
// offers_ must not be reordered while the talk is open.
void UINpcTalk::DrawTrade() {
    if (row_.type == NpcSD::type_equip) noticew::SetSprite(titleBG.get(), TradeTitleBlackground);
    ShowObj(trade.get(), true);
    offers_ = NpcTrade::Roll(row_);
    for (int i = 0; i < 2; ++i) {
        GameObject* slot = Child(trade.get(), ("slot" + std::to_string(i + 1)).c_str());
        // With a single offer the second slot is hidden: 1 is not below a size of 1.
        ShowObj(slot, size_t(i) < offers_.size());
        if (!slot || size_t(i) >= offers_.size()) continue;
        const NpcOffer& o = offers_[size_t(i)];
        UIMsgBox::DrawItemSlot(slot, o.equip ? "e" : "m", o.id, o.count);
        SetText(Child(slot, "n"),
                o.equip ? EquipSD::safeget(o.id, "name") : ItemSD::safeget(o.id, "name"));
        // The slot shows what a press charges: the whole purchase, in its
        // currency; an offer not for sale shows no price.
        GameObject* price = Child(slot, "price");
        ShowObj(price, o.forSale());
        if (!o.forSale()) continue;
        SetText(Child(price, "num"), "X" + std::to_string(o.total));
        noticew::SetSprite(Child(price, "label"), o.pt == 1 ? DiamondSprite : CoinSprite);
    }
}

// Both the icon press and a watched ad end here. Only a skill taken closes the talk; with too few
// hit points the screen stays open, so the player can still choose otherwise.
void UINpcTalk::TakeSkill(int side, bool byAd) {
    if (!byAd) sound::Button();
    switch (skills_.Take(side, byAd)) {
        case NpcSkillOffer::Result::taken:
            Close();
            break;
        case NpcSkillOffer::Result::noHitPoints:
            UIErrorTip::onErrTip(kHitPointsShort);
            break;
        case NpcSkillOffer::Result::nothing:
            break;
    }
}

void UINpcTalk::TakeSkillByAd(int side) {
    // Checked before the ad starts, so that no ad is watched for a side that has nothing to give.
    if (row_.type != NpcSD::type_hcs || !skills_.side(side).sd) return;
    if (!adoffer::Available()) return;
    // The ad's callback can run after the screen was closed or destroyed. It therefore holds a Ref
    // instead of a bare pointer, and also checks that the screen is still open before it takes the
    // skill.
    Ref<UINpcTalk> self(this);
    BattleAds::Look(
        [self, side] {
            // A result other than 0 gives no skill.
            if (BattleAds::ChkResult() != 0) return;
            UINpcTalk* t = self.get();
            if (t && IsOpen()) t->TakeSkill(side, true);
        },
        AdWhere::npcGetSkill);
}

void UINpcTalk::Buy(int slot) {
    sound::Button();
    // A roll can give fewer than two offers, so the slot number is checked against the list before
    // it is used.
    if (slot < 0 || size_t(slot) >= offers_.size()) return;
    // A refusal leaves the talk and its offers as they are, so the same slot can be pressed again.
    switch (NpcTrade::Buy(offers_[size_t(slot)])) {
        case NpcTrade::Result::bought:
            Close();
            break;
        case NpcTrade::Result::shortDiamonds:
            UIErrorTip::onErrTip(UIErrorTip::kNoDiamonds);
            break;
        case NpcTrade::Result::shortCoins:
            UIErrorTip::onErrTip(0);
            break;
        case NpcTrade::Result::bagFull:
            UIErrorTip::onErrTip(ctt::bag_full());
            break;
        case NpcTrade::Result::notForSale:
            log::Info("npc trade: offer " + std::to_string(offers_[size_t(slot)].id) +
                      " is not for sale");
            break;
    }
}

void UINpcTalk::OnBack() {
    sound::Button();
    // This report marks leaving an equipment trader by the back button; a purchase closes the talk
    // without it.
    if (row_.type == NpcSD::type_equip) DataReport::RbShopNpcEmergeClose();
    Close();
}

}  // namespace qv
