#pragma once
// UISkillSel: the in-battle perk choice. Opening the panel stops game time
// (time scale 0) and spins its strip (SkillScroll), which stops on one perk
// rolled from the run's library; the player takes it, takes its ad variant
// after a rewarded ad, or re-spins once after an ad. Closing the panel puts
// game time back to 1.
// An empty library has nothing to offer: the panel does not open (and a
// strip that finds the library empty closes the panel), so the game never
// stays frozen.
// Lifetime: one panel object (template "UI/UISkillSel") under the battle
// canvas; `inst` is set in the constructor. The library is static and lives
// for a chapter run. Threading: main thread only.
#include <functional>
#include <string>
#include <vector>

#include "battle/perks/skill_lib.h"
#include "platform/core/field_visitor.h"

namespace qv {

class SkillScroll;

class UISkillSel : public Component {
  public:
    QV_COMPONENT(UISkillSel)
    static constexpr const char* kTemplate = "UI/UISkillSel";
    static UISkillSel* inst;
    static std::vector<SkillRPPtr> SkillLib;

    Ref<GameObject> btnFreshOnAD;
    Ref<SkillScroll> scroll;

    // The library from the perk table (run end, after the tables load).
    static void ResetSkillLib();
    // Takes one entry out for an NPC offer (none for an empty library), and
    // gives it back.
    static SkillRPPtr RollOneSkill();
    static void ReAddOne(const SkillRPPtr& e);
    // Icons of the perks the hero has taken this run, in pick order (the
    // pause panel); empty without a hero.
    static std::vector<std::string> HeroPerkIcons();

    // Shows the re-spin button and opens the panel after dt seconds of game
    // time (one opening: a later call replaces a pending one).
    static void DelayShow(float dt);
    // Closes the panel if open and cancels a pending opening.
    static void Hide();
    // The panel (made from the template under `parent` when none exists);
    // nullptr when it cannot be made.
    static UISkillSel* Ensure(GameObject* parent = nullptr);
    static bool IsOpen();
    static bool IsPending();

    UISkillSel();
    ~UISkillSel() override;
    void Fields(FieldVisitor& v) override;
    void OnDestroy() override;

    // Opens now; false (nothing shown) when the library is empty.
    bool Show();
    // Closes without a take.
    void HidePanel();
    // The re-spin button's ad flow.
    void OnClickFresh();

  private:
    void Wire();
    bool wired_ = false;
    bool pending_ = false;
    static constexpr int kShowTag = 51;
};

}  // namespace qv
