#pragma once
// MenuLinks: what the shared notices ask of the main menu. "Not enough
// diamonds" on the main menu opens the buy-diamonds prompt, whose button
// opens the shop's diamonds. Without a provider there is no main menu: the
// tip is shown and the prompt's button only closes it.
// Lifetime: the provider outlives the notices. Threading: main thread only.
#include "platform/core/seam.h"

namespace qv {

struct MenuLinks {
    virtual ~MenuLinks() = default;
    virtual bool MainMenuVisible() = 0;
    // The main menu's buy-diamonds button.
    virtual void OpenBuyDiamonds() = 0;
};
QV_SEAM(MenuLinks, "the main menu's visibility and its buy-diamonds button");

}  // namespace qv
