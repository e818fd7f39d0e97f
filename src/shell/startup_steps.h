#pragma once
// StartupSteps: what start-up asks of the subsystems above the shell, in the
// order Main runs them (the order is Main's, not the provider's). The
// composition root provides the game's steps; without a provider start-up
// runs the tables only and is ready at once.
// Lifetime: the provider outlives Main's start-up routine.
// Threading: main thread only; each step runs inside the start-up routine.
#include <functional>
#include <string>

#include "platform/core/seam.h"

namespace qv {

class GameObject;

struct StartupSteps {
    virtual ~StartupSteps() = default;
    // Main's Awake: the main menu is hidden until start-up is done.
    virtual void HideMainView() = 0;
    virtual void AnalyticsInit() = 0;
    // The store's channel object under the launcher root.
    virtual void AddChannel(GameObject* root) = 0;
    // Loads the profile; `done` gets 0 on success, 1 on failure (it may be
    // called in a later frame).
    virtual void LoadProfile(std::function<void(int status)> done) = 0;
    virtual void StoreInit() = 0;
    virtual void DropInit() = 0;
    virtual void ActivityPayInit() = 0;
    virtual void ShowMenus() = 0;
    virtual void StaminaInit() = 0;
    virtual void ReportLogin() = 0;
    // The waiting notice for a failed profile load.
    virtual void ShowFailure(const std::string& text) = 0;
};
QV_SEAM(StartupSteps, "start-up steps of the subsystems above the shell");

}  // namespace qv
