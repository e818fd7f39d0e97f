#pragma once
// The look of a place: a named theme from Settings/themes.json sets the main
// camera's fields (its sky colour) and the sun's fields (light, sky and
// ground ambient, rim) on start. A scene names its theme, or gives its
// chapter and takes the theme of that chapter's group ("chapters" lists the
// themes in turn: chapter 1 the first, and after the last it starts over).
// An unknown theme or a malformed file logs an error and changes nothing.
// Lifetime: a component of an object of the scene. Threading: main thread only.
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/resources.h"

namespace qv {

class SceneTheme : public Component {
  public:
    QV_COMPONENT(SceneTheme)
    std::string theme;
    int chapter = 0;

    void Start() override { Apply(); }
    // Applies the theme now; false (with an error logged) when it cannot.
    bool Apply();
    // The theme a chapter's group uses; empty when the file names none.
    static std::string ThemeOfChapter(const Json& themes, int chapter);
    // The same, read from the themes file; empty (with an error logged) when
    // the file is missing or malformed.
    static std::string ThemeOfChapter(int chapter);

    void Fields(FieldVisitor& v) override {
        v.Field("theme", theme);
        v.Field("chapter", chapter);
    }
};

}  // namespace qv
