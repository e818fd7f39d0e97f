/*
 * Loads tables through CSVReader::LoadExcelFormTxt from real files: scrambled resources in normal
 * mode, plain csv files below the project folder in development mode, and the failures of both.
 * The fixture points the process-wide resource roots, project folder and log sink at a temporary
 * folder, and TearDown puts the saved settings back. A test writes its input first, then loads it
 * and checks the table, the exception and the captured errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/resources.h"
#include "shell/tables/csv_reader.h"
#include "shell/tables/scramble.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A private resource folder and project folder, with the error log captured.
class TableLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side apart. Tests in one process
        // reuse the name, so the folder is emptied first.
        dir_ = fs::temp_directory_path() / ("qv_tables_load_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "res");
        oldRoots_ = Resources::Get().Roots();
        oldProject_ = paths::ProjectDir();
        oldDev_ = paths::DevMode();
        Resources::Get().SetRoots({(dir_ / "res").string()});
        paths::SetProjectDir(dir_.string());
        log::SetSink([this](log::Level level, std::string_view msg) {
            if (level == log::Level::Error) errors_.emplace_back(msg);
        });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture does.
        log::SetSink(nullptr);
        Resources::Get().SetRoots(oldRoots_);
        paths::SetProjectDir(oldProject_);
        paths::SetDevMode(oldDev_);
        fs::remove_all(dir_);
    }
    void Write(const fs::path& file, const std::string& bytes) {
        // An ofstream does not create missing folders.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    void WriteResource(const std::string& path, const std::string& text) {
        auto data =
            Util::Scramble(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        Write(dir_ / "res" / (path + ".bytes"), std::string(data.begin(), data.end()));
    }

    fs::path dir_;
    std::vector<std::string> errors_;
    std::vector<std::string> oldRoots_;
    std::string oldProject_;
    bool oldDev_ = false;
};

// Three header lines (names, types, a remark) come before the rows. The comma inside the quoted
// cell must not split it.
const char kTable[] = "id,name,hp\nint,string,int\nheroes\n1,ann,100\n2,\"bo, the big\",250\n";

TEST_F(TableLoad, ReadsTheScrambledResource) {
    WriteResource("db/english/hero", kTable);
    std::vector<std::string> head;
    SdTable t = CSVReader::LoadExcelFormTxt("db/english/hero", &head);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.Find(2)->Get("name"), "bo, the big");
    EXPECT_EQ(head.at(2), "heroes");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(TableLoad, ErrorsAreLoggedWithTheLineAndRethrown) {
    // Row 2 has three cells under two columns. The message has to name the table and quote that
    // line.
    WriteResource("db/bad", "id,a\nt\nc\n1,x\n2,x,y\n");
    EXPECT_THROW(CSVReader::LoadExcelFormTxt("db/bad"), TableError);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("db/bad"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("2,x,y"), std::string::npos) << errors_[0];

    errors_.clear();
    EXPECT_THROW(CSVReader::LoadExcelFormTxt("db/none"), TableError);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("db/none"), std::string::npos) << errors_[0];
}

TEST_F(TableLoad, DevelopmentModeReadsThePlainFileInAnyEncoding) {
    paths::SetDevMode(true);
    WriteResource("db/hero", "id,name\nt\nc\n9,resource\n");  // not used in development mode
    // UTF-16 LE with a mark: "id,name\nt\nc\n1,中\n"
    std::string utf16("\xFF\xFE", 2);
    // UTF-16 LE stores an ASCII letter as its own byte followed by a zero byte.
    for (char c : std::string("id,name\nt\nc\n1,")) utf16 += std::string{c, '\0'};
    // The explicit length of 4 keeps the final zero byte, which a plain C string would lose.
    utf16 += std::string("\x2D\x4E\n\x00", 4);
    Write(dir_ / "Assets/Game/Config/db/hero.csv", utf16);
    SdTable t = CSVReader::LoadExcelFormTxt("db/hero");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.Find(1)->Get("name"), "\xE4\xB8\xAD");

    Write(dir_ / "elsewhere/x.csv", kTable);
    // With true as the last argument the path is taken as given, folder and extension included.
    EXPECT_EQ(
        CSVReader::LoadExcelFormTxt((dir_ / "elsewhere/x.csv").string(), nullptr, true).size(), 2u);

    // E5 opens a three-byte UTF-8 character, but only one more byte follows.
    Write(dir_ / "Assets/Game/Config/db/cut.csv", "id,a\nt\nc\n1,\xE5\x90");
    try {
        CSVReader::LoadExcelFormTxt("db/cut");
        ADD_FAILURE() << "no error";
    } catch (const TableError& e) {
        EXPECT_NE(std::string(e.what()).find("非预期的byte格式!"), std::string::npos) << e.what();
    }
    EXPECT_THROW(CSVReader::LoadExcelFormTxt("db/english/hero"), TableError);  // no such file
    EXPECT_EQ(errors_.size(), 2u);
}

}  // namespace
}  // namespace qv
