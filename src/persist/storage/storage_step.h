#pragma once
// StorageStep: the component that runs the storage step once per frame. The
// profile load adds it to the root object that lives for the whole run, right
// after Storage::OpenSaveThread().
// Lifetime: that of its object. Threading: main thread.
#include "platform/core/object.h"

namespace qv {

class StorageStep : public Component {
  public:
    const char* TypeName() const override { return "StorageStep"; }
    void Update() override;
    // Paused (focus lost, page hidden): the app may be killed next, so every
    // pending change is written now.
    void OnApplicationPause(bool paused) override;
};

}  // namespace qv
