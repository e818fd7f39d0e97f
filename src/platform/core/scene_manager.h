#pragma once
// Scenes by name, loaded in the background over several frames.
// A scene is the data file "Scenes/NAME" (NAME.scene.json in the resource
// folders): {"objects": [ object, ... ]} where each object is a template body
// or {"prefab": "path", ...overrides}. When a load completes, the objects of
// the previous scene go (except those kept across loads) and the new ones
// become active in the same frame.
// Lifetime: owned by the Engine. Threading: main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace qv {

class Engine;

struct SceneLoad {
    std::string name;
    float progress = 0;  // 0 to 1
    bool isDone = false;
    bool failed = false;
    int priority = 0;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& e);
    ~SceneManager();

    std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
    // Loads at once (used for the first scene). False when the scene is missing.
    bool LoadNow(const std::string& name);
    const std::string& activeScene() const { return active_; }
    // Root objects built per frame by a background load.
    void setObjectsPerFrame(int n) { perFrame_ = n < 1 ? 1 : n; }

    void Step();  // run by the engine once a frame

  private:
    struct Job;
    bool Begin(Job& j);
    void Finish(Job& j);
    Engine& engine_;
    std::string active_;
    int nextId_ = 1;
    int perFrame_ = 4;
    std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace qv
