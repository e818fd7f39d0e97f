#include "shell/text/language.h"

#include <algorithm>

#include "platform/core/log.h"
#include "shell/text/text_widget.h"
#include "shell/text/ui_text_sd.h"

namespace qv {

std::vector<Language*> Language::all;
bool Language::s_attaching = false;

Language* Language::Attach(GameObject* go, int id) {
    if (!go) return nullptr;
    s_attaching = true;
    auto* l = go->AddComponent<Language>();
    s_attaching = false;
    l->sid = id;
    // An inactive object wakes its components later, with the id already set.
    if (l->attaching_) {
        l->attaching_ = false;
        l->Register();
    }
    return l;
}

void Language::Awake() {
    if (s_attaching) {
        attaching_ = true;  // Attach registers once the id is in
        return;
    }
    Register();
}

void Language::Register() {
    if (registered_) return;
    auto text = textwidget::Get(gameObject());
    if (!text) return;
    designed_ = *text;
    all.push_back(this);
    registered_ = true;
    SetLanguage();
}

void Language::Unregister() {
    if (!registered_) return;
    std::erase(all, this);
    registered_ = false;
}

void Language::OnDestroy() {
    Unregister();
}
Language::~Language() {
    Unregister();
}

void Language::SetLanguage() {
    // Before the labels' table has loaded the designed text stays; the
    // table's arrival sets every label.
    if (UITextSD::alls.empty()) return;
    const UITextSD* row = UITextSD::Get(sid);
    if (!row) {
        log::Error("uitxt: no label " + std::to_string(sid) + " (on " + gameObject()->name() + ")");
        return;
    }
    textwidget::Set(gameObject(), row->lg.empty() ? designed_ : UITextSD::Display(row->lg));
}

void Language::RefreshLanguage() {
    // A label's text change may create or destroy labels: walk a copy.
    auto labels = all;
    for (auto* l : labels)
        if (std::find(all.begin(), all.end(), l) != all.end()) l->SetLanguage();
}

}  // namespace qv
