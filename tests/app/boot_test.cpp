// Boots the real game binary headless and checks how start-up ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "run_command.h"
#include "shell/tables/scramble.h"

namespace {

namespace fs = std::filesystem;

using RunResult = CommandResult;

RunResult Exec(const std::string& args) {
    return RunGame(args);
}

// Gives each test its own folder, named after the test, so saves left by one cannot change the
// start-up another one checks. The game's saves go under data, apart from the resource copy in
// install.
struct BootFixture : ::testing::Test {
    fs::path tmp;
    void SetUp() override {
        // The test name is a C string, so it is made a std::string before being joined to the
        // prefix; two C strings cannot be added.
        tmp = fs::path(
            TestDir("qv_boot_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())));
        // A run killed before TearDown leaves its folder behind; clearing it first keeps old saves
        // out of this run.
        fs::remove_all(tmp);
        fs::create_directories(tmp / "data");
    }
    void TearDown() override { fs::remove_all(tmp); }
    // A copy of the built resources whose bin/ sits beside it, so the game
    // finds them the way it finds the real ones.
    fs::path CopyResources() {
        // Tests may delete or overwrite tables in this copy without harming the built resources
        // other tests use. Call it once per test: a second call would throw, since the files are
        // already there.
        fs::path root = tmp / "install";
        fs::create_directories(root / "bin");
        fs::copy(QV_RES_DIR, root / "res", fs::copy_options::recursive);
        fs::copy_file(std::string(QV_BIN_DIR) + "/quivra", root / "bin" / "quivra");
        return root;
    }
};

TEST_F(BootFixture, HeadlessRunReachesReadyAndExitsZero) {
    RunResult r = Exec("--headless --frames 40 --data-dir " + (tmp / "data").string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("startup: tables"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("startup: ready"), std::string::npos) << r.out;
}

TEST_F(BootFixture, ARunWhoseSavesFailEndsNonZeroAndSavesOnceTheyCan) {
    // A folder in the way of every save's temporary file: no save can land.
    const fs::path saves = tmp / "data" / "_qv_pd3_";
    const char* files[] = {"quivralocals2.bin", "quivra_ssd.bin", "quivra_bg.bin",
                           "quivra_lprg.bin"};
    // The child x keeps each .tmp folder non-empty, so neither a plain remove nor a rename of a
    // file over it can clear the way.
    for (const char* f : files) fs::create_directories(saves / (std::string(f) + ".tmp") / "x");
    const std::string args = "--headless --frames 40 --data-dir " + (tmp / "data").string();
    RunResult failing = Exec(args);
    EXPECT_EQ(failing.status, 1) << failing.out;
    EXPECT_NE(failing.out.find("failed; it is tried again"), std::string::npos) << failing.out;
    EXPECT_NE(failing.out.find("could not be saved"), std::string::npos) << failing.out;
    // Only the obstacles go; the data folder stays, so the second run uses the same arguments and
    // place and differs only in being able to save.
    for (const char* f : files) fs::remove_all(saves / (std::string(f) + ".tmp"));
    RunResult saving = Exec(args);
    EXPECT_EQ(saving.status, 0) << saving.out;
    EXPECT_TRUE(fs::exists(saves / "quivra_ssd.bin"));
}

TEST_F(BootFixture, DevelopmentModeFindsEverySeamProvided) {
    // Development mode names every seam nobody provides; the game provides
    // them all (NpcTalks, the last, with the level NPCs' talks).
    RunResult dev = Exec("--headless --dev --frames 5 --data-dir " + (tmp / "data").string());
    EXPECT_EQ(dev.status, 0) << dev.out;
    EXPECT_EQ(dev.out.find("dev: nobody provides"), std::string::npos) << dev.out;
    RunResult plain = Exec("--headless --frames 5 --data-dir " + (tmp / "data").string());
    EXPECT_EQ(plain.out.find("dev: nobody provides"), std::string::npos) << plain.out;
}

TEST_F(BootFixture, BadOrMissingTableStopsStartupWithItsLine) {
    fs::path root = CopyResources();
    // The copied binary is run, not the built one, because the game looks for its resources beside
    // its own bin folder.
    std::string bin = BuiltProgramAt((root / "bin" / "quivra").string());
    auto run = [&] {
        return RunCommand(bin + " --headless --frames 40 --data-dir " + (tmp / "data").string());
    };
    fs::remove(root / "res" / "db" / "english" / "monsters.bytes");
    RunResult missing = run();
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_NE(missing.out.find("monsters"), std::string::npos) << missing.out;
    // A failing status alone could come from a later stage; the absent ready line shows that
    // start-up stopped at the table.
    EXPECT_EQ(missing.out.find("startup: ready"), std::string::npos) << missing.out;

    // A table whose row key is not a number: the error names the line.
    std::string csv = "id,name\nint,string\nkey,name\n1,ok\nx2,broken\n";
    // The text is scrambled as the real tables are, so loading gets as far as the rows. Row 1 is
    // valid and row x2 breaks the int key, so the error has to single out the second.
    auto bytes = qv::Util::Scramble(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(csv.data()), csv.size()));
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the game starts. It also puts back the table removed above.
    std::ofstream(root / "res" / "db" / "english" / "monsters.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    RunResult bad = run();
    EXPECT_EQ(bad.status, 1) << bad.out;
    EXPECT_NE(bad.out.find("x2,broken"), std::string::npos) << bad.out;
}

TEST_F(BootFixture, ChapterOptionStartsTheRunOrFailsClearly) {
    std::string data = " --data-dir " + (tmp / "data").string();
    RunResult ok = Exec("--headless --chapter 1 --frames 100" + data);
    EXPECT_EQ(ok.status, 0) << ok.out;
    // Chapter 99 is well-formed on the command line, so it is refused with status 1 when the
    // chapter is started, not with the 2 of a bad argument.
    RunResult missing = Exec("--headless --chapter 99 --frames 100" + data);
    EXPECT_EQ(missing.status, 1) << missing.out;
    EXPECT_NE(missing.out.find("chapter 99 cannot start"), std::string::npos) << missing.out;
}

TEST_F(BootFixture, BadCommandLineIsRefused) {
    // Two limits on the run's length exclude each other, as do --chapter and --autoplay below,
    // though --frames, --chapter and --autoplay are each accepted alone.
    EXPECT_EQ(Exec("--frames 10 --seconds 1").status, 2);
    EXPECT_EQ(Exec("--fixed-dt nan").status, 2);
    EXPECT_EQ(Exec("--bogus").status, 2);
    EXPECT_EQ(Exec("--chapter 1 --autoplay 1").status, 2);
    EXPECT_EQ(Exec("--chapter 2:nightmare").status, 2);
    EXPECT_EQ(Exec("--open shop").status, 2);  // only the settings screen opens so far
}

}  // namespace
