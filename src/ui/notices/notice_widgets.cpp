/*
 * Helpers that look up a component or child on the object they are given and act only when it is
 * there. SetCloseClick is built from SetClick and SetActive.
 */
#include "ui/notices/notice_widgets.h"

#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "platform/ui/selectable.h"
#include "shell/sound_out.h"

namespace qv::noticew {

bool SetClick(GameObject* go, std::function<void()> fn) {
    auto* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b) return false;
    b->SetOnClick(std::move(fn));
    return true;
}

bool ClearClick(GameObject* go) {
    auto* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b) return false;
    b->ClearOnClick();
    return true;
}

// Reuses a listener that is already on the panel, so a repeated call swaps the callback instead of
// adding a second listener. With an empty `fn` a press does nothing.
bool SetOnPress(GameObject* go, std::function<void()> fn) {
    if (!go) return false;
    auto* p = go->GetComponent<PointerListener>();
    if (!p) p = go->AddComponent<PointerListener>();
    p->onDown = [fn = std::move(fn)](const PointerData&) {
        if (fn) fn();
    };
    return true;
}

bool SetSprite(GameObject* go, const std::string& path) {
    auto* s = go ? go->GetComponent<Image>() : nullptr;
    if (!s) return false;
    s->SetSprite(path);
    return true;
}

GameObject* Child(GameObject* go, const char* path) {
    return go ? go->Find(path) : nullptr;
}

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The handler keeps `screen` as a plain pointer, so the screen must live as long as this handler
// is set.
bool SetCloseClick(GameObject* button, GameObject* screen) {
    return SetClick(button, [screen] {
        sound::Button();
        SetActive(screen, false);
    });
}

}  // namespace qv::noticew
