// Every sound and music clip the game names is in the built resources: the
// literals of the code, the tables' cells and the screens' and templates'
// fields. A clip named and missing plays nothing and logs an error each
// time it is asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/resources.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

// "sound/NAME" and "music/NAME" in `text`, where they stand alone (in
// quotes or a table cell).
void Collect(const std::string& text, const std::string& where,
             std::map<std::string, std::string>& out) {
    static const std::regex clip(R"((^|[",])((sound|music)/[A-Za-z0-9_]+)(?=[",\r\n]|$))");
    for (std::sregex_iterator it(text.begin(), text.end(), clip), end; it != end; ++it)
        out.emplace((*it)[2].str(), where);
}

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(NamedClips, EveryClipTheCodeTablesAndScreensNameIsInTheResources) {
    const fs::path src = fs::path(QV_SOURCE_DIR) / "src";
    const fs::path assets = fs::path(QV_SOURCE_DIR) / "Assets" / "Game";
    std::map<std::string, std::string> named;  // clip -> a file naming it
    struct Where {
        fs::path root;
        std::set<std::string> exts;
    } places[] = {
        {src, {".cpp", ".h"}}, {assets / "Config", {".csv"}}, {assets / "Resources", {".json"}}};
    for (const Where& w : places)
        for (const auto& e : fs::recursive_directory_iterator(w.root))
            if (e.is_regular_file() && w.exts.count(e.path().extension().string()))
                Collect(Read(e.path()), e.path().lexically_relative(QV_SOURCE_DIR).string(), named);
    // The code's defaults and a chapter's music are among them.
    ASSERT_TRUE(named.count("sound/ui_btn"));
    ASSERT_TRUE(named.count("music/battle_woods"));

    const auto oldRoots = Resources::Get().Roots();
    Resources::Get().SetRoots({std::string(QV_RES_DIR) + "/"});
    std::vector<std::string> missing;
    for (const auto& [clip, where] : named)
        if (!Resources::Get().Clip(clip)) missing.push_back(clip + " (named in " + where + ")");
    Resources::Get().SetRoots(oldRoots);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    std::cout << named.size() << " clips named, " << missing.size() << " missing\n";
}

}  // namespace
}  // namespace qv
