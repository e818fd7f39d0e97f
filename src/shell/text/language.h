#pragma once
// Language: keeps its object's text widget showing label `sid` of the "uitxt"
// table in the language in use. A label registers itself in `all` when it
// wakes up (only when its object has a text widget), sets its text at once,
// and unregisters when it is destroyed. RefreshLanguage() sets every
// registered label again after a language change.
// An empty cell shows the text the widget was designed with; a label id
// missing from the table is logged and the text is left as it is.
// Lifetime: a component of its object. Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class Language : public Component {
  public:
    QV_COMPONENT(Language)
    int sid = 0;

    static std::vector<Language*> all;

    // Adds a label with id `sid` to `go` (AddComponent wakes it before the
    // id is set, so code-made labels come through here).
    static Language* Attach(GameObject* go, int sid);

    void SetLanguage();
    static void RefreshLanguage();

    void Fields(FieldVisitor& v) override { v.Field("sid", sid); }
    void Awake() override;
    void OnDestroy() override;
    ~Language() override;

    bool registered() const { return registered_; }
    const std::string& designedText() const { return designed_; }

  private:
    void Register();
    void Unregister();
    bool registered_ = false;
    bool attaching_ = false;
    std::string designed_;
    static bool s_attaching;
};

}  // namespace qv
