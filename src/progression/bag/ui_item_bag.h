#pragma once
// UIItemBag: the bag tab. It shows the hero's attack and health, the six
// worn slots, the bag's pieces grouped by type (a type header, then rows of
// five; a new type starts a new row), and the materials. Badges mark new
// pieces, pieces that fit a free slot, worn pieces that can be strengthened;
// an arrow marks a piece whose wearing raises the hero's power (HeroPower).
// Touching a piece opens the equipment popup (UIEquipTip). A piece can also
// be dragged: a bag piece dropped on a worn slot of its type is worn there
// (the piece worn in it goes back to the bag), a worn piece dropped on the
// bag list is taken off; any other drop changes nothing. Rows are made as
// they are needed, so every piece is drawn. The hero and his pets stand in
// the hero window (a ModelView on heroViewAnchor), drawn over the page.
// Lifetime: one screen object (template "UI/UIItemBag") under the interface
// canvas, made by Open and reached through `inst`. Threading: main thread.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/attri/attri.h"
#include "platform/core/field_visitor.h"
#include "platform/core/signal.h"

namespace qv {

class dbEquip;
class Drag;

class UIItemBag : public Component {
  public:
    QV_COMPONENT(UIItemBag)
    static constexpr const char* kTemplate = "UI/UIItemBag";
    static UIItemBag* inst;
    // Set when a new piece enters the bag; cleared when the screen shows.
    static bool HasNewEquip;
    // Sets HasNewEquip whenever a new piece enters the bag (start-up).
    static void ListenForNewEquip();

    // heroViewAnchor: the widget the hero (and his pets) stand in while the
    // screen shows, heroViewDistance metres from the camera.
    Ref<GameObject> heroViewAnchor;
    float heroViewDistance = 9;
    // Where the pets stand (none: at their places beside the hero).
    Ref<GameObject> pet1ViewAnchor, pet2ViewAnchor;
    Ref<GameObject> atkNum, hp, content, bagSlotClass, matLine, matSlots, sort, compose, fly;
    std::vector<Ref<GameObject>> equipSlot, equipTypeLines;
    std::vector<std::string> itemQualitySlotsBJ;
    std::vector<Color> itemQualityColor;
    std::string NoneItemSlot, IsNewEquipLabel, WearSign;
    float rowHeight = 190, lineHeight = 80;
    float PointerDownScaleSpeed = 10;
    bool isInvSort = false;

    UIItemBag();
    ~UIItemBag() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Makes the screen when needed (under `parent`, none: the interface
    // canvas) and shows it; nullptr when it cannot be made (logged).
    static UIItemBag* Open(GameObject* parent = nullptr);
    static void Close();
    static bool HasRedPoint();

    void UpdateBag();
    // Sorts the bag, highest quality first.
    void SortBagAsQuality();
    // Slot drawing shared with the compose screen.
    void DrawItemIcon(GameObject* slot, int sid, bool useTransparentBG) const;
    void DrawMaterialIcon(GameObject* slot, int sid) const;
    void SetTxtColorByQuality(GameObject* text, int sid) const;

    // Rows made so far (tests).
    int RowCount() const { return int(rows_.size()); }
    // The visible list: 'h' + type for headers, 'r' for rows (tests).
    const std::string& Layout() const { return layout_; }
    GameObject* Row(int i) const { return rows_[size_t(i)].get(); }
    // The attribute change texts now shown (tests).
    const std::vector<std::string>& FlyLines() const { return flyLines_; }
    // Drops (the drop targets call these): a dragged piece onto worn slot
    // `slot` or onto the bag list. True when a piece moved.
    bool DropOnSlot(int slot, const Drag& dragged);
    bool DropOnBag(const Drag& dragged);
    // The piece a slot's drag carries; nullptr for an empty slot.
    std::shared_ptr<dbEquip> PieceOf(const Drag& dragged) const;

  private:
    GameObject* EnsureRow(int i);
    void MakeDraggable(GameObject* slot);
    void WireDrops();
    void DrawPieceSlot(GameObject* slot, const std::shared_ptr<dbEquip>& e, int where);
    void BlankSlot(GameObject* slot);
    // UpdateBag's parts: the worn pieces; the bag's pieces laid out from
    // height y down (false when a row cannot be made); the materials.
    void DrawWorn();
    bool LayOutPieces(float& y);
    void DrawMaterials(float& y);
    void StatChanged(int attr, float before);
    void ShowHero();
    void ClipToView();
    void HideHero();
    bool camWasFollowing_ = true, heroShown_ = false;
    std::vector<Ref<GameObject>> rows_;
    // What each slot shows, for its drag.
    std::map<const GameObject*, std::weak_ptr<dbEquip>> shown_;
    std::vector<std::string> flyLines_;
    std::string layout_;
    Connection bagChanged_;
    AAttri::MlToken atkToken_, hpToken_;
    float preAtkNum_ = 0, preLifeNum_ = 0;
    bool wired_ = false;
};

}  // namespace qv
