/*
 * Checks Language, the component that shows a row of UITextSD in the Text widget on the same
 * object. On an active object Attach sets the text at once and enters the label in Language::all;
 * RefreshLanguage brings the registered labels up to date after the table has been reloaded. A
 * label whose row is empty or absent shows its designed text.
 */
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "shell/text/language.h"
#include "text_fixture.h"

namespace qv {
namespace {

using testing::TextTest;

const char kUitxt[] = "id,lg\nint,string\nlabels\n1,Bag\n2,Watch video|open free\n3,\n4,a|b|c\n";

class LabelTest : public TextTest {
  protected:
    void SetUp() override {
        // The base set-up empties UITextSD, so the table is loaded after it.
        TextTest::SetUp();
        UITextSD::Load(Table(kUitxt));
    }
    // A text widget showing `designed`, labelled with `sid`.
    Language* Label(int sid, const std::string& designed, bool active = true) {
        GameObject* go = engine.Create("label");
        // Activity and designed text are set before Attach, which depends on both.
        go->SetActive(active);
        go->AddComponent<Text>()->text = designed;
        return Language::Attach(go, sid);
    }
    static std::string TextOf(Language* l) { return l->GetComponent<Text>()->text; }

    // One engine per test; the count of 4 in Language::all below relies on earlier labels having
    // left the list.
    Engine engine;
};

TEST_F(LabelTest, SetsTextAtOnceWithBarsAsLineBreaks) {
    struct Case {
        int sid;
        const char* shown;
    } cases[] = {{1, "Bag"}, {2, "Watch video\nopen free"}, {4, "a\nb\nc"}, {3, "designed"}};
    for (const auto& c : cases) EXPECT_EQ(TextOf(Label(c.sid, "designed")), c.shown) << c.sid;
    EXPECT_EQ(Language::all.size(), 4u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LabelTest, EmptyCellShowsTheDesignedTextAgainAfterARefresh) {
    Language* l = Label(3, "Settings");
    UITextSD::Load(Table("id,lg\nint,string\nc\n3,Options\n"));
    Language::RefreshLanguage();
    EXPECT_EQ(TextOf(l), "Options");
    UITextSD::Load(Table(kUitxt));  // back to a language without this text
    Language::RefreshLanguage();
    // The widget held "Options" by now, so the label itself must have kept the designed text.
    EXPECT_EQ(TextOf(l), "Settings");
}

TEST_F(LabelTest, MissingLabelIdIsLoggedAndKeepsTheText) {
    Language* l = Label(99, "as designed");
    EXPECT_EQ(TextOf(l), "as designed");
    // An absent row is an error, unlike the empty cell of row 3, which is silent.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("99"), std::string::npos);
}

TEST_F(LabelTest, RegistersOnlyWithATextWidgetAndLeavesWhenDestroyed) {
    GameObject* plain = engine.Create("no text");
    Language* none = Language::Attach(plain, 1);
    EXPECT_FALSE(none->registered());
    Language* a = Label(1, "x");
    Language* b = Label(2, "y");
    EXPECT_EQ(Language::all, (std::vector<Language*>{a, b}));
    engine.DestroyImmediate(a->gameObject());
    EXPECT_EQ(Language::all, (std::vector<Language*>{b}));
    UITextSD::Load(Table("id,lg\nint,string\nc\n2,new\n"));
    Language::RefreshLanguage();  // must not touch the destroyed label
    EXPECT_EQ(TextOf(b), "new");
}

TEST_F(LabelTest, LabelOnAnInactiveObjectSetsItsTextWhenItWakes) {
    Language* l = Label(1, "designed", /*active=*/false);
    // A label on an inactive object stays out of the list until the object wakes.
    EXPECT_FALSE(l->registered());
    l->gameObject()->SetActive(true);
    EXPECT_TRUE(l->registered());
    EXPECT_EQ(TextOf(l), "Bag");
}

}  // namespace
}  // namespace qv
