#pragma once
// CombatModifierCells: reads the equipment table's modifier cells with the
// combat subsystem's modifier parser, for the profile's equipment model
// (the ModifierCellReader seam). The composition root provides one; tests of
// the equipment screens and wearing use the same.
// Lifetime: stateless. Threading: any thread (parse failures go to the log).
#include <optional>
#include <string_view>

#include "persist/equip/equip_sd.h"

namespace qv {

class CombatModifierCells : public ModifierCellReader {
  public:
    std::optional<EquipSD::MainModifier> Read(std::string_view cell) override;
};

}  // namespace qv
