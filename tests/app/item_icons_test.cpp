// Received items and the settlement draw materials from the shipped
// tables' icons through the item icons the composition root
// provides; the received-items box shows the count beside them.
#include "ui/notices/item_icons.h"

#include <gtest/gtest.h>

#include <string>

#include "app/composition_root.h"
#include "platform/core/engine.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/static_data_mgr.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {
namespace {

// Each test gets its own engine with the real composition root and the shipped English tables, so
// the icon paths checked below come from actual rows.
struct ItemIconsFixture : ::testing::Test {
    Engine e;
    StaticDataMgr* mgr = nullptr;
    ItemIcons* provided = nullptr;
    void SetUp() override {
        BuildCompositionRoot();
        provided = Seam<ItemIcons>::get();
        // A fatal failure in SetUp skips the test body, which is why the tests dereference
        // provided without checking it.
        ASSERT_NE(provided, nullptr);
        // The resource folder must be set before Load, which reads the tables.
        paths::SetResourceDir(QV_RES_DIR);
        mgr = e.Create("root")->AddComponent<StaticDataMgr>();
        mgr->Load(false, "english");
    }
    // The receivers are static state and would otherwise outlive this test's engine.
    void TearDown() override { StaticDataMgr::ClearReceivers(); }
    // A received-items slot: a frame with its "item" picture and count "t".
    GameObject* Slot() {
        // The children's names matter: the tests look up "item" and "t" by them.
        GameObject* s = e.Create("s0");
        s->AddComponent<RectTransform>();
        s->AddComponent<Image>();
        GameObject* item = e.Create("item", s);
        item->AddComponent<RectTransform>();
        item->AddComponent<Image>();
        GameObject* t = e.Create("t", s);
        t->AddComponent<RectTransform>();
        t->AddComponent<Text>();
        return s;
    }
};

TEST_F(ItemIconsFixture, MaterialsShowTheirTableIcons) {
    ItemIcons& icons = *provided;
    EXPECT_EQ(icons.MaterialIcon(901), "icon/item/i901");
    // The path must also resolve to a sprite resource; a matching string alone would not show that
    // the picture exists.
    EXPECT_EQ(Resources::Get().KindOf(icons.MaterialIcon(901)), ResKind::Sprite);
    EXPECT_EQ(icons.MaterialIcon(123456), "") << "no such row: nothing to draw";

    GameObject* s = Slot();
    icons.DrawMaterial(s, 902);
    // Only the child's picture changes; the slot's own Image must keep its empty sprite.
    EXPECT_EQ(s->Find("item")->GetComponent<Image>()->sprite, "icon/item/i902");
    EXPECT_EQ(s->GetComponent<Image>()->sprite, "") << "the frame stays a frame";
}

TEST_F(ItemIconsFixture, TheReceivedItemsBoxDrawsAMaterialWithItsCount) {
    GameObject* s = Slot();
    // Goes through the message box instead of calling the icons directly, and count 3 must come
    // out as "X3" on an active label.
    UIMsgBox::DrawItemSlot(s, "m", 903, 3);
    EXPECT_EQ(s->Find("item")->GetComponent<Image>()->sprite, "icon/item/i903");
    EXPECT_EQ(s->Find("t")->GetComponent<Text>()->text, "X3");
    EXPECT_TRUE(s->Find("t")->activeSelf());
}

}  // namespace
}  // namespace qv
