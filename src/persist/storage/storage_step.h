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
};

}  // namespace qv
