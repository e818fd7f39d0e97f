#pragma once
// UINpcTalk: the talk with an NPC on a cleared level. It shows the NPC's
// title and words, its picture and the balances, and then what the NPC's
// type offers: two skills to pick one from (a blood altar's cost hit points,
// or an ad), or two trade slots of equipment or materials, each showing
// the price it charges. While it is open the hero stands and the stick does
// not move him; `back` (or a choice, or a purchase) closes it. One NPC
// talks at a time: a second reached meanwhile is not heard.
//
// Scene objects: `title`, `talk`, `Coin`, `Diamond` (texts), `titleBG`
// (image; `TradeTitleBlackground` is its sprite for traders), `actor` (where
// the NPC's picture goes), `skill` ("s1/s1" icon button with "n", "s1/desc",
// "s1/hp", the same for "s2"), `trade` ("slot1" and "slot2", each a button
// slot with "item", "t", "n" and "price" with "label" and "num"), `back`,
// `ad1`, `ad2`; `CoinSprite`, `DiamondSprite`; an Animation with the clip
// "show", played as the talk opens.
//
// Lifetime: one screen on the launcher canvas, below the shared notices so
// a refusal's tip shows over it (made from "UI/UINpcTalk" on the interface
// canvas when an NPC talks and there is none; `inst` while it exists). It
// closes by itself when its NPC is gone (the level run clears NPCs when the
// chapter is left).
// Threading: main thread only.
#include <string>
#include <vector>

#include "battle/level/npc.h"
#include "economy/npc/npc_sd.h"
#include "economy/npc/npc_skill_offer.h"
#include "economy/npc/npc_trade.h"
#include "platform/core/field_visitor.h"

namespace qv {

class UINpcTalk : public Component {
  public:
    QV_COMPONENT(UINpcTalk)
    static constexpr const char* kTemplate = "UI/UINpcTalk";
    static constexpr int kHitPointsShort = 81;  // "errcode" row
    static UINpcTalk* inst;

    Ref<GameObject> title, talk, titleBG, actor, skill, trade, back, ad1, ad2, Coin, Diamond;
    std::string TradeTitleBlackground = "UI/npc/trade_title";
    std::string CoinSprite = "UI/icons/coin", DiamondSprite = "UI/icons/diamond";

    // Opens the talk of `npc` (made on first use); ignored while another
    // NPC is talking or when the NPC's row is unknown.
    static void Show(Npc& npc);
    static bool IsOpen();

    UINpcTalk();
    ~UINpcTalk() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void TakeSkill(int side, bool byAd);
    void TakeSkillByAd(int side);
    void Buy(int slot);
    void OnBack();

    const NpcSD& row() const { return row_; }
    const NpcSkillOffer& skills() const { return skills_; }
    const std::vector<NpcOffer>& offers() const { return offers_; }
    Npc* talking() const { return pnpc_.get(); }

  private:
    void Wire();
    void Draw();
    void DrawSkills();
    void DrawTrade();
    void Close();

    bool wired_ = false;
    std::string ownTitleSprite_;
    Ref<Npc> pnpc_;
    Ref<GameObject> npcObj_;
    NpcSD row_;
    NpcSkillOffer skills_;
    std::vector<NpcOffer> offers_;
};

}  // namespace qv
