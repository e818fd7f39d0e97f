/*
 * Lists the stories held in EventsSD::chapter_events and runs a page reader over the one that is
 * tapped. OnEnable wires the fixed buttons once and rebuilds the list at each showing. A tap on an
 * open row goes through OpenEvent to DrawPage; the arrows and Swipe get there through PrevPage and
 * NextPage. The reader's state is just chapter, eventIndex and pageNo: the story is looked up
 * again at each use, so a reloaded table leaves no stale pointer behind.
 */
#include "economy/events/ui_events.h"

#include "economy/events/events_sd.h"
#include "economy/events/story_picture.h"
#include "persist/profile/lvlprg_pd.h"
#include "persist/profile/role.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "shell/text/text_widget.h"
#include "ui/notices/notice_widgets.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

UIEvents* UIEvents::inst = nullptr;

namespace {
const auto SetText = &textwidget::Set;
// The shared widget helpers, under this screen's names.
const auto ShowObj = &noticew::SetActive;
const auto OnClick = &noticew::SetClick;
// Without level progress only chapter 1 counts as reached; with it, a chapter counts once
// GetLvlStat(c, 1) is anything but -1.
bool Reached(int c) {
    if (!Role::LvlProgress) return c == 1;
    return Role::LvlProgress->GetLvlStat(c, 1) != -1;
}
// Null for an unknown chapter or an index outside its stories. The pointer leads into
// chapter_events and is good only until the next table load, so use it at once and do not store
// it.
const EventsSD::Event* EventAt(int c, int i) {
    auto it = EventsSD::chapter_events.find(c);
    if (it == EventsSD::chapter_events.end() || i < 0 || size_t(i) >= it->second.size())
        return nullptr;
    return &it->second[size_t(i)];
}
}  // namespace

void UIEvents::Open() {
    if (inst) ShowObj(inst->gameObject(), true);
}

UIEvents::UIEvents() {
    inst = this;
}
UIEvents::~UIEvents() {
    // Only the registered instance clears the pointer, so an older screen destroyed after a newer
    // one was built leaves the newer one in place.
    if (inst == this) inst = nullptr;
}

void UIEvents::Fields(FieldVisitor& v) {
    v.Field("eventScollList", eventScollList);
    v.Field("eventClass", eventClass);
    v.Field("eventContent", eventContent);
    v.Field("pageClass", pageClass);
    v.Field("btn_left", btn_left);
    v.Field("btn_right", btn_right);
    v.Field("close", close);
    v.Field("rowStep", rowStep);
}

void UIEvents::OnEnable() {
    // Handlers are set once, while the list is rebuilt at every enable and so picks up newly
    // reached chapters.
    if (!wired_) {
        wired_ = true;
        noticew::SetCloseClick(close.get(), gameObject());
        OnClick(btn_left.get(), [this] {
            sound::Button();
            PrevPage();
        });
        OnClick(btn_right.get(), [this] {
            sound::Button();
            NextPage();
        });
        // A press on the reader outside the page closes it.
        OnClick(eventContent.get(), [this] {
            sound::Button();
            ShowObj(eventContent.get(), false);
        });
        ShowObj(eventClass.get(), false);
        // A drag over the page that ends on it turns the page; a press on
        // the page itself does not close the reader.
        if (GameObject* pg = pageClass.get()) {
            // A listener already on the page is reused; only its onEndDrag is replaced.
            auto* l = pg->GetComponent<PointerListener>();
            if (!l) l = pg->AddComponent<PointerListener>();
            l->onEndDrag = [this](const PointerData& e) {
                // The release point is converted to canvas coordinates for the hit test, but Swipe
                // gets the raw screen x values, so its threshold is in screen units.
                auto* rt = pageClass.get() ? pageClass->GetComponent<RectTransform>() : nullptr;
                if (!rt ||
                    !rt->ContainsCanvasPoint(ui::ScreenToCanvas(e.position, ui::ReferenceOf(rt))))
                    return;
                Swipe(e.pressPosition.x, e.position.x);
            };
        }
    }
    UpdateList();
}

void UIEvents::UpdateList() {
    ShowObj(eventContent.get(), false);
    for (auto& e : entries)
        if (GameObject* g = e.get()) {
            // Hidden before Destroy, so the old row is off the screen whenever the object itself
            // goes.
            g->SetActive(false);
            Engine::Get().Destroy(g);
        }
    entries.clear();
    ShowObj(btn_left.get(), true);
    ShowObj(btn_right.get(), true);
    GameObject* tpl = eventClass.get();
    if (!tpl || !eventScollList.get()) return;
    // Counts rows across all chapters, so the stories form one column: with a rowStep of 130 the
    // third row stands 260 below the template. A copy that could not be made does not advance it
    // and leaves no gap.
    int index = 0;
    for (const auto& [c, events] : EventsSD::chapter_events)
        for (size_t i = 0; i < events.size(); ++i) {
            GameObject* go = Engine::Get().Instantiate(tpl, eventScollList.get());
            if (!go) continue;
            entries.emplace_back(go);
            // Named after its story, so a row can be found by what it shows.
            go->setName("story_c" + std::to_string(c) + "_e" + std::to_string(events[i].eventid));
            if (auto* rt = go->GetComponent<RectTransform>())
                if (auto* first = tpl->GetComponent<RectTransform>())
                    rt->anchoredPosition =
                        first->anchoredPosition - Vec2(0, rowStep * float(index));
            ++index;
            ShowObj(go, true);
            SetText(go->Find("name"), events[i].name);
            const bool open = Reached(c);
            // A chapter not reached yet shows its stories at half brightness.
            if (auto* img = go->GetComponent<Image>())
                if (auto* own = tpl->GetComponent<Image>()) {
                    // Alpha is kept, so a locked row darkens without turning see-through.
                    const Color c0 = own->color;
                    const float k = open ? 1.f : 0.5f;
                    img->color = Color{c0.r * k, c0.g * k, c0.b * k, c0.a};
                }
            ShowObj(go->Find("lock"), !open);
            // Plain copies for the lambda, since a structured binding cannot be captured before
            // C++20. `open` is likewise fixed at drawing and changes only with the next
            // UpdateList.
            const int chapterNo = c, at = int(i);
            // A story not reached yet answers a tap with what opens it.
            OnClick(go, [this, open, chapterNo, at] {
                sound::Button();
                if (open)
                    OpenEvent(chapterNo, at);
                else
                    UIErrorTip::onErrTip(
                        ReplaceAll(ctt::story_locked(), "&", std::to_string(chapterNo - 1)));
            });
        }
    // The height only grows: five rows ask for 5 * 130 + 40 = 690, and a larger height already set
    // stays.
    if (auto* rt = eventScollList->GetComponent<RectTransform>())
        rt->sizeDelta.y = std::max(rt->sizeDelta.y, rowStep * float(index) + 40);
}

// 0 when chapter and eventIndex name no story, as before the first OpenEvent, which makes NextPage
// do nothing.
int UIEvents::PageCount() const {
    const EventsSD::Event* e = EventAt(chapter, eventIndex);
    return e ? int(e->pages.size()) : 0;
}

void UIEvents::OpenEvent(int c, int i) {
    if (!EventAt(c, i)) return;
    // Both must be set before DrawPage, which finds its story through them.
    chapter = c;
    eventIndex = i;
    DrawPage(0);
    ShowObj(eventContent.get(), true);
}

void UIEvents::DrawPage(int p) {
    const EventsSD::Event* e = EventAt(chapter, eventIndex);
    const int n = PageCount();
    // Checked before pageNo changes, so a refused page leaves the reader where it was.
    if (!e || p < 0 || p >= n) return;
    pageNo = p;
    // Each arrow hides at its end: of three pages, the first shows only btn_right and the last
    // only btn_left; a single page shows neither.
    ShowObj(btn_left.get(), p != 0);
    ShowObj(btn_right.get(), p + 1 != n);
    GameObject* pg = pageClass.get();
    if (!pg) return;
    SetText(pg->Find("titlename"), e->name);
    storypicture::Show(pg->Find("image"), e->pages[size_t(p)].image);
    SetText(pg->Find("desc"), e->pages[size_t(p)].desc);
    SetText(pg->Find("yema"), std::to_string(p + 1) + "/" + std::to_string(n));
    ShowObj(pg, true);
}

void UIEvents::PrevPage() {
    if (pageNo != 0) DrawPage(pageNo - 1);
}

void UIEvents::NextPage() {
    if (pageNo + 1 < PageCount()) DrawPage(pageNo + 1);
}

void UIEvents::Swipe(float pressX, float releaseX) {
    sound::Button();
    // A finger moving right goes back: pressed at 100 and released at 150, dx is -50 and PrevPage
    // runs. From -10 to 10, both included, the page stays.
    const float dx = pressX - releaseX;
    if (dx < -10)
        PrevPage();
    else if (dx > 10)
        NextPage();
}

}  // namespace qv
