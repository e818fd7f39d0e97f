#include "ui/touch/pointer_click_el.h"

namespace qv {

// Callers share one instance per object; a null object gives null.
PointerClickEL* PointerClickEL::Get(GameObject* go) {
    if (!go) return nullptr;
    if (auto* p = go->GetComponent<PointerClickEL>()) return p;
    return go->AddComponent<PointerClickEL>();
}

}  // namespace qv
