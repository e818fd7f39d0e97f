/*
 * Takes records through saving, loading, failure and logout, and checks the files byte by byte. A
 * saved file is a kind byte and a body: the payload, its salted MD5 and the digest length, raw for
 * kind 1 and inside a zip archive for kind 2. A change marks its record dirty, Storage::Step picks
 * one dirty record and starts its save, and WaitUntilIdle must come before a test looks at the
 * disk. Damaged or half-finished files are made by hand, and what load then returns or throws is
 * compared with the last whole state.
 */
#include "persist/storage/storage.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "persist/storage/array_t.h"
#include "persist/storage/local_save.h"
#include "persist/storage/save_file.h"
#include "platform/core/log.h"
#include "save_dir.h"
#include "shell/splash.h"
#include "support/error_log.h"

namespace qv {
namespace {

using testing::BlobRecord;
using Bytes = std::vector<uint8_t>;

class StorageTest : public testing::SaveDirTest {};

// Neighbouring bytes differ, and a seed gives the same bytes each time, wrapping at 256. The
// series repeats after 13 * 256 = 3328 bytes, so a long payload deflates well.
Bytes Pattern(size_t n, uint8_t seed = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 7 + i / 13);
    return b;
}

// Works the digest out through OpenSSL, apart from the code under test: MD5 over the payload
// followed by the seven salt bytes.
Bytes OpenSslMd5(const Bytes& a, const std::array<uint8_t, 7>& salt) {
    Bytes in = a;
    in.insert(in.end(), salt.begin(), salt.end());
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    EXPECT_EQ(EVP_Digest(in.data(), in.size(), out, &len, EVP_md5(), nullptr), 1);
    return Bytes(out, out + len);
}

// Low byte first, as zip headers store it. The caller makes sure that at + 1 is inside b.
uint16_t Le16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}

// Reads the single entry of an archive with libzip directly, checking what
// the format promises: one deflated entry "n".
Bytes ReadSingleEntry(const Bytes& archive) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 leaves the memory with the caller, so archive has to outlive the open zip.
    zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    EXPECT_NE(za, nullptr) << zip_error_strerror(&err);
    zip_error_fini(&err);
    if (!za) {
        // A failed open leaves the source with the caller; after a successful one zip_close
        // releases it.
        zip_source_free(src);
        return {};
    }
    EXPECT_EQ(zip_get_num_entries(za, 0), 1);
    zip_stat_t st;
    EXPECT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_STREQ(st.name, "n");
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    Bytes out(st.size);
    zip_file_t* f = zip_fopen_index(za, 0, 0);
    // A short read would leave zeros at the end of out, so the count has to match the stated size.
    EXPECT_EQ(zip_fread(f, out.data(), out.size()), zip_int64_t(out.size()));
    zip_fclose(f);
    zip_close(za);
    return out;
}

TEST_F(StorageTest, BodiesUpTo360BytesStayRawLargerOnesAreZipped) {
    struct Case {
        size_t payload;
        uint8_t kind;
    };
    // The limit is on the body, which is 17 bytes longer than the payload: 343 + 17 = 360 stays
    // raw, 344 + 17 = 361 is zipped.
    for (Case c : {Case{0, 1}, Case{343, 1}, Case{344, 2}, Case{100000, 2}}) {
        SCOPED_TRACE(c.payload);
        BlobRecord rec("blob.bin");
        rec.payload = Pattern(c.payload);
        SaveNow(rec);
        Bytes file = FileBytes(rec.fpath);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file[0], c.kind);
        EXPECT_FALSE(io::FileExists(rec.fpath + ".bk"));

        Bytes body;
        if (c.kind == 1) {
            body.assign(file.begin() + 1, file.end());
        } else {
            Bytes archive(file.begin() + 1, file.end());
            body = ReadSingleEntry(archive);
            // Local header: method deflate (8), time and date 0, and no
            // Zip64 end records anywhere.
            ASSERT_GE(archive.size(), 30u);
            EXPECT_EQ(Le16(archive, 8), 8);
            EXPECT_EQ(Le16(archive, 10), 0);
            EXPECT_EQ(Le16(archive, 12), 0);
            const uint8_t zip64End[] = {0x50, 0x4b, 0x06, 0x06};
            EXPECT_EQ(std::search(archive.begin(), archive.end(), zip64End, zip64End + 4),
                      archive.end());
            // Only asked of the large payload, as the headers can outweigh the gain on a small
            // one.
            if (c.payload > 10000) {
                EXPECT_LT(archive.size(), body.size() / 2) << "not deflated";
            }
        }
        // The 17 are 16 digest bytes and a last byte that gives the digest length.
        ASSERT_EQ(body.size(), c.payload + 17);
        EXPECT_EQ(Bytes(body.begin(), body.begin() + long(c.payload)), rec.payload);
        EXPECT_EQ(Bytes(body.begin() + long(c.payload), body.end() - 1),
                  OpenSslMd5(rec.payload, savefile::Salt()));
        EXPECT_EQ(body.back(), 16);

        BlobRecord back("blob.bin");
        ASSERT_TRUE(back.load());
        EXPECT_EQ(back.payload, rec.payload);
    }
}

TEST_F(StorageTest, ZippedFileOpensWithTheStandardUnzipTool) {
    if (!io::FileExists("/usr/bin/unzip")) GTEST_SKIP() << "unzip not installed";
    BlobRecord rec("big.bin");
    rec.payload = Pattern(5000, 3);
    SaveNow(rec);
    Bytes file = FileBytes(rec.fpath);
    const std::string zipPath = dataDir_ + "/big.zip";
    // Without the kind byte in front, the rest is an ordinary archive.
    io::WriteFileDurable(zipPath, std::span<const uint8_t>(file).subspan(1));
    FILE* p = popen(("unzip -p '" + zipPath + "' n").c_str(), "r");
    ASSERT_NE(p, nullptr);
    Bytes out;
    // An int, so that EOF stays distinct from a 0xff byte.
    int ch;
    while ((ch = fgetc(p)) != EOF) out.push_back(uint8_t(ch));
    EXPECT_EQ(pclose(p), 0);
    ASSERT_EQ(out.size(), rec.payload.size() + 17);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 5000), rec.payload);
}

TEST_F(StorageTest, AFlippedPayloadByteFailsTheDigest) {
    int notices = 0;
    Storage::SetDigestErrorNotice([&] { ++notices; });
    BlobRecord rec("ssd.bin");
    rec.payload = Pattern(40);
    SaveNow(rec);
    const Bytes good = FileBytes(rec.fpath);
    for (size_t at : {size_t(1), size_t(20), size_t(40)}) {  // first, middle, last payload byte
        SCOPED_TRACE(at);
        // Starts from the good bytes each time, so exactly one byte is wrong. Offset 0 is the kind
        // byte, which puts the 40 payload bytes at 1 to 40.
        Bytes bad = good;
        bad[at] ^= 0x01;
        io::WriteFileDurable(rec.fpath, bad);
        try {
            // A damaged file has to throw; returning false means that there is no file and would
            // look like a new profile.
            rec.load();
            ADD_FAILURE() << "no error";
        } catch (const StorageError& e) {
            EXPECT_STREQ(e.what(), "role data md5 check failed!");
        }
    }
    EXPECT_EQ(notices, 3);
    // The notice holds a reference to the local count, so it must go before the test ends.
    Storage::SetDigestErrorNotice(nullptr);
}

TEST_F(StorageTest, MalformedFilesFailWithAClearError) {
    BlobRecord rec("bad.bin");
    // 500 bytes are over the limit, so the file is a zip and can be cut and damaged inside the
    // archive.
    rec.payload = Pattern(500);
    SaveNow(rec);
    Bytes zipped = FileBytes(rec.fpath);
    Bytes truncatedZip(zipped.begin(), zipped.begin() + long(zipped.size() / 2));
    Bytes crcBroken = zipped;
    crcBroken[40] ^= 0xff;  // inside the deflated data

    // In the digest length case the body is 1, 2, 16: the last byte asks for 16 digest bytes and
    // only two stand before it.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"unknown kind", {3, 0, 0}},
        {"kind 1 with no body", {1}},
        {"digest length beyond the body", {1, 1, 2, 16}},
        {"kind 2 with garbage", {2, 'P', 'K', 1, 2, 3}},
        {"truncated archive", truncatedZip},
        {"damaged deflate data", crcBroken},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        io::WriteFileDurable(rec.fpath, bytes);
        EXPECT_THROW(rec.load(), StorageError);
    }
}

TEST_F(StorageTest, MissingFileLoadsNothing) {
    EXPECT_EQ(std::string_view(Splash::LocalArchive), kLocalArchive) << "one save folder name";
    EXPECT_EQ(SaveFolder(), dataDir_ + "/_qv_pd3_/");
    BlobRecord rec("none.bin");
    EXPECT_FALSE(Storage::Read(rec.fpath).has_value());
    EXPECT_FALSE(rec.load());
}

// An interrupted save leaves the previous state in the backup: with a broken
// new file next to it, or (crash before the new file was created) alone.
TEST_F(StorageTest, BackupOfAnInterruptedSaveIsRestored) {
    for (bool newFileBegun : {true, false}) {
        SCOPED_TRACE(newFileBegun ? "new file half written" : "only the backup");
        BlobRecord rec("prg.bin");
        rec.payload = Pattern(30, 9);
        SaveNow(rec);
        io::MoveFile(rec.fpath, rec.fpath + ".bk");
        // Kind 1 with body 0x55, 0x66: the last byte claims a digest of 102 bytes, so the file
        // cannot be read and the backup has to step in.
        if (newFileBegun) io::WriteFileDurable(rec.fpath, Bytes{1, 0x55, 0x66});

        BlobRecord back("prg.bin");
        ASSERT_TRUE(back.load()) << "must not look like a new profile";
        EXPECT_EQ(back.payload, rec.payload);
        EXPECT_FALSE(io::FileExists(rec.fpath + ".bk"));
    }
}

TEST_F(StorageTest, SaveOverAStaleBackupWritesTheNewState) {
    BlobRecord rec("prg.bin");
    rec.payload = Pattern(30, 1);
    SaveNow(rec);
    // Leaves both names taken, a backup and a torn file, as after a crash. The next save must get
    // past both and leave only the new state.
    io::MoveFile(rec.fpath, rec.fpath + ".bk");
    io::WriteFileDurable(rec.fpath, Bytes{1, 2});  // torn file from the crash
    rec.payload = Pattern(400, 2);
    SaveNow(rec);
    EXPECT_FALSE(io::FileExists(rec.fpath + ".bk"));
    BlobRecord back("prg.bin");
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.payload, rec.payload);
}

TEST_F(StorageTest, DirtyRecordsAreSavedOneAtATimeInConstructionOrder) {
    BlobRecord bag("bag.bin"), prg("lprg.bin");
    bag.payload = {1};
    prg.payload = {2};
    // Marked in the opposite order, so saving bag first shows that construction order counts and
    // not the order of the changes.
    prg.ondirty();
    bag.ondirty();
    Storage::Step();
    // Step only starts the save; the file is there for certain once saving is idle.
    Storage::WaitUntilIdle();
    EXPECT_TRUE(io::FileExists(bag.fpath));
    EXPECT_FALSE(io::FileExists(prg.fpath)) << "one file per step";
    EXPECT_FALSE(bag.isdirty.load());
    EXPECT_TRUE(prg.isdirty.load());
    Storage::Step();
    Storage::WaitUntilIdle();
    EXPECT_TRUE(io::FileExists(prg.fpath));
    EXPECT_FALSE(prg.isdirty.load());
    ASSERT_EQ(Storage::objs().size(), 2u);
    EXPECT_EQ(Storage::objs()[0], &bag);
}

TEST_F(StorageTest, AFailedSaveIsReportedOnceAndWrittenAtTheNextChance) {
    qv::test_support::ErrorLog logged;  // the bad rows and faults this test provokes
    const struct {
        const char* name;
        std::string (*inTheWay)(const std::string&);
    } cases[] = {
        {"a folder in the way of the temporary file", Storage::TempOf},
        {"a folder in the way of the backup", Storage::BackupOf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int notices = 0;
        Storage::SetSaveFailureNotice([&](const std::string&) { ++notices; });
        BlobRecord rec("prg.bin");
        rec.payload = Pattern(30, 1);
        SaveNow(rec);
        const std::string folder = c.inTheWay(rec.fpath);
        // A folder that is not empty can be neither replaced by a renamed file nor removed like
        // one, so every try fails until it is gone.
        io::MakeFolders(folder + "/x");
        rec.payload = Pattern(30, 2);
        SaveNow(rec);
        for (int i = 0; i < 3; ++i) {  // tried again at every step, reported once
            Storage::Step();
            Storage::WaitUntilIdle();
        }
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(Storage::Unsaved());
        EXPECT_FALSE(Storage::Flush()) << "a flush ends at the failing save";
        {
            BlobRecord disk("prg.bin");
            ASSERT_TRUE(disk.load());
            EXPECT_EQ(disk.payload, Pattern(30, 1)) << "the last whole state stays";
        }
        std::filesystem::remove_all(folder);
        EXPECT_TRUE(Storage::Flush());
        EXPECT_FALSE(Storage::Unsaved());
        EXPECT_EQ(notices, 1);
        BlobRecord disk("prg.bin");
        ASSERT_TRUE(disk.load());
        EXPECT_EQ(disk.payload, Pattern(30, 2)) << "the change was not dropped";
        Storage::SetSaveFailureNotice(nullptr);
    }
}

TEST_F(StorageTest, ARecordToldToFollowAnotherIsSavedAfterIt) {
    // Construction order puts the mark's record first, as the profile does.
    BlobRecord mark("ssd.bin"), goods("bag.bin");
    mark.payload = {1};
    goods.payload = {2};
    goods.ondirty();
    mark.SaveAfter(goods);
    mark.ondirty();
    Storage::Step();
    Storage::WaitUntilIdle();
    EXPECT_TRUE(io::FileExists(goods.fpath)) << "the goods first";
    EXPECT_FALSE(io::FileExists(mark.fpath));
    Storage::Step();
    Storage::WaitUntilIdle();
    EXPECT_TRUE(io::FileExists(mark.fpath));
    // Once the goods are on disk, the order is construction order again.
    goods.ondirty();
    // goods is marked first and mark is still saved first: the SaveAfter tie ended with the save
    // of goods, so a later pair of changes needs its own call.
    mark.ondirty();
    Storage::Step();
    Storage::WaitUntilIdle();
    EXPECT_FALSE(mark.isdirty.load());
    EXPECT_TRUE(goods.isdirty.load());
    EXPECT_TRUE(Storage::Flush());
}

TEST_F(StorageTest, SerializationErrorIsLoggedAndLeavesTheFileAlone) {
    BlobRecord rec("huge.bin");
    rec.payload = {7};
    SaveNow(rec);
    const Bytes before = FileBytes(rec.fpath);
    std::vector<std::string> errors;
    log::SetSink([&](log::Level lv, std::string_view m) {
        if (lv == log::Level::Error) errors.emplace_back(m);
    });
    // One byte more than the buffer takes, so writing out the payload fails inside Step, before
    // any save is under way.
    rec.payload.assign(size_t(Storage::kSaveBufferSize) + 1, 0);
    rec.ondirty();
    Storage::Step();
    log::SetSink(nullptr);
    EXPECT_FALSE(Storage::Saving());
    // Unlike a failed write, this one is not tried again: the same payload would fail at every
    // step.
    EXPECT_FALSE(rec.isdirty.load());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("ByteStream:out of memory"), std::string::npos) << errors[0];
    Storage::WaitUntilIdle();
    EXPECT_EQ(FileBytes(rec.fpath), before);
}

TEST_F(StorageTest, PayloadThatLeavesNoRoomForTheDigestIsNotWritten) {
    qv::test_support::ErrorLog logged;  // the errors this test provokes on purpose
    BlobRecord rec("full.bin");
    rec.payload = {7};
    SaveNow(rec);
    const Bytes before = FileBytes(rec.fpath);
    // With 17 bytes still to add, the body runs 14 past the buffer. The save must stop before the
    // old file is moved aside, hence the checks on both file and backup.
    rec.payload.assign(size_t(Storage::kSaveBufferSize) - 3, 1);  // fits, the digest does not
    SaveNow(rec);
    EXPECT_EQ(FileBytes(rec.fpath), before);
    EXPECT_FALSE(io::FileExists(rec.fpath + ".bk"));
}

TEST_F(StorageTest, ChangeTrackingMarksTheOwnerDirty) {
    BlobRecord owner("own.bin");
    struct Chunk : Storage::fobj::chunk {
        using chunk::chunk;
        // Empty, as only the way from the chunk's ondirty to its owner is tested.
        void write(ByteStream&) const override {}
        void read(ByteStream&) override {}
    } box(&owner);
    array_t<uint32_t> lvls(9, [&] { owner.ondirty(); });

    lvls.native()[2] = 5;
    EXPECT_FALSE(owner.isdirty.load()) << "native writes report nothing";
    // Assigning through the index marks the owner without comparing values.
    lvls[2] = 5;  // the value it already has
    EXPECT_TRUE(owner.isdirty.load());
    EXPECT_EQ(lvls[2], 5u);
    EXPECT_THROW(lvls.set(9, 1), std::out_of_range);

    owner.isdirty = false;
    // Holds back both ways of marking, the array's callback and the chunk, until it is cleared.
    owner.ignoredirty = true;
    lvls.set(0, 1);
    box.ondirty();
    EXPECT_FALSE(owner.isdirty.load());
    owner.ignoredirty = false;
    box.ondirty();
    EXPECT_TRUE(owner.isdirty.load());
    owner.isdirty = false;  // nothing to save at teardown
}

TEST_F(StorageTest, LocalSaveRemembersEnteredChapters) {
    {
        // The scope ends ls before the second record is made, to show that its destructor clears
        // LocalSave::inst.
        LocalSave ls;
        EXPECT_EQ(LocalSave::inst, &ls);
        EXPECT_TRUE(ls.IsFirstEnterChater(3));
        ls.OnEnterChapter(3);
        ls.OnEnterChapter(200);
        EXPECT_TRUE(ls.isdirty.load());
        ls.isdirty = false;
        ls.OnEnterChapter(3);
        EXPECT_FALSE(ls.isdirty.load()) << "a known chapter changes nothing";
        EXPECT_FALSE(ls.IsFirstEnterChater(3));
        SaveNow(ls);
        Bytes file = FileBytes(ls.fpath);
        ASSERT_EQ(file.size(), 1u + 5 + 17);
        // Version 0, two entries, 3, then 200 in two bytes of seven bits each, low part first:
        // 0xc8 gives 72 and 0x01 adds 128.
        EXPECT_EQ(Bytes(file.begin() + 1, file.begin() + 6), (Bytes{0x00, 0x02, 0x03, 0xc8, 0x01}));
    }
    EXPECT_EQ(LocalSave::inst, nullptr);
    LocalSave back;
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.IfFirstEnterChapter, (std::vector<int32_t>{3, 200}));
    EXPECT_TRUE(back.IsFirstEnterChater(4));
}

TEST_F(StorageTest, DeleteLocalArchivesRemovesTheProfileFilesOnly) {
    BlobRecord ssd("quivra_ssd.bin"), bag("quivra_bg.bin"), prg("quivra_lprg.bin");
    LocalSave ls;
    // All four files have to exist first, or their absence after the call would prove nothing.
    for (Storage::fobj* r : std::vector<Storage::fobj*>{&ssd, &bag, &prg, &ls}) SaveNow(*r);
    // A backup an interrupted save left behind must not bring the profile back.
    io::WriteFileDurable(ssd.fpath + ".bk", std::vector<uint8_t>{1, 2, 3});
    Storage::DeleteLocalArchives();
    EXPECT_FALSE(io::FileExists(ssd.fpath + ".bk"));
    EXPECT_FALSE(io::FileExists(ssd.fpath));
    EXPECT_FALSE(io::FileExists(bag.fpath));
    EXPECT_FALSE(io::FileExists(prg.fpath));
    EXPECT_TRUE(io::FileExists(ls.fpath));
}

TEST_F(StorageTest, AfterLogoutNoRecordIsWrittenBack) {
    BlobRecord ssd("quivra_ssd.bin"), prg("quivra_lprg.bin");
    SaveNow(ssd);
    SaveNow(prg);
    ssd.payload = Pattern(40);
    ssd.ondirty();  // a change still waiting for the storage step
    Storage::DeleteLocalArchives();
    prg.payload = Pattern(12);
    prg.ondirty();  // and one made after the logout
    // One step saves one record at most, so ten leave ample room for a pending change to reach the
    // disk.
    for (int frame = 0; frame < 10; ++frame) {
        Storage::Step();
        Storage::WaitUntilIdle();
    }
    EXPECT_FALSE(io::FileExists(ssd.fpath));
    EXPECT_FALSE(io::FileExists(prg.fpath));
    // The changes are dropped, not held back for a later save.
    EXPECT_FALSE(ssd.isdirty.load());
    EXPECT_FALSE(prg.isdirty.load());
}

}  // namespace
}  // namespace qv
