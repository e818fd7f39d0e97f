// The packed form of templates: it decodes to the very tree it was made
// from, a damaged file is refused with a reason, the resource store prefers
// the packed file of a folder over its JSON, and the shipped chapter layouts
// are packed from the JSON in the repository as it is now.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/packed_json.h"
#include "platform/core/resources.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

Json Sample() {
    return Json::parse(R"({"name":"c01","z":1,"a":[0,-0.05,0.1,14.0,1e-7,3.4028234663852886e38],
        "big":4294967296,"neg":-7,"on":true,"off":false,"none":null,
        "text":"冰 \"q\"\n","empty":{},"list":[],
        "children":[{"name":"1","pos":[0,0,0.0],"components":[{"type":"LvlConfig"}]}]})");
}

TEST(PackedJson, DecodesToTheSameTreeInTheSameOrder) {
    const Json j = Sample();
    const Json back = UnpackJson(PackJson(j));
    EXPECT_EQ(back, j);
    EXPECT_EQ(back.dump(), j.dump());  // key order and number spelling kept
    EXPECT_TRUE(back["a"][3].is_number_float());
    EXPECT_TRUE(back["z"].is_number_integer());
}

TEST(PackedJson, DamagedFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = PackJson(Sample());
    auto bad = [&](std::vector<uint8_t> b, const char* why) {
        try {
            UnpackJson(b);
            ADD_FAILURE() << why << ": accepted";
        } catch (const PackedJsonError& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << why;
        }
    };
    bad({}, "empty");
    bad({'{', '}'}, "plain JSON");
    bad(std::vector<uint8_t>(good.begin(), good.begin() + 8), "header only");
    bad(std::vector<uint8_t>(good.begin(), good.end() - 5), "cut short");
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 0x40;
    bad(flipped, "a byte flipped");
    auto longer = good;
    longer[4] += 1;  // states one byte more than the stream holds
    bad(longer, "size stated wrong");
    auto huge = good;
    huge[7] = 0x7f;
    bad(huge, "size beyond the limit");
}

class PackedResources : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv_packed_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "a");
        fs::create_directories(dir_ / "b");
        log::SetSink([this](log::Level l, std::string_view m) {
            if (l != log::Level::Info) lines_.emplace_back(m);
        });
    }
    void TearDown() override {
        log::SetSink(nullptr);
        Resources::Get().SetRoots({});
        fs::remove_all(dir_);
    }
    void Write(const fs::path& p, const std::vector<uint8_t>& b) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    void Write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }
    fs::path dir_;
    std::vector<std::string> lines_;
};

TEST_F(PackedResources, AFolderIsSearchedForBothFormsBeforeTheNext) {
    Write(dir_ / "a/x.prefab.json", std::string(R"({"name":"plain a"})"));
    Write(dir_ / "b/x.prefab.pack", PackJson(Json::parse(R"({"name":"packed b"})")));
    Write(dir_ / "b/y.prefab.json", std::string(R"({"name":"plain b"})"));
    Write(dir_ / "b/y.prefab.pack", PackJson(Json::parse(R"({"name":"packed b"})")));
    Resources::Get().SetRoots({(dir_ / "a").string(), (dir_ / "b").string()});
    auto x = Resources::Get().Template("x");
    auto y = Resources::Get().Template("y");
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->data["name"], "plain a");
    EXPECT_EQ(y->data["name"], "packed b");
    EXPECT_EQ(Resources::Get().KindOf("y"), ResKind::Template);
    EXPECT_TRUE(lines_.empty());
}

TEST_F(PackedResources, ADamagedPackIsAnErrorNotACrash) {
    auto b = PackJson(Sample());
    b.resize(b.size() - 3);
    Write(dir_ / "a/x.prefab.pack", b);
    Resources::Get().SetRoots({(dir_ / "a").string()});
    EXPECT_EQ(Resources::Get().Template("x"), nullptr);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("x.prefab.pack"), std::string::npos) << lines_[0];
}

// The built resources hold each chapter layout packed and never its JSON;
// each decodes to the JSON in the repository (a layout edited after the
// last build fails here), and all of them together, with their baked walk
// meshes, stay within 4 MB.
TEST(ShippedLayouts, ArePackedFromTheRepositoryJson) {
    const fs::path src = fs::path(QV_SOURCE_DIR) / "Assets/Game/Resources/chapter/config";
    const fs::path res = fs::path(QV_RES_DIR) / "chapter/config";
    size_t total = 0, count = 0;
    for (const auto& e : fs::directory_iterator(src)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(".prefab.json")) continue;
        SCOPED_TRACE(name);
        ++count;
        const std::string stem = name.substr(0, name.size() - std::string(".json").size());
        EXPECT_FALSE(fs::exists(res / name)) << "shipped as JSON";
        auto packed = ReadFileBytes((res / (stem + ".pack")).string());
        ASSERT_TRUE(packed) << "not packed";
        total += packed->size();
        std::error_code ec;
        const auto nav = fs::file_size(res / (stem.substr(0, stem.find('.')) + ".nav.bytes"), ec);
        EXPECT_FALSE(ec) << "walk mesh not baked";
        total += ec ? 0 : nav;
        std::ifstream f(e.path());
        std::stringstream s;
        s << f.rdbuf();
        EXPECT_EQ(UnpackJson(*packed), Json::parse(s.str())) << "packed from an older layout";
    }
    EXPECT_EQ(count, 28u);
    EXPECT_LE(total, 4u << 20);
}

}  // namespace
}  // namespace qv
