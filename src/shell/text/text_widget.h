#pragma once
// How localized-text code reaches the text widget of an object (the widget
// toolkit's Text), in one place for labels and notices.
// Lifetime: no state. Threading: main thread only.
#include <optional>
#include <string>

#include "platform/core/object.h"

namespace qv {

class Text;

namespace textwidget {
// The object's text widget, or nullptr when it has none (or `go` is none).
Text* Find(const GameObject* go);
bool Has(const GameObject* go);
// The widget's text; none when the object has no text widget.
std::optional<std::string> Get(const GameObject* go);
// Sets the widget's text; false when the object has no text widget.
bool Set(GameObject* go, const std::string& text);
}  // namespace textwidget

}  // namespace qv
