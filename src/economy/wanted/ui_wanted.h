#pragma once
// UIWanted: the bounty list, one entry per bounty by state: LockClass
// (chapter not reached), CanFireClass ("go" shows the chapter map),
// CanRecvClass ("get", and "adg" doubled after a watched ad) and RecvedClass
// ("zhuzhanzhong" marks the assisting boss, "canzz" chooses it). Every entry
// has "l" (reward image, child "item"), "l/snapshot" (boss picture, child
// text "Text"), "l/t" and "l/c". Entries stand `rowStep` apart from the
// first template's place.
// Lifetime: one screen on the launcher canvas (`inst` while it exists).
// Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class UIWanted : public Component {
  public:
    QV_COMPONENT(UIWanted)
    static UIWanted* inst;

    Ref<GameObject> contents, LockClass, CanFireClass, CanRecvClass, RecvedClass, close;
    std::string CoinSprite = "UI/icons/coin", DiamondSprite = "UI/icons/diamond";
    float rowStep = 200;
    std::vector<Ref<GameObject>> entries;

    static void Open();

    UIWanted();
    ~UIWanted() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void updateUI();

  private:
    bool wired_ = false;
};

}  // namespace qv
