// A full bag (600 pieces, 6 worn, 5 material stacks) saves as a compressed
// file that a standard ZIP reader opens, and reads back whole.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>

#include "profile_fixture.h"

namespace qv::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Fills every place of a loaded bag, saves it through the real save path, then checks the file
// from the outside in: leading kind byte, archive, single entry, body. The profile is then reset
// and loaded again, so the last checks see values from the file and not ones still in memory.
TEST_F(ProfileTest, AFullBagSavesAsAZipArchiveAStandardReaderOpens) {
    ASSERT_EQ(Load(), 0);
    auto& b = *Role::bag;
    const int32_t ids[] = {1011, 2011, 3011, 3012, 4011};
    // Ids repeat every 5 places and levels every 41, so a pair returns only after 205 places and a
    // shifted place shows up. Place 207 gets id 3011 (207 % 5 = 2) at level 2.
    for (int i = 0; i < Role::BagEquipSlotNum; ++i)
        b.bagEquipSlots[i] = std::make_shared<dbEquip>(ids[i % 5], i % 41);
    for (int i = 0; i < Role::EquipSlotNum; ++i)
        b.equipSlots[i] = std::make_shared<dbEquip>(ids[i % 5], 30);
    // Kinds run from 901 with 100 pieces up to 905 with 104, the stack checked at the end.
    for (int i = 0; i < Role::ChaiLiaoSlotNum; ++i)
        b.chaiLiao[i] = std::make_shared<Item>(&b, 901 + i, 100 + i);
    SaveAll();

    const Bytes file = FileBytes(Path("quivra_bg.bin"));
    ASSERT_GT(file.size(), 1u);
    EXPECT_EQ(file[0], 2) << "a body this large is zipped";
    // The kind byte is not part of the archive, whose offsets count from its own first byte.
    const Bytes archive(file.begin() + 1, file.end());

    // libzip, with its consistency checks.
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the buffer owned by the vector, so archive must outlive za.
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(za, nullptr) << zip_error_strerror(&err);
    zip_error_fini(&err);
    ASSERT_EQ(zip_get_num_entries(za, 0), 1);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_STREQ(st.name, "n");
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_LT(st.comp_size, st.size) << "compressed";
    Bytes body(st.size);
    zip_file_t* f = zip_fopen_index(za, 0, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(zip_fread(f, body.data(), body.size()), zip_int64_t(body.size()));
    zip_fclose(f);
    zip_close(za);
    ASSERT_GT(body.size(), 17u);
    EXPECT_EQ(body.back(), 16);

    // The command-line reader, when installed, sees the same entry.
    if (io::FileExists("/usr/bin/unzip")) {
        const std::string zipPath = dataDir_ + "/bag.zip";
        io::WriteFileDurable(zipPath, archive);
        // The output is read to its end before pclose, which returns the exit status.
        FILE* p = popen(("unzip -tq '" + zipPath + "'").c_str(), "r");
        ASSERT_NE(p, nullptr);
        char line[256];
        std::string out;
        while (fgets(line, sizeof line, p)) out += line;
        EXPECT_EQ(pclose(p), 0) << out;
    }

    Role::ResetProfile();
    ASSERT_EQ(Load(), 0) << ::testing::PrintToString(tips);
    for (int i = 0; i < Role::BagEquipSlotNum; ++i) {
        auto piece = Role::bag->bagEquipSlots.get(i);
        ASSERT_TRUE(piece) << i;
        EXPECT_EQ(piece->sdId, ids[i % 5]);
        EXPECT_EQ(piece->level, i % 41);
    }
    EXPECT_EQ(Role::bag->GetMatNum(905), 104);
}

}  // namespace
}  // namespace qv::testing
