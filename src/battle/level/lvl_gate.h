#pragma once
// Level gates and the next-level arrows.
// LvlGate marks a gate object (a wall piece in a doorway); every gate is
// listed while it exists and LvlGate::showAll() closes them all at a level
// entry. LvlConfig sits on a level object: the gates it opens when the level
// is cleared (LvlCmptOpenGate) and the arrow that then points on
// (nextLvlArrawEff: its "path_arrow" child, else the object set in data).
// Lifetime: components owned by the layout's objects; the static lists hold
// weak handles and drop an entry when its component goes.
// Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class LvlGate : public Component {
  public:
    QV_COMPONENT(LvlGate)
    static std::vector<Ref<GameObject>> all;

    void Awake() override;
    void OnDestroy() override;
    // Shows every listed gate that is hidden.
    static void showAll();
};

class LvlConfig : public Component {
  public:
    QV_COMPONENT(LvlConfig)
    std::vector<Ref<GameObject>> LvlCmptOpenGate;
    Ref<GameObject> nextLvlArrawEff;
    static std::vector<Ref<GameObject>> allLvlArrawEff;

    void Fields(FieldVisitor& v) override {
        v.Field("LvlCmptOpenGate", LvlCmptOpenGate);
        v.Field("nextLvlArrawEff", nextLvlArrawEff);
    }
    void Awake() override;
    void OnDestroy() override;

    // Hides the gates of this level and shows its arrow.
    void openGates();
    static void hideAllArrawEff();
};

}  // namespace qv
