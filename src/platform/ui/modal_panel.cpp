/*
 * Searches the tree under an object for an enabled panel; a null or inactive root counts as
 * showing none.
 */
#include "platform/ui/modal_panel.h"

#include <vector>

namespace qv {

Signal<> ModalPanel::changed;

bool ModalPanel::AnyShownUnder(const GameObject* root) {
    if (!root || !root->activeInHierarchy()) return false;
    std::vector<ModalPanel*> panels;
    root->GetComponentsInChildren(panels, false);
    for (ModalPanel* p : panels)
        if (p->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace qv
