/*
 * Tracks gates and arrows in static lists, so static calls can show all gates or hide all arrows
 * without searching the scene. Awake adds entries and OnDestroy removes them.
 */
#include "battle/level/lvl_gate.h"

#include <algorithm>

namespace qv {

std::vector<Ref<GameObject>> LvlGate::all;
std::vector<Ref<GameObject>> LvlConfig::allLvlArrawEff;

namespace {
void Remove(std::vector<Ref<GameObject>>& list, GameObject* go) {
    // Also sweeps out handles whose object is already gone, whichever object is being removed.
    std::erase_if(list, [go](const Ref<GameObject>& r) { return !r || r.get() == go; });
}
}  // namespace

void LvlGate::Awake() {
    all.emplace_back(gameObject());
}
void LvlGate::OnDestroy() {
    Remove(all, gameObject());
}

void LvlGate::showAll() {
    // Loops over a copy, because showing an object may run code that changes the list.
    for (auto list = all; auto& r : list)
        if (GameObject* g = r.get(); g && !g->activeSelf()) g->SetActive(true);
}

void LvlConfig::Awake() {
    // A "path_arrow" child replaces an arrow set in data.
    if (Transform* t = transform().Find("path_arrow")) nextLvlArrawEff = t->gameObject();
    if (GameObject* a = nextLvlArrawEff.get()) {
        allLvlArrawEff.emplace_back(a);
        a->SetActive(false);
    }
}

void LvlConfig::OnDestroy() {
    if (GameObject* a = nextLvlArrawEff.get()) Remove(allLvlArrawEff, a);
    // If the arrow died first, there is no pointer left to match, so dead handles are cleared
    // here.
    std::erase_if(allLvlArrawEff, [](const Ref<GameObject>& r) { return !r; });
}

void LvlConfig::openGates() {
    for (auto& g : LvlCmptOpenGate)
        if (GameObject* o = g.get()) o->SetActive(false);
    if (GameObject* a = nextLvlArrawEff.get()) a->SetActive(true);
}

void LvlConfig::hideAllArrawEff() {
    for (auto list = allLvlArrawEff; auto& r : list)
        if (GameObject* a = r.get()) a->SetActive(false);
}

}  // namespace qv
