#pragma once
// Splash: the only object of the first scene. Survives scene loads and loads
// the launcher scene in the background.
#include <memory>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/routine.h"
#include "platform/core/scene_manager.h"

namespace qv {

class Splash : public Component {
  public:
    QV_COMPONENT(Splash)
    // Name of the save folder inside the persistent data folder.
    static constexpr const char* LocalArchive = "_qv_pd3_";
    static constexpr const char* LauncherScene = "lanucher";
    void Start() override;
    std::shared_ptr<SceneLoad> load;

  private:
    Routine LoadLauncher();
};

}  // namespace qv
