#pragma once
// Channel: the platform channel component on the launcher's root object.
// IPAInit creates the "Pay" object with the store: EditorStore in
// development mode, NoBillingStore otherwise. AdInit and Logout have nothing
// to do on this platform.
// Lifetime: one component, `inst` set in the constructor. Threading: main
// thread only.
#include "platform/core/field_visitor.h"

namespace qv {

class Channel : public Component {
  public:
    QV_COMPONENT(Channel)
    static Channel* inst;
    Channel();
    ~Channel() override;
    virtual void Logout() {}
    virtual void AdInit() {}
    virtual void IPAInit();
};

}  // namespace qv
