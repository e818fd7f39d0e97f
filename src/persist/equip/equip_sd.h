#pragma once
// EquipSD: the "equip" table and what the save side derives from a row: the
// type, the quality and the main stat value of a piece at a strengthening
// level. (Putting a piece onto a unit belongs to the hero's wardrobe, reached
// through EquipWearer.)
// Lifetime: static holder, replaced when the table loads. Threading: main
// thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/seam.h"
#include "shell/tables/sd_table.h"

namespace qv {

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

    // A modifier cell read as its target attribute id and operand.
    struct MainModifier {
        int32_t attri = -1;
        float v = 0;
    };
    // Reads a modifier cell through ModifierCellReader; without one, a cell
    // "name" op "number" (op one of + - * =) gives the number and attribute
    // -1, anything else does not parse.
    static std::optional<MainModifier> ParseMainModifier(std::string_view cell);
};

// What the equipment table asks of the combat subsystem: a modifier cell read
// as its target attribute id and operand (none when it does not parse).
struct ModifierCellReader {
    virtual ~ModifierCellReader() = default;
    virtual std::optional<EquipSD::MainModifier> Read(std::string_view cell) = 0;
};
QV_SEAM(ModifierCellReader, "reads equipment modifier cells as attribute and operand");

}  // namespace qv
