/*
 * Switches the parent object off on the clip event; without a parent nothing happens.
 */
#include "services/config/ae_hide_pid.h"

namespace qv {

void AEHidePid::HidePid() {
    if (GameObject* p = gameObject()->parent()) p->SetActive(false);
}

void AEHidePid::OnAnimEvent(std::string_view name) {
    if (name == "HidePid") HidePid();
}

}  // namespace qv
