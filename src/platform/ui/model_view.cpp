/*
 * Edits and queries the layer list: AddLayer adds no duplicates, while RemoveLayer drops every
 * copy, since the public list can hold repeats. Holds accepts a match on any ancestor.
 */
#include "platform/ui/model_view.h"

#include <algorithm>

namespace qv {

void ModelView::AddLayer(int layer) {
    if (!Shows(layer)) layers.push_back(layer);
}

void ModelView::RemoveLayer(int layer) {
    layers.erase(std::remove(layers.begin(), layers.end(), layer), layers.end());
}

bool ModelView::Shows(int layer) const {
    return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

bool ModelView::Holds(const GameObject* go) const {
    for (; go; go = go->parent())
        if (Shows(go->layer())) return true;
    return false;
}

}  // namespace qv
