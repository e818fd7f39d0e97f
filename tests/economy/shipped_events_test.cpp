// The stories the game ships: every chapter has one, the Chinese and English
// tables carry the same rows, and every page shows a picture.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/events/events_sd.h"
#include "platform/core/resources.h"
#include "support/shipped_tables.h"

namespace qv {
namespace {

using test_support::ShippedTable;

TEST(ShippedEvents, EveryChapterHasAStoryInBothLanguages) {
    for (const char* folder : {"", "english/"}) {
        SCOPED_TRACE(*folder ? "English" : "Chinese");
        const SdTable chapters = ShippedTable("chapters", folder);
        ASSERT_FALSE(chapters.empty());
        EventsSD::Read(ShippedTable("events", folder));
        for (const auto& [id, row] : chapters) {
            auto it = EventsSD::chapter_events.find(id);
            ASSERT_NE(it, EventsSD::chapter_events.end()) << "chapter " << id << " has no story";
            for (const EventsSD::Event& e : it->second) {
                EXPECT_FALSE(e.name.empty()) << "chapter " << id << " story " << e.eventid;
                for (const auto& p : e.pages)
                    EXPECT_FALSE(p.desc.empty()) << "chapter " << id << " story " << e.eventid;
            }
        }
        // A story for a chapter the game does not have could never be read.
        for (const auto& [chapter, events] : EventsSD::chapter_events)
            EXPECT_TRUE(chapters.Contains(chapter)) << "story for missing chapter " << chapter;
    }
    EventsSD::chapter_events.clear();
}

TEST(ShippedEvents, BothLanguagesHaveTheSameRows) {
    const SdTable zh = ShippedTable("events", "");
    const SdTable en = ShippedTable("events", "english/");
    ASSERT_FALSE(zh.empty());
    EXPECT_EQ(zh.size(), en.size());
    for (const auto& [id, row] : zh) {
        const SdRecord* other = en.Find(id);
        ASSERT_NE(other, nullptr) << "row " << id << " is missing in English";
        for (const char* col : {"chapter", "eventid", "image"})
            EXPECT_EQ(row.Get(col), other->Get(col)) << "row " << id << " column " << col;
    }
    for (const auto& [id, row] : en)
        EXPECT_TRUE(zh.Contains(id)) << "row " << id << " only in English";
}

TEST(ShippedEvents, EveryPagePictureIsASpriteThatShowsSomething) {
    Resources::Get().SetRoots({std::string(QV_SOURCE_DIR) + "/Assets/Game/Resources"});
    std::set<std::string> seen;
    for (const auto& [id, row] : ShippedTable("events", "")) {
        const std::string image = row.Get("image");
        if (!seen.insert(image).second) continue;
        auto sp = Resources::Get().Sprite(image);
        ASSERT_NE(sp, nullptr) << "row " << id << ": no sprite " << image;
        // A drawn picture or a glyph on its tile; a bare tile shows an empty box.
        EXPECT_TRUE(!sp->file.empty() || sp->icon != 0) << image << " is a plain tile";
        EXPECT_NE(sp->color & 0xffu, 0u) << image << " is see-through";
    }
    Resources::Get().SetRoots({});
}

}  // namespace
}  // namespace qv
