#pragma once
// How the shared pop-ups reach the widgets of their templates: the click
// handler of a Button, a press anywhere on a panel (a PointerListener) and the
// sprite of an Image. Each function does nothing and returns false when `go`
// is none or lacks the widget, so a template missing a part shows the rest.
// Lifetime: no state of its own. Threading: main thread only.
#include <functional>
#include <string>

#include "platform/core/object.h"

namespace qv::noticew {
// Replaces the button's click handler.
bool SetClick(GameObject* go, std::function<void()> fn);
bool ClearClick(GameObject* go);
// Replaces the panel's press callback, adding its pointer listener when missing.
bool SetOnPress(GameObject* go, std::function<void()> fn);
bool SetSprite(GameObject* go, const std::string& path);
// Child by path, or nullptr (also when `go` is none).
GameObject* Child(GameObject* go, const char* path);
void SetActive(GameObject* go, bool on);
// The button's click plays the button sound and hides `screen`.
bool SetCloseClick(GameObject* button, GameObject* screen);
}  // namespace qv::noticew
