// The shader program cache in a real window: the first start writes each
// program's binary into the data folder, the next start takes them as they
// are (the files are not written again) and draws the same picture, and a
// damaged file is ignored: the program is compiled and its file written anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class ShaderCache : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveTool("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
        if (!fs::exists(bin_)) GTEST_SKIP() << "the game binary is not built: " << bin_;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The boot scene for a few frames; its screenshot's bytes.
    std::string Run(const std::string& shot) {
        const fs::path png = dir_ / shot;
        const std::string cmd = "cd '" QV_SOURCE_DIR
                                "' && LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 "
                                "1280x1024x24' '" +
                                bin_.string() + "' --size 270x480 --frames 5 --data-dir '" +
                                (dir_ / "data").string() + "' --screenshot '" + png.string() +
                                "' > '" + png.string() + ".log' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << Slurp(png.string() + ".log");
        return Slurp(png);
    }
    fs::path bin_ = fs::path(QV_BIN_DIR) / "quivra";
    fs::path dir_ = fs::temp_directory_path() / ("qv_shader_cache_" + std::to_string(::getpid()));
};

TEST_F(ShaderCache, IsWrittenTakenAndRewrittenWhenDamaged) {
    const fs::path cache = dir_ / "data/shaders";
    const std::string first = Run("first.png");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(fs::exists(cache / "mesh.bin")) << "no program binary written";
    const std::string mesh = Slurp(cache / "mesh.bin"), canvas = Slurp(cache / "canvas.bin");
    const auto written = fs::last_write_time(cache / "mesh.bin");

    // Taken as it is: not written again, the same picture.
    EXPECT_EQ(Run("second.png"), first);
    EXPECT_EQ(fs::last_write_time(cache / "mesh.bin"), written);

    // A damaged binary (cut short) and one with its bytes scrambled: both are
    // ignored, the programs compiled and the files written anew.
    std::ofstream(cache / "mesh.bin", std::ios::binary | std::ios::trunc)
        << mesh.substr(0, mesh.size() / 2);
    std::string scrambled = canvas;
    for (size_t i = scrambled.size() / 2; i < scrambled.size(); ++i) scrambled[i] ^= 0x5a;
    std::ofstream(cache / "canvas.bin", std::ios::binary | std::ios::trunc) << scrambled;
    EXPECT_EQ(Run("third.png"), first);
    EXPECT_EQ(Slurp(cache / "mesh.bin"), mesh);
    EXPECT_EQ(Slurp(cache / "canvas.bin"), canvas);
}

}  // namespace
