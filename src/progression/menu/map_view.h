#pragma once
// MapView: the chapter map tab. Lists the chapters of the chosen mode (easy
// 0, hard 1) on its buttons in table order, with a lock on every chapter
// that cannot be played yet; buttons beyond the table are hidden. Choosing
// a chapter opens the detail panel.
// Lifetime: one page of the main menu (`inst` set in the constructor).
// Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class MapView : public Component {
  public:
    QV_COMPONENT(MapView)
    static MapView* inst;
    static int ChapterSelected;

    std::vector<Ref<GameObject>> mapbtns, names, locks;
    Ref<GameObject> selView, EasyMode, HardMode, EasyMap, HardMap, HardMap2, eventsBox;
    Color ModeNotSelectedColor{0.55f, 0.6f, 0.7f, 1};

    MapView();
    ~MapView() override;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void SelectMode(int m);
    void UpdateUI();
    static bool CanFire(int c);
    // The picture of chapter `key`: the generated sprite of its place
    // ("UI/chapters/<theme>", drawn in the theme's colours); empty when the
    // theme has none.
    static std::string ChapterPicture(int key);
    // A chapter row chosen on the map (button i): false when it cannot open.
    bool SelectChapter(int key, int button);
    // Chapter `key` chosen as a tap on its map button would (the bounties'
    // "go"); false when the map has no button for it or it cannot open.
    bool OpenChapter(int key);

  private:
    int languageListener_ = 0;
    void Tint(int mode);
    void Maps(int mode, bool fade);
    bool started_ = false;
};

}  // namespace qv
