// The shipped text tables hold every text the code and the screens ask for,
// in every offered language.
#include <fstream>
#include <regex>
#include <set>

#include "platform/core/resources.h"
#include "text_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Loads the shipped text tables straight from the source tree and checks them against what the
// code and screens use. The fixture points the process-wide project folder and dev mode at the
// sources before a test and restores the old values after it, so other tests keep their own setup.
// The test gathers label ids from the JSON content once, then looks up those ids and the used
// error rows in each loaded language's own tables.
class ShippedTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        oldProject_ = paths::ProjectDir();
        oldDev_ = paths::DevMode();
        paths::SetProjectDir(QV_SOURCE_DIR);
        paths::SetDevMode(true);
    }
    void TearDown() override {
        paths::SetProjectDir(oldProject_);
        paths::SetDevMode(oldDev_);
    }
    static std::string Folder(const LanguageSD& l) {
        // Chinese tables lie directly in db/ and the others in a subfolder named by en, so
        // "english" gives db/english/.
        return l.en == "chinese" ? "db/" : "db/" + l.en + "/";
    }
    std::string oldProject_;
    bool oldDev_ = false;
};

// Label ids of every Language component in the shipped templates and scenes.
std::set<int> LabelIdsInContent() {
    std::set<int> ids;
    fs::path root = fs::path(QV_SOURCE_DIR) / "Assets/Game/Resources";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        Json j = Json::parse(in, nullptr, false);
        std::vector<const Json*> stack{&j};
        // Walks the tree depth first with an explicit stack. The pointers stay valid because j is
        // not changed while they are held.
        while (!stack.empty()) {
            const Json* n = stack.back();
            stack.pop_back();
            if (n->is_object() && n->value("type", "") == "Language" && n->contains("sid"))
                ids.insert((*n)["sid"].get<int>());
            if (n->is_structured())
                for (const auto& ch : *n) stack.push_back(&ch);
        }
    }
    return ids;
}

TEST_F(ShippedTexts, EveryLanguageHasEveryTextInUse) {
    LanguageSD::Load(CSVReader::LoadExcelFormTxt("db/lg"));
    ASSERT_NE(LanguageSD::Get(UISetting::kFallbackLanguage), nullptr);
    ASSERT_NE(LanguageSD::Get(kLanguageChinese), nullptr);
    std::set<int> labels = LabelIdsInContent();
    for (const auto& lang : LanguageSD::alls) {
        SCOPED_TRACE(lang.en);
        SdTable err = CSVReader::LoadExcelFormTxt(Folder(lang) + "errcode");
        for (int row : ctt::UsedRows()) {
            const SdRecord* r = err.Find(row);
            EXPECT_TRUE(r && !r->Get("desc").empty()) << "errcode row " << row;
        }
        EXPECT_NE(err.Find(31)->Get("desc").find('&'), std::string::npos);
        EXPECT_NE(err.Find(30)->Get("desc").find('&'), std::string::npos);
        SdTable ui = CSVReader::LoadExcelFormTxt(Folder(lang) + "uitxt");
        for (int id : labels) EXPECT_TRUE(ui.Contains(id)) << "uitxt label " << id;
    }
    // The list is static and outlives this test, so it is emptied for whatever runs next in the
    // process.
    LanguageSD::alls.clear();
}

}  // namespace
}  // namespace qv
