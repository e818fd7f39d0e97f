// The game in a real window under a virtual display with software GL: boots,
// draws, and writes screenshots that are neither blank nor uniform, with
// widgets where their rectangles say. Screenshots stay in screenshots/ of
// the build folder for people to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;  // top row first
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * w + x) * 3]; }
};

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// PNG to binary PPM through ImageMagick's convert (read from its output),
// then a plain P6 read.
bool LoadPng(const fs::path& png, Picture& out) {
    std::string cmd = "convert '" + png.string() + "' ppm:-";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return false;
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) data.insert(data.end(), buf, buf + n);
    if (pclose(f) != 0) return false;
    // Header: "P6" width height maxval, whitespace separated, one byte after.
    size_t pos = 0;
    auto token = [&]() {
        while (pos < data.size() && std::isspace(data[pos])) ++pos;
        std::string t;
        while (pos < data.size() && !std::isspace(data[pos])) t.push_back(char(data[pos++]));
        return t;
    };
    if (token() != "P6") return false;
    out.w = std::atoi(token().c_str());
    out.h = std::atoi(token().c_str());
    int maxv = std::atoi(token().c_str());
    ++pos;
    size_t need = size_t(out.w) * size_t(out.h) * 3;
    if (maxv != 255 || out.w <= 0 || out.h <= 0 || data.size() < pos + need) return false;
    out.rgb.assign(data.begin() + long(pos), data.begin() + long(pos + need));
    return true;
}

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveTool("xvfb-run") || !HaveTool("convert")) GTEST_SKIP() << "no xvfb-run or convert";
        if (!fs::exists(bin_)) GTEST_SKIP() << "the game binary is not built: " << bin_;
        fs::create_directories(shots_);
    }
    // Runs the game in a 540 x 960 window; returns the exit code.
    int Run(const std::string& args, const fs::path& png, const fs::path& exe = {}) {
        return RunSized(args, png, 540, 960, exe);
    }
    int RunSized(const std::string& args, const fs::path& png, int w, int h,
                 const fs::path& exe = {}, const fs::path& data = {}) {
        fs::remove(png);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const std::string screen =
            std::to_string(std::max(w, 1280)) + "x" + std::to_string(std::max(h, 1024) + 64);
        std::string cmd =
            "cd '" QV_SOURCE_DIR "' && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 " +
            screen + "x24' '" + (exe.empty() ? bin_ : exe).string() + "' --size " + size + " " +
            args + " --data-dir '" + (data.empty() ? shots_ / "data" : data).string() +
            "' --screenshot '" + png.string() + "' > '" + png.string() + ".log' 2>&1";
        return std::system(cmd.c_str());
    }
    // A bot run on a fresh profile (each chapter start takes stamina).
    // Its own data folder, named after the picture, so parallel runs keep
    // apart.
    int Play(const std::string& args, const fs::path& png, int w = 540, int h = 960) {
        const fs::path data = shots_ / ("data_" + png.stem().string());
        fs::remove_all(data);
        return RunSized(args, png, w, h, {}, data);
    }
    // Pixels in [x0, x1) x [y0, y1) for which `pick` holds.
    template <class F>
    static int Count(const Picture& p, int x0, int y0, int x1, int y1, F pick) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* c = p.at(x, y);
                if (pick(int(c[0]), int(c[1]), int(c[2]))) ++n;
            }
        return n;
    }
    static bool Near(int r, int g, int b, int R, int G, int B, int tol = 8) {
        return std::abs(r - R) < tol && std::abs(g - G) < tol && std::abs(b - B) < tol;
    }
    static size_t Colours(const Picture& p) {
        std::set<unsigned> seen;
        for (size_t i = 0; i + 2 < p.rgb.size(); i += 3)
            seen.insert(unsigned(p.rgb[i]) << 16 | unsigned(p.rgb[i + 1]) << 8 | p.rgb[i + 2]);
        return seen.size();
    }
    // Share of pixels in [x0, x1) x [y0, y1) (image rows, top first) near a colour.
    static double Share(const Picture& p, int x0, int y0, int x1, int y1, int r, int g, int b) {
        int hit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                const unsigned char* c = p.at(x, y);
                if (std::abs(c[0] - r) < 8 && std::abs(c[1] - g) < 8 && std::abs(c[2] - b) < 8)
                    ++hit;
            }
        return all ? double(hit) / all : 0;
    }
    // Mean brightness (0..255) of [x0, x1) x [y0, y1).
    static double Brightness(const Picture& p, int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++n) {
                const unsigned char* c = p.at(x, y);
                sum += (c[0] + c[1] + c[2]) / 3.0;
            }
        return n ? sum / n : 0;
    }
    fs::path bin_ = fs::path(QV_BIN_DIR) / "quivra";
    fs::path shots_ = fs::path(QV_BIN_DIR).parent_path() / "screenshots";
};

TEST_F(Window, TestSceneShowsPrimitivesAndWidgetsInPlace) {
    fs::path png = shots_ / "rendertest.png";
    ASSERT_EQ(Run("--scene rendertest --frames 10", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    ASSERT_EQ(p.w, 540);
    ASSERT_EQ(p.h, 960);
    EXPECT_GT(Colours(p), 200u) << "lit meshes and text give many shades";
    // The green marker is anchored at 10..30 % across and 10..20 % up the
    // screen: x 54..162, rows 768..864 (960 - 192 .. 960 - 96).
    EXPECT_GT(Share(p, 58, 772, 158, 860, 0, 255, 0), 0.99);
    EXPECT_LT(Share(p, 0, 772, 50, 860, 0, 255, 0), 0.01);
    EXPECT_LT(Share(p, 58, 700, 158, 764, 0, 255, 0), 0.01);
    // The start button (orange) right of it, 420 x 150 units at 2 units per pixel.
    EXPECT_GT(Share(p, 260, 792, 300, 860, 0xe0, 0x70, 0x20), 0.95);
    // The top bar spans the top 80 pixels in its dark colour (under the title).
    EXPECT_GT(Share(p, 400, 2, 538, 78, 0x13, 0x1b, 0x23), 0.8);
}

TEST_F(Window, NoticeSceneShowsItsBox) {
    fs::path png = shots_ / "notice.png";
    ASSERT_EQ(Run("--scene rendernotice --frames 5", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Colours(p), 10u);
    // The box (760 x 220 units) is centred: 380 x 110 pixels around (270, 480).
    EXPECT_GT(Share(p, 90, 430, 120, 530, 0x1e, 0x26, 0x2d), 0.9);
    EXPECT_LT(Share(p, 0, 0, 540, 300, 0x1e, 0x26, 0x2d), 0.01);
}

TEST_F(Window, SettingsScreenShowsItsSwitches) {
    fs::path png = shots_ / "settings.png";
    fs::remove_all(shots_ / "data");
    ASSERT_EQ(Run("--open settings --frames 60", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    // The panel (880 x 1460 units) is centred: 440 x 730 pixels; its left
    // margin is bare panel colour.
    EXPECT_GT(Share(p, 55, 200, 80, 800, 0x24, 0x30, 0x4a), 0.95);
    // Sound and music are on: their "close" children (green) show, 200 x 90
    // units right of centre at 470 and 340 units up.
    EXPECT_GT(Share(p, 350, 226, 370, 264, 0x3a, 0x9a, 0x4a), 0.9);
    EXPECT_GT(Share(p, 350, 291, 370, 329, 0x3a, 0x9a, 0x4a), 0.9);
    // Left-handed is off: its "open" child (grey) shows, 50 units down.
    EXPECT_GT(Share(p, 350, 484, 370, 522, 0x59, 0x60, 0x6e), 0.9);
}

TEST_F(Window, AMuteLastsAcrossARestart) {
    // One launch switches sound and music off and quits; the next, on the
    // same data folder, opens the settings with both still off.
    const fs::path data = shots_ / "data_mute";
    fs::remove_all(data);
    fs::path png = shots_ / "settings_muted.png";
    ASSERT_EQ(RunSized("--open settings --frames 120 --tap soundRow/sound,musicRow/music", png, 540,
                       960, {}, data),
              0);
    png = shots_ / "settings_after_restart.png";
    ASSERT_EQ(RunSized("--open settings --frames 60", png, 540, 960, {}, data), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    // Both switches show their grey "open" child (off), where the settings
    // test above finds them green on a fresh profile.
    EXPECT_GT(Share(p, 350, 226, 370, 264, 0x59, 0x60, 0x6e), 0.9) << "sound";
    EXPECT_GT(Share(p, 350, 291, 370, 329, 0x59, 0x60, 0x6e), 0.9) << "music";
    EXPECT_GT(Share(p, 350, 356, 370, 394, 0x3a, 0x9a, 0x4a), 0.9) << "shake is still on";
}

TEST_F(Window, BackClosesTheTopmostDialogThenGoesBackATab) {
    // Settings over the menu: one back press (the phone's back key) closes
    // it, and the chapter map is what shows.
    fs::path png = shots_ / "back_closes_settings.png";
    ASSERT_EQ(Play("--frames 150 --tap setting,key:back", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_LT(Share(p, 55, 200, 80, 800, 0x24, 0x30, 0x4a), 0.05) << "the settings panel";
    EXPECT_GT(Share(p, 60, 270, 180, 290, 46, 74, 122), 0.5) << "chapter 1's button";
    // The stamina screen over the chapter panel: Escape closes the stamina
    // screen, the next the panel; in the shop a press goes back to the map.
    png = shots_ / "back_closes_in_order.png";
    ASSERT_EQ(
        Play("--frames 300 --tap Chapters/c1,onBuyTiLi,key:escape,key:escape,tab4,key:back", png),
        0);
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Share(p, 60, 770, 480, 840, 32, 70, 44), 0.9) << "the easy map";
    EXPECT_GT(Share(p, 60, 270, 180, 290, 46, 74, 122), 0.5) << "chapter 1's button";
    EXPECT_GT(Share(p, 250, 880, 290, 910, 96, 192, 112), 0.3) << "the chapter tab is on";
}

TEST_F(Window, LogoutStartsAfreshAsANewProfileInTheSameProcess) {
    // Forty diamonds spent on stamina, then logout: the same process boots
    // again and lands on the menu with a new profile, which it saves.
    const fs::path data = shots_ / "data_logout";
    fs::remove_all(data);
    fs::path png = shots_ / "after_logout.png";
    ASSERT_EQ(RunSized("--frames 420 --tap onBuyTiLi,UIBuyTiLi/l/b,ChkBox/btn,UIBuyTiLi/c,setting,"
                       "btnLogout,ChkBoxTwoBtn/btn",
                       png, 540, 960, {}, data),
              0);
    std::ifstream log(png.string() + ".log");
    std::string line;
    int boots = 0;
    bool afresh = false;
    while (std::getline(log, line)) {
        boots += line == "startup: ready";
        afresh = afresh || line == "logout: starting afresh";
    }
    EXPECT_TRUE(afresh);
    EXPECT_EQ(boots, 2) << "booted twice in one process";
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Share(p, 60, 270, 180, 290, 46, 74, 122), 0.5) << "the menu, no restart dialog";
    const std::string dump = "'" + (fs::path(QV_BIN_DIR) / "quivra-save").string() + "' dump '" +
                             (data / "_qv_pd3_" / "quivra_ssd.bin").string() + "'";
    FILE* f = popen(dump.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string json;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) json.append(buf, n);
    pclose(f);
    EXPECT_NE(json.find("\"mDiamond\": 80,"), std::string::npos) << json.substr(0, 400);
    EXPECT_NE(json.find("\"mTili\": 30,"), std::string::npos);
}

TEST_F(Window, BootShowsTheLoadingBackground) {
    // A copy of the binary without its built resources: start-up stops at the
    // tables, so the loading background stays up as it does while loading.
    fs::path dir = shots_ / "boot";
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    fs::copy_file(bin_, dir / "bin" / "quivra");
    fs::permissions(dir / "bin" / "quivra", fs::perms::owner_all, fs::perm_options::add);
    fs::path png = shots_ / "loading.png";
    // The run ends with 1 as a headless one does: start-up failed.
    const int status = Run("--frames 5", png, dir / "bin" / "quivra");
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 1);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Share(p, 0, 0, 540, 700, 0x1c, 0x2a, 0x44), 0.99) << "the background colour";
    // "Loading..." in light letters in the band 120..180 pixels above the bottom.
    EXPECT_GT(1 - Share(p, 150, 780, 390, 840, 0x1c, 0x2a, 0x44), 0.05);
    EXPECT_GT(Colours(p), 5u);
    fs::remove_all(dir);
}

TEST_F(Window, UnitShadowDarkensTheFloorUnderIt) {
    // A capsule 2 units tall on a grey floor, seen from straight above, the
    // sun 60 degrees up shining toward +z (up the screen). The shadow map
    // throws its shadow up the screen from its foot; the blob lies round it.
    struct Case {
        const char* scene;
        int y0, y1;  // rows of floor the shadow covers
    } cases[] = {{"rendershadow_soft", 385, 435}, {"rendershadow_blob", 518, 530}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        fs::path png = shots_ / (std::string(c.scene) + ".png");
        ASSERT_EQ(Run(std::string("--scene ") + c.scene + " --frames 5", png), 0);
        Picture p;
        ASSERT_TRUE(LoadPng(png, p));
        double shade = Brightness(p, 262, c.y0, 278, c.y1);
        double open = Brightness(p, 262, 640, 278, 700);
        EXPECT_GT(open, 150) << "the lit floor";
        EXPECT_LT(shade, open * 0.85) << "the floor in the shadow is darker";
    }
}

TEST_F(Window, TheHerosRingAndOutlineShowWhileSomethingCoversHim) {
    // Seen from straight above, a blue unit marked with a ring (radius 1,
    // 110 pixels) and an outline stands under a red slab 1.2 wide (66
    // pixels to each side of the centre) that hides his body.
    fs::path png = shots_ / "rendercover.png";
    ASSERT_EQ(Run("--scene rendercover --frames 5", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    auto bluish = [](int r, int g, int b) { return b > r + 30 && b > g; };
    // The outline tints the slab over his body, not the slab around it.
    EXPECT_GT(Count(p, 260, 470, 280, 490, bluish), 380) << "his shape through the slab";
    EXPECT_EQ(Count(p, 190, 400, 210, 420, bluish), 0) << "the slab beyond him";
    // The ring shows on the floor left and right of the slab.
    EXPECT_GT(Count(p, 150, 470, 170, 490, bluish), 20) << "the ring, left";
    EXPECT_GT(Count(p, 370, 470, 390, 490, bluish), 20) << "the ring, right";
    EXPECT_EQ(Count(p, 20, 20, 120, 120, bluish), 0) << "the bare floor";
}

TEST_F(Window, MaskedStripShowsOnlyInsideItsWindow) {
    // A 300-unit window (150 pixels: columns 195..345, rows 405..555) masks a
    // strip of coloured icons 1400 units tall over a blue background.
    fs::path png = shots_ / "rendermask.png";
    ASSERT_EQ(Run("--scene rendermask --frames 5", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Share(p, 220, 60, 320, 400, 0x20, 0x40, 0x60), 0.99) << "above the window";
    EXPECT_GT(Share(p, 220, 560, 320, 900, 0x20, 0x40, 0x60), 0.99) << "below the window";
    EXPECT_LT(Share(p, 220, 410, 320, 550, 0x20, 0x40, 0x60), 0.01) << "icons inside it";
}

TEST_F(Window, BattleRowsAreNeverTheClearColour) {
    // The sky colour of each chapter's theme is the clear colour; the ground
    // and the land around the rooms leave no row of it in view.
    struct Case {
        int chapter;
        int r, g, b;
    } cases[] = {{1, 0x9f, 0xc8, 0xe8}, {2, 0xf0, 0xd8, 0xa8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chapter);
        fs::path png = shots_ / ("battle_c" + std::to_string(c.chapter) + ".png");
        ASSERT_EQ(Run("--chapter " + std::to_string(c.chapter) + " --seconds 4", png), 0);
        Picture p;
        ASSERT_TRUE(LoadPng(png, p));
        int worst = -1;
        double most = 0;
        for (int y = 0; y < p.h; ++y) {
            double share = Share(p, 0, y, p.w, y + 1, c.r, c.g, c.b);
            if (share > most) most = share, worst = y;
        }
        EXPECT_LT(most, 0.5) << "row " << worst << " is mostly the clear colour";
        EXPECT_GT(Colours(p), 500u);
    }
}

TEST_F(Window, EachChapterIsAPlaceOfItsOwn) {
    // Chapters 10, 12 and 14 once shared one look: the forge, the starfall
    // and the night now differ from each other over most of the screen, and
    // each room's floor is its own colour.
    const int chapters[] = {10, 12, 14};
    std::vector<Picture> shots;
    for (int c : chapters) {
        fs::path png = shots_ / ("place_c" + std::to_string(c) + ".png");
        ASSERT_EQ(Run("--chapter " + std::to_string(c) + " --seconds 3", png), 0) << c;
        shots.emplace_back();
        ASSERT_TRUE(LoadPng(png, shots.back())) << c;
    }
    auto differing = [](const Picture& a, const Picture& b) {
        size_t n = 0;
        for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
            if (std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                    std::abs(a.rgb[i + 2] - b.rgb[i + 2]) >
                48)
                ++n;
        return double(n) / double(a.rgb.size() / 3);
    };
    // The floor in front of the hero: rows 330..420, columns 120..420.
    auto floor = [](const Picture& p) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 330; y < 420; ++y)
            for (int x = 120; x < 420; ++x, ++n)
                r += p.at(x, y)[0], g += p.at(x, y)[1], b += p.at(x, y)[2];
        return std::array<double, 3>{r / n, g / n, b / n};
    };
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j) {
            SCOPED_TRACE(std::to_string(chapters[i]) + " and " + std::to_string(chapters[j]));
            EXPECT_GT(differing(shots[i], shots[j]), 0.5);
            const auto a = floor(shots[i]), b = floor(shots[j]);
            EXPECT_GT(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]), 30);
        }
}

TEST_F(Window, StartUpShowsTheMenuAndItsPagesOpen) {
    // The menu: the top bar's stamina icon, the easy map, the chapter tab on.
    fs::path png = shots_ / "menu.png";
    ASSERT_EQ(Run("--dev --frames 100", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    // Icons are the icon font's white glyphs on tiles of their colour.
    EXPECT_GT(Share(p, 15, 28, 40, 52, 36, 197, 49), 0.3) << "stamina icon's tile";
    EXPECT_GT(Share(p, 15, 28, 40, 52, 255, 255, 255), 0.05) << "stamina icon's glyph";
    EXPECT_GT(Share(p, 60, 770, 480, 840, 32, 70, 44), 0.9) << "the easy map under the chapters";
    EXPECT_GT(Share(p, 250, 880, 290, 910, 96, 192, 112), 0.3) << "the chapter tab's icon tile";
    EXPECT_GT(Share(p, 250, 880, 290, 910, 255, 255, 255), 0.05) << "the chapter tab's glyph";
    EXPECT_GT(Share(p, 60, 270, 180, 290, 46, 74, 122), 0.5) << "chapter 1's button";
    // The chapter panel: its begin button where the map was.
    png = shots_ / "menu_panel.png";
    ASSERT_EQ(Run("--dev --frames 150 --tap Chapters/c1", png), 0);
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Share(p, 150, 600, 300, 650, 58, 138, 58), 0.9) << "the begin button";
    // The shop: diamond bundles on the shop's page.
    png = shots_ / "menu_shop.png";
    ASSERT_EQ(Run("--dev --frames 150 --tap tab4", png), 0);
    ASSERT_TRUE(LoadPng(png, p));
    // A diamond bundle's icon: the icon font's white diamond on a blue tile.
    EXPECT_GT(Share(p, 120, 195, 155, 225, 28, 157, 255), 0.4) << "a diamond bundle's tile";
    EXPECT_GT(Share(p, 120, 195, 155, 225, 255, 255, 255), 0.08) << "the diamond on it";
    EXPECT_LT(Share(p, 60, 770, 480, 840, 32, 70, 44), 0.01) << "the map is gone";
}

// A menu dot's strong red.
bool DotPixel(int r, int g, int b) {
    return r > 200 && g < 80 && b < 80;
}

TEST_F(Window, AdOffersAreGreyedAndLightNoDotWithoutAVideoService) {
    // No video service in this build: the blue chest's "Watch to open" is
    // grey (its own orange comes back only with a service). The golden
    // chest's free roll lights the Chests dot.
    fs::path png = shots_ / "chests_greyed_ad.png";
    ASSERT_EQ(Play("--frames 120 --tap tab0", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Count(p, 282, 275, 292, 295,
                    [](int r, int g, int b) {
                        return std::abs(r - g) < 8 && std::abs(g - b) < 8 && r > 80;
                    }),
              190)
        << "the blue chest's button is grey";
    EXPECT_GT(Count(p, 75, 852, 105, 882, DotPixel), 100) << "the free roll lights the dot";
    // Once the free roll is used only the blue chest could be opened, by a
    // video nobody can watch: the dot goes out (the Bag tab's stays).
    png = shots_ / "chests_dot_after_free_roll.png";
    ASSERT_EQ(Play("--frames 250 --tap tab0,TBoxBJ2/btnFreeRoll,ret,tab2", png), 0);
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_EQ(Count(p, 75, 852, 105, 882, DotPixel), 0) << "the Chests dot";
    EXPECT_GT(Count(p, 182, 852, 212, 882, DotPixel), 100) << "the Bag dot";
}

// The extent in pixels of the region near a colour inside [x0, x1) x [y0, y1):
// its bounding box's width and height (0 x 0 when absent).
std::pair<int, int> Extent(const Picture& p, int x0, int y0, int x1, int y1, int r, int g, int b) {
    int lx = x1, hx = -1, ly = y1, hy = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const unsigned char* c = p.at(x, y);
            if (std::abs(c[0] - r) < 8 && std::abs(c[1] - g) < 8 && std::abs(c[2] - b) < 8) {
                lx = std::min(lx, x), hx = std::max(hx, x);
                ly = std::min(ly, y), hy = std::max(hy, y);
            }
        }
    return hx < 0 ? std::pair{0, 0} : std::pair{hx - lx + 1, hy - ly + 1};
}

// The tips a run printed ("tip: TEXT"), in order.
std::vector<std::string> TipsOf(const fs::path& png) {
    std::ifstream log(png.string() + ".log");
    std::vector<std::string> tips;
    for (std::string line; std::getline(log, line);)
        if (line.rfind("tip: ", 0) == 0) tips.push_back(line.substr(5));
    return tips;
}

TEST_F(Window, TheSignInCalendarFitsAThumbAtAPhonesSize) {
    // 540 x 960: the day's Claim is a green button of at least 44 x 44
    // pixels under the calendar, and the first day's cell is a gold tile
    // with room for its counts (at least 80 x 90 pixels).
    fs::path png = shots_ / "signin_calendar.png";
    ASSERT_EQ(Play("--frames 120 --tap daySign", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    const auto claim = Extent(p, 40, 700, 500, 840, 0x3a, 0xa3, 0x5a);
    EXPECT_GE(claim.first, 44) << "Claim's width";
    EXPECT_GE(claim.second, 44) << "Claim's height";
    const auto day1 = Extent(p, 30, 90, 150, 220, 0xc0, 0xa0, 0x3a);
    EXPECT_GE(day1.first, 80) << "the first day's width";
    EXPECT_GE(day1.second, 90) << "the first day's height";
}

TEST_F(Window, EveryTapAnswersLockedStoriesDaysAndReceivedItemsSayWhatTheyAre) {
    // A locked story, the first-purchase pack's piece, a day of the calendar
    // and the coins just received are tapped as a finger taps them; each
    // answers with a tip. The claim
    // leaves the calendar saying when the next gift comes.
    fs::path png = shots_ / "taps_answer.png";
    ASSERT_EQ(Play("--frames 500 --tap events,story_c2_e1,key:back,firstPay,Panel/e,key:back,"
                   "daySign,CurrentDayClass,sign,rs/s0,key:back",
                   png),
              0);
    EXPECT_EQ(TipsOf(png),
              (std::vector<std::string>{"Clear chapter 1 to read this story",
                                        "Rare Starlight Staff", "Day 1: Coins X350", "Coins"}));
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_EQ(Extent(p, 40, 700, 500, 840, 0x3a, 0xa3, 0x5a).first, 0) << "Claim is gone";
    EXPECT_GT(Share(p, 40, 90, 500, 720, 0x24, 0x30, 0x4a), 0.02) << "the calendar is up";
}

TEST_F(Window, TheBagTabShowsTheHeroAndHisPetsOverItsPage) {
    // The development outfit: a worn costume, weapon and two pets.
    ::setenv("QV_DEV_OUTFIT", "1", 1);
    ::setenv("QV_DEV_OPEN", "bag", 1);
    fs::path png = shots_ / "menu_bag_hero.png";
    const int rc = Play("--dev --frames 150", png);
    ::unsetenv("QV_DEV_OUTFIT");
    ::unsetenv("QV_DEV_OPEN");
    ASSERT_EQ(rc, 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    // The page is opaque and dark: his silver mail can only come from the
    // hero window, the yellow and orange balls from the two pets.
    EXPECT_GT(Count(p, 220, 250, 320, 400, [](int r, int g, int b) { return r + g + b > 360; }),
              1500)
        << "the hero in his window";
    EXPECT_GT(Count(p, 155, 345, 215, 405,
                    [](int r, int g, int b) { return r > 200 && g > 180 && b < 120; }),
              300)
        << "the first pet";
    EXPECT_GT(Count(p, 330, 345, 390, 405,
                    [](int r, int g, int b) { return r > 200 && g > 80 && g < 180 && b < 80; }),
              300)
        << "the second pet";
}

// The hero's bar is green (0.3, 0.82, 0.3): a pixel of it, also under the
// guide's dimming, has red equal to blue and green about 2.7 times either
// (the pines and the woods' floor do not; monsters' bars are red).
bool BarPixel(int r, int g, int b) {
    return std::abs(r - b) <= 2 && g > 40 && g > 2.5 * r && g < 3.0 * r;
}

TEST_F(Window, TheHeroBarsStayHiddenUntilLevelOneStarts) {
    // The first run of a fresh profile: the hero is made and placed by the
    // chapter start, and stands there (the bot stops before level 1).
    fs::path png = shots_ / "before_level1.png";
    ASSERT_EQ(Play("--autoplay 1 --autoplay-stop walk", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    EXPECT_GT(Colours(p), 50u) << "the chapter is drawn";
    const int bar = Count(p, 0, 0, p.w, p.h, BarPixel);
    EXPECT_EQ(bar, 0) << "no hero bar pixels before level 1";

    // Once the fight is on his green bar is drawn.
    fs::path fight = shots_ / "first_kill.png";
    ASSERT_EQ(Play("--autoplay 1 --autoplay-stop kill", fight), 0);
    Picture f;
    ASSERT_TRUE(LoadPng(fight, f));
    EXPECT_GT(Count(f, 0, 0, f.w, f.h, BarPixel), 100);
}

TEST_F(Window, TheWalkingHintShowsAtOnceAndNeverDimsTheFight) {
    // A fresh profile's first chapter: the hero stands before the closed
    // gate and the hint says how to walk, before he has moved; in the fight
    // it leaves the field as bright as it is.
    struct Case {
        const char* stop;
        bool tip;  // the hint's tip panel must be up
    } cases[] = {{"walk", true}, {"kill", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        fs::path png = shots_ / (std::string("walking_hint_") + c.stop + ".png");
        ASSERT_EQ(Play(std::string("--autoplay 1 --autoplay-stop ") + c.stop, png), 0);
        Picture p;
        ASSERT_TRUE(LoadPng(png, p));
        // The tip panel (860 x 150 units, 420 up from the middle): a dark
        // blue band left of its text, a little of the field through it.
        if (c.tip) {
            EXPECT_GT(Count(p, 65, 240, 85, 300,
                            [](int r, int g, int b) { return r < 60 && b > r + 20 && b < 90; }),
                      20 * 60 * 9 / 10)
                << "the tip";
        }
        // The lit green floor of the room, under the tip (the guide's dark
        // panels took it below 60).
        EXPECT_GT(Brightness(p, 20, 320, 520, 500), 120) << "the field is not dimmed";
    }
}

TEST_F(Window, NoBattleMarkerIsLeftAfterGivingUp) {
    // Level 1 is fought for a second (a target marked), then abandoned
    // through the pause panel (Give Up, OK); the main menu covers the field.
    // The bot then begins the chapter again from the menu and stops before
    // level 1: the field as the new run finds it, with no marker of the old
    // one. The hero stands there; no monster is out yet.
    fs::path png = shots_ / "after_give_up_again.png";
    ASSERT_EQ(Play("--autoplay 1 --autoplay-stop again", png), 0);
    Picture p;
    ASSERT_TRUE(LoadPng(png, p));
    // In the walled field below the north wall and its red gate (the room
    // fills the screen from its south wall at the bottom edge up to the
    // north wall at about a third of the height), down to the hero at the
    // entrance: the target marker is a strong red, the fast-move disc a
    // pale, bright blue (the hero a deeper blue, the ground green, the walls
    // and stumps tan and brown).
    const int red =
        Count(p, 20, 320, 520, 940, [](int r, int g, int b) { return r > g + 100 && r > b + 100; });
    const int disc = Count(p, 20, 320, 520, 940, [](int r, int g, int b) {
        return b > r + 40 && g > r + 25 && b - g < 60 && g > 170;
    });
    EXPECT_EQ(red, 0) << "target marker pixels";
    // The hero's hood catches a few pixels of the disc's colour in its rim
    // light; the disc itself, a metre across, would be thousands.
    EXPECT_LT(disc, 40) << "fast-move disc pixels";
}

TEST_F(Window, ThePauseButtonClearsTheExperienceBarOnTallScreens) {
    for (int h : {1920, 2340}) {
        SCOPED_TRACE("1080x" + std::to_string(h));
        fs::path png = shots_ / ("battle_1080x" + std::to_string(h) + ".png");
        ASSERT_EQ(Play("--autoplay 1 --autoplay-stop walk", png, 1080, h), 0);
        Picture p;
        ASSERT_TRUE(LoadPng(png, p));
        ASSERT_EQ(p.h, h);
        // The canvas is 1080 units wide here, one unit a pixel, the top bar
        // anchored to the top. The experience bar's row, from its middle out
        // to the right while it is the bar's.
        // The bar is darker than the field under the top bar's strip: it
        // ends where the row first turns lighter than its middle by a margin.
        const int row = 150;
        const unsigned char* mid = p.at(540, row);
        const int dark = mid[0] + mid[1] + mid[2];
        int end = 540;
        while (end + 1 < p.w) {
            const unsigned char* c = p.at(end + 1, row);
            if (c[0] + c[1] + c[2] >= dark + 45) break;
            ++end;
        }
        EXPECT_GT(end, 880) << "the bar is there";
        EXPECT_LT(end, 1080 - 145) << "and ends left of the pause button";
        // The pause button's white bars are where the button is.
        EXPECT_GT(Count(p, 940, 40, 1020, 140,
                        [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; }),
                  1500);
    }
}

}  // namespace
