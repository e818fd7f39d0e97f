/*
 * Sends reads and writes of an object's text through one lookup, Find, whose null result covers
 * both a null object and one without a Text.
 */
#include "shell/text/text_widget.h"

#include "platform/ui/text.h"

namespace qv::textwidget {

Text* Find(const GameObject* go) {
    return go ? go->GetComponent<Text>() : nullptr;
}

bool Has(const GameObject* go) {
    return Find(go) != nullptr;
}

std::optional<std::string> Get(const GameObject* go) {
    if (auto* t = Find(go)) return t->text;
    return std::nullopt;
}

bool Set(GameObject* go, const std::string& text) {
    auto* t = Find(go);
    if (!t) return false;
    t->SetText(text);
    return true;
}

}  // namespace qv::textwidget
