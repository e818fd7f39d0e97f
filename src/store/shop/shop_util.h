#pragma once
// Small helpers the shop widgets share: game time now, child widgets by
// name, texts, visibility, taps, messages, and hours given as decimals in
// the tables turned into whole seconds.
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv::shop {

uint32_t Now();
GameObject* Child(GameObject* root, const std::string& path);
void SetText(GameObject* go, const std::string& s);
void Show(GameObject* go, bool on);
// Sets the one tap handler of the object's button (adds a button when it has
// none).
void OnTap(GameObject* go, std::function<void()> fn);
void Interactable(GameObject* go, bool on);
// The message box with title, content ("&" replaced by `amount`, "^" by a
// line break) and the OK button.
void Message(const std::string& title, const std::string& content, const std::string& amount);
// Hours (checked non-negative at table load) as whole seconds.
uint32_t HoursToSec(float hours);
// Whether the bag takes `pieces` pieces of equipment and `materials`; when
// it does not, the "bag full" tip shows and nothing should be charged.
bool BagTakes(int pieces, const std::vector<int32_t>& materials = {});
// Texts from tables: "^" stands for a line break.
std::string Lines(std::string s);
// Icons of the item kinds, by id ("" when unknown).
std::string EquipIcon(int id);
std::string MaterialIcon(int id);

}  // namespace qv::shop
