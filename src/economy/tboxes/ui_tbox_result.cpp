/*
 * Passes the result view's animation event and its hiding on to the page, if one exists.
 */
#include "economy/tboxes/ui_tbox_result.h"

#include "economy/tboxes/ui_tboxes.h"

namespace qv {

void UITBoxResult::OnAnimEvent(std::string_view name) {
    if (name == "eff")
        if (UITBoxes* b = UITBoxes::inst) b->ShowItem10ItemEff();
}

void UITBoxResult::OnDisable() {
    if (UITBoxes* b = UITBoxes::inst) b->OnResultHidden();
}

}  // namespace qv
