// The events screen: stories grouped from the table, locked chapters (a tap
// says what opens them), and the reader's page turning by buttons and swipes.
#include <gtest/gtest.h>

#include "economy/events/events_sd.h"
#include "economy/events/register_events.h"
#include "economy/events/story_picture.h"
#include "economy/events/ui_events.h"
#include "platform/core/input.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/tables/table_error.h"
#include "support/menu_world.h"
#include "ui/touch/register_touch.h"

namespace qv {
namespace {

const char* kHead = "id,chapter,eventid,name,desc,image\nint,int,int,string,string,string\nx\n";

class Events : public test_support::MenuWorld {
  protected:
    void SetUp() override {
        MenuWorld::SetUp();
        RegisterEventsComponents();
        RegisterTouchComponents();
        if (!canvas->GetComponent<RectTransform>()) canvas->AddComponent<RectTransform>();
        if (!canvas->GetComponent<Canvas>()) canvas->AddComponent<Canvas>();
        input::BeginFrame();
        es.Install(engine);
        EventsSD::Read(CSVReader::ExplainString(std::string(kHead) +
                                                "1,1,1,Wood,p1,a\n2,1,2,Bow,q1,b\n"
                                                "3,1,1,Wood (later title),p2,c\n4,1,1,,p3,d\n"
                                                "5,2,1,Sand,s1,e\n"));
        ui = engine.Instantiate("UI/UIEvents", canvas)->GetComponent<UIEvents>();
        UIEvents::Open();
        engine.Frame(kDt);
    }
    void TearDown() override {
        EventsSD::chapter_events.clear();
        MenuWorld::TearDown();
    }
    std::string Yema() { return ui->pageClass->Find("yema")->GetComponent<Text>()->text; }
    // The page's centre in screen pixels.
    Vec2 PageCentre() {
        auto* rt = ui->pageClass->GetComponent<RectTransform>();
        Vec2 c[4];
        rt->GetCanvasCorners(c);
        return ui::CanvasToScreen((c[0] + c[2]) * 0.5f, ui::ReferenceOf(rt));
    }
    // A finger pressed at `from`, moved in steps to `to` and lifted there.
    void Drag(Vec2 from, Vec2 to) {
        input::Push({PointerEvent::Down, 3, from});
        for (int i = 1; i <= 4; ++i)
            input::Push({PointerEvent::Move, 3, from + (to - from) * (float(i) / 4.f)});
        input::Push({PointerEvent::Up, 3, to});
        engine.Frame(kDt);
        input::BeginFrame();
    }
    EventSystem es;
    UIEvents* ui = nullptr;
};

TEST_F(Events, StoriesAreGroupedAndLockedUntilTheChapterIsReached) {
    const auto& c1 = EventsSD::chapter_events.at(1);
    ASSERT_EQ(c1.size(), 2u);
    EXPECT_EQ(c1[0].name, "Wood");  // the first row's title
    ASSERT_EQ(c1[0].pages.size(), 3u);
    EXPECT_EQ(c1[0].pages[2].desc, "p3");
    ASSERT_EQ(ui->entries.size(), 3u);
    EXPECT_FALSE(ui->entries[0]->Find("lock")->activeSelf());
    EXPECT_TRUE(ui->entries[2]->Find("lock")->activeSelf());  // chapter 2 not reached
    // A locked story opens nothing and says what opens it; an open one reads.
    Click(ui->entries[2].get());
    EXPECT_FALSE(ui->eventContent->activeSelf());
    EXPECT_EQ(Tip(), "Story after chapter 1");
    ClearTip();
    Click(ui->entries[0].get());
    EXPECT_TRUE(ui->eventContent->activeSelf());
    EXPECT_EQ(Tip(), "");
}

TEST_F(Events, PagesTurnWithinTheStory) {
    Click(ui->entries[0].get());
    ASSERT_TRUE(ui->eventContent->activeSelf());
    EXPECT_EQ(Yema(), "1/3");
    EXPECT_FALSE(ui->btn_left->activeSelf());
    ui->Swipe(100, 92);  // 8 pixels: no turn
    EXPECT_EQ(Yema(), "1/3");
    ui->Swipe(200, 100);
    ui->Swipe(200, 100);
    ui->Swipe(200, 100);  // past the last page
    EXPECT_EQ(Yema(), "3/3");
    EXPECT_FALSE(ui->btn_right->activeSelf());
    EXPECT_EQ(ui->pageClass->Find("desc")->GetComponent<Text>()->text, "p3");
    ui->Swipe(100, 200);
    EXPECT_EQ(Yema(), "2/3");
    Click(ui->btn_left.get());
    EXPECT_EQ(Yema(), "1/3");
}

TEST_F(Events, AFingerDraggedOverThePageTurnsIt) {
    Click(ui->entries[0].get());
    const Vec2 c = PageCentre();
    Drag(c, c - Vec2(200, 0));  // to the left: the next page
    EXPECT_EQ(Yema(), "2/3");
    Drag(c, c - Vec2(8, 0));  // too short to be a drag
    EXPECT_EQ(Yema(), "2/3");
    Drag(c, c + Vec2(200, 0));
    EXPECT_EQ(Yema(), "1/3");
    // A tap on the page keeps the reader open; one beside it closes it.
    Drag(c, c);
    EXPECT_TRUE(ui->eventContent->activeSelf());
    const Vec2 beside(c.x, 20);
    Drag(beside, beside);
    EXPECT_FALSE(ui->eventContent->activeSelf());
}

// A glyph picture fills the page's picture box: its tile on the box, the
// glyph large in the box's text; the next page's unknown picture goes back
// to the plain sprite and leaves no glyph behind.
TEST_F(Events, AGlyphPictureIsDrawnLargeOnItsTile) {
    EventsSD::Read(CSVReader::ExplainString(std::string(kHead) +
                                            "1,1,1,Wood,p1,story/c1_e1_p1\n2,1,1,Wood,p2,a\n"));
    ui->OpenEvent(1, 0);
    GameObject* box = ui->pageClass->Find("image");
    ASSERT_NE(box, nullptr);
    auto* img = box->GetComponent<Image>();
    auto* glyph = box->Find("glyph")->GetComponent<Text>();
    auto sp = Resources::Get().Sprite("story/c1_e1_p1");
    ASSERT_TRUE(sp && sp->icon);
    EXPECT_EQ(img->sprite, "");
    EXPECT_NEAR(img->color.r, float(sp->color >> 24) / 255.f, 1e-4f);
    EXPECT_NEAR(glyph->color.g, float((sp->iconColor >> 16) & 255) / 255.f, 1e-4f);
    EXPECT_EQ(glyph->text, storypicture::Utf8Of(sp->icon));
    EXPECT_GT(glyph->fontSize, 200.f);
    ui->NextPage();
    EXPECT_EQ(img->sprite, "a");
    EXPECT_EQ(glyph->text, "");
    EXPECT_EQ(storypicture::Utf8Of(0xF405), "\xEF\x90\x85");
    EXPECT_EQ(storypicture::Utf8Of(0x1F600), "\xF0\x9F\x98\x80");
    EXPECT_EQ(storypicture::Utf8Of(0x110000), "");
}

TEST_F(Events, ABadTableIsRefused) {
    EXPECT_THROW(EventsSD::Read(CSVReader::ExplainString(std::string(kHead) + "1,x,1,a,b,c\n")),
                 TableError);
    EXPECT_EQ(EventsSD::chapter_events.size(), 2u);
}

}  // namespace
}  // namespace qv
