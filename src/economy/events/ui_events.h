#pragma once
// UIEvents: the events screen: every chapter's stories, grey and locked
// until the player has reached the chapter, and a reader that turns pages
// with `btn_left` / `btn_right` or a swipe of more than 10 pixels (a finger
// dragged over `pageClass` that ends on it; a tap on the page keeps the
// reader open, one beside it closes it).
// Scene objects: eventScollList (parent of the entries), eventClass (entry
// with "name" and "lock"), eventContent (the reader), pageClass ("titlename",
// "image", "desc", "yema"), btn_left, btn_right, close. Entries stand
// `rowStep` apart from the template's place.
// Lifetime: one screen on the launcher canvas (`inst` while it exists).
// Threading: main thread only.
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

class UIEvents : public Component {
  public:
    QV_COMPONENT(UIEvents)
    static UIEvents* inst;

    Ref<GameObject> eventScollList, eventClass, eventContent, pageClass, btn_left, btn_right, close;
    float rowStep = 130;
    std::vector<Ref<GameObject>> entries;
    // The story open in the reader and its page.
    int chapter = 0, eventIndex = -1, pageNo = 0;

    static void Open();

    UIEvents();
    ~UIEvents() override;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void UpdateList();
    void OpenEvent(int chapter, int index);
    void DrawPage(int p);
    void PrevPage();
    void NextPage();
    // A drag from pressX to releaseX over the page.
    void Swipe(float pressX, float releaseX);
    int PageCount() const;

  private:
    bool wired_ = false;
};

}  // namespace qv
