#pragma once
// UIEquipTip: the equipment popup: icon, name in its quality's colour,
// description, attribute lines (the first with the strengthening bonus),
// the level, the next level's coin and material cost, and the buttons to
// wear or take off the piece and to strengthen it.
// Lifetime: a child of the bag screen, reached through `inst`.
// Threading: main thread only.
#include <memory>

#include "platform/core/field_visitor.h"

namespace qv {

class dbEquip;

class UIEquipTip : public Component {
  public:
    QV_COMPONENT(UIEquipTip)
    static UIEquipTip* inst;

    Ref<GameObject> close, equip, lvlUp, equipIcon, equipName, desc, attriDesc, levelNum, equipText,
        lvlUpCoin, matIcon, matNum, matDesc, uieff_quang_hua;
    std::shared_ptr<dbEquip> selected;
    int where = 1;

    UIEquipTip();
    ~UIEquipTip() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;

    void showEquip(std::shared_ptr<dbEquip> e, int where);
    void Hide();
    static bool StengthEnable(const dbEquip& e);
    static void ReGiveItemsConsumedByLvlUp(const dbEquip& e);

    void OnEquip();
    void OnLvlUp();

  private:
    void Draw();
    bool wired_ = false;
};

}  // namespace qv
