#pragma once
// UICompose: the compose screen. It lists every bag piece with a compose
// rule (rows of five, a new type on a new row), lets the player pick the
// source pieces of one rule (other rules show a lock), and composes them:
// the sources go, their strengthening is refunded, the result enters the bag
// and the result panel counts each attribute line up to its new value.
// Lifetime: one screen object (template "UI/UICompose") under the interface
// canvas, made by Show and reached through `inst`; its count-up timers are
// owned by the line widgets and end with them. Threading: main thread only.
#include <memory>
#include <vector>

#include "persist/equip/compose_sd.h"
#include "platform/core/field_visitor.h"
#include "platform/core/seam.h"

namespace qv {

class dbEquip;

class UICompose : public Component {
  public:
    QV_COMPONENT(UICompose)
    static constexpr const char* kTemplate = "UI/UICompose";
    static UICompose* inst;

    struct content {
        Ref<GameObject> im;
        const ComposeSD* sd = nullptr;
        std::shared_ptr<dbEquip> db;
    };

    Ref<GameObject> doing, btnReturn, btnCompose, targetItem, itemClass, grid, cmpt, cmpt_t2_name,
        cmpt_f, cmpt_t, cmpt_t2, descClass1, descClass2, lines;
    std::vector<Ref<GameObject>> srcItem;
    Ref<GameObject> fromSrc;
    std::vector<content> all;
    std::vector<Ref<GameObject>> empty;
    std::vector<int> selected;
    Vec2 cellStep{180, 190};

    UICompose();
    ~UICompose() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Opens the screen (made when needed) and remembers the screen to return
    // to; nothing when it is open already.
    static void Show(GameObject* src);
    static bool HasComposeEnable();

    void Doing();
    void UpdateUI();
    void Select(int index);
    void Unselect(int slot);
    void OnCompose();
    void DrawComposeAttriAdd();
    void RemoveLines();
    void OnReturn();

  private:
    void DestroyCells();
    const ComposeSD* SelectedRule() const;
    ComposeSD shownRule_;
    bool wired_ = false;
};

}  // namespace qv
