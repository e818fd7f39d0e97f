#pragma once
// UIMsgBox: the shared message box. Its object is the root of four panels,
// each shown with the root: the one-button dialog `ChkBox`, the two-button
// dialog `ChkBoxTwoBtn`, the buy-diamonds prompt `buyDiamondChkBox` and the
// received-items panel `GetItemsBox`. Widgets under a panel are found by name:
// "t" title, "c" content, "btn"/"btn2" buttons with labels "btn/t"/"btn2/t",
// "buy"/"cancel", and "rs" holding the item slots (each with "item" icon and
// "t" count).
// Every static entry point does nothing when there is no message box.
// Lifetime: one object in the launcher scene, reached through `inst` (set in
// the constructor). Threading: main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class UIMsgBox : public Component {
  public:
    QV_COMPONENT(UIMsgBox)
    static UIMsgBox* inst;

    using func_t = std::function<void()>;

    // One received item: kind "e" equipment, "m" material, "c" coins,
    // "d" diamonds; equipment or material id; count.
    struct ItemBoxC {
        std::string t;
        int id = 0;
        int c = 0;
    };

    Ref<GameObject> ChkBox, ChkBoxTwoBtn, buyDiamondChkBox, GetItemsBox;
    std::string CoinSprite = "UI/icons/coin", DiamondSprite = "UI/icons/diamond";
    func_t ChkBoxCB;
    // Whether the one-button dialog closes on its button (read-only; set
    // through SetOnChkBtnClose).
    static const bool& OnChkBtnClose;
    static void SetOnChkBtnClose(bool close);

    static void ShowChkBox(const std::string& title, const std::string& content,
                           const std::string& btnStr, func_t onBtnCB);
    static void ShowChkBox(const std::string& title, const std::string& content,
                           const std::string& btn1Str, const std::string& btn2Str, func_t onBtn1,
                           func_t onBtn2);
    static void ShowBuyDiamondTipBox();
    // Shows up to as many items as the panel has slots; a press on a slot
    // names its item, a press anywhere else on the panel closes it. `onBtnCB` is never called
    // (callers pass none).
    static void ShowGetItemsBox(const std::vector<ItemBoxC>& items, func_t onBtnCB = nullptr);
    static void DrawItemSlot(GameObject* slot, const std::string& t, int id, int c);
    // The name of a received item of kind `t` (as ItemBoxC), "" when unknown.
    static std::string ItemName(const std::string& t, int id);
    // A press on `slot`'s button shows the item's name as a tip.
    static void NameOnTap(GameObject* slot, const std::string& t, int id);

    UIMsgBox();
    ~UIMsgBox() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

  private:
    void Wire();
    void ShowPanel(GameObject* panel);
    void HidePanel(GameObject* panel);
    void OnChkBtn();
    bool wired_ = false;
};

}  // namespace qv
