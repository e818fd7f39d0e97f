/*
 * Loads sounds without decoding them: a SilentSound carries just its file name, so a file that
 * exists but is not audio still yields a Sound here.
 */
#include "platform/audio/silent_audio_out.h"

#include <filesystem>

#include "platform/core/log.h"

namespace qv {

namespace {
class SilentSound : public Sound {
  public:
    explicit SilentSound(std::string f) : file_(std::move(f)) {}
    const std::string& file() const override { return file_; }

  private:
    std::string file_;
};
}  // namespace

std::shared_ptr<const Sound> SilentAudioOut::Load(const std::string& file) {
    std::error_code ec;
    // With the error code, a failed lookup counts as missing instead of throwing.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        log::Error("sound file " + file + " is missing");
        return nullptr;
    }
    return std::make_shared<SilentSound>(file);
}

}  // namespace qv
