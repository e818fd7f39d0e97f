// The guide's progress chunk: every value is written, any stored count up to
// six is read back, and a change marks the owning record dirty.
#include <gtest/gtest.h>

#include <vector>

#include "persist/profile/chunks.h"

namespace qv {
namespace {

class Owner : public Storage::fobj {
  public:
    Owner() : Storage::fobj("guide_chunk_test.bin") {}
};

TEST(GuideChunk, WritesEveryValueAndReadsThemBack) {
    pd::Guide g(nullptr);
    const uint32_t progress[6] = {3, 0, 2, 0, 0, 0};
    for (int i = 0; i < 6; ++i) g.data[i] = progress[i];
    ByteStream s(64);
    g.write(s);
    const std::vector<uint8_t> bytes(s.written().begin(), s.written().end());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 6, 3, 0, 2, 0, 0, 0}));

    ByteStream in(bytes);
    pd::Guide back(nullptr);
    back.read(in);
    EXPECT_EQ(std::vector<uint32_t>(back.data, back.data + 6),
              (std::vector<uint32_t>{3, 0, 2, 0, 0, 0}));
    EXPECT_TRUE(back.HasCmpt(2, 2));
    EXPECT_FALSE(back.HasCmpt(2, 3));
}

TEST(GuideChunk, ReadsShorterAndRefusesLongerCounts) {
    ByteStream older(std::vector<uint8_t>{0, 1, 3});  // the leading run only
    pd::Guide g(nullptr);
    g.read(older);
    EXPECT_EQ(g.data[0], 3u);
    EXPECT_EQ(g.data[2], 0u);

    ByteStream tooMany(std::vector<uint8_t>{0, 7, 1, 1, 1, 1, 1, 1, 1});
    EXPECT_THROW(g.read(tooMany), ByteStreamError);
}

TEST(GuideChunk, ProgressMarksTheRecordDirty) {
    Owner rec;
    pd::Guide g(&rec);
    g.SetProgress(1, 2);
    EXPECT_TRUE(rec.isdirty.load());
    EXPECT_TRUE(g.HasCmpt(1, 2));
    rec.isdirty.store(false);
    g.SetProgress(9, 1);  // no such guide: nothing changes
    EXPECT_FALSE(rec.isdirty.load());
}

}  // namespace
}  // namespace qv
