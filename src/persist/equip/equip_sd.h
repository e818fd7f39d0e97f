#pragma once
// EquipSD: the "equip" table and what the save side derives from a row: the
// type, the quality and the main stat value of a piece at a strengthening
// level. (Putting a piece onto a unit belongs to the hero's wardrobe, reached
// through IEquipWearer.)
// Lifetime: static holder, replaced when the table loads. Threading: main
// thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/seam.h"
#include "shell/tables/sd_table.h"

namespace qv {

// Reads a modifier cell as its target attribute id and operand; answered by
// the combat side, which owns the modifier syntax.
class IEquipModifierReader {
  public:
    struct MainModifier {
        int32_t attri = -1;
        float v = 0;
    };
    virtual ~IEquipModifierReader() = default;
    virtual std::optional<MainModifier> Read(std::string_view cell) = 0;
};
QV_SEAM(IEquipModifierReader, "reads the main modifier of an equipment row (combat)");

class EquipSD {
  public:
    static constexpr int etype_gun = 0, etype_cloth = 1, etype_ring = 2, etype_pet = 3;

    static SdTable table;
    static void Load(const SdTable& t) { table = t; }

    // The cell, or the empty text.
    static std::string safeget(int32_t sid, std::string_view key);
    // 0 without a parsable "am1"; otherwise, with v its value and f the
    // "sfactor": v when f < 0.0001, else slvl x f + v, truncated toward zero.
    // A missing or malformed "sfactor" throws TableError.
    static int32_t getAttrAdd(int32_t cid, int32_t slvl);
    // The attribute id the "am1" modifier raises, -1 without "am1" (or
    // without a modifier reader).
    static int32_t getStrengthModifyAttr(int32_t cid);
    // "sfactor" of the row; nullopt when it is missing or not a number.
    static std::optional<float> StrengthFactor(int32_t cid);

    using MainModifier = IEquipModifierReader::MainModifier;
    // The modifier reader of the seam; without one, a cell "name" op
    // "number" (op one of + - * =) gives the number and attribute -1, and
    // anything else does not parse.
    static std::optional<MainModifier> ParseMainModifier(std::string_view cell);
};

}  // namespace qv
