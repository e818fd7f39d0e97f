#pragma once
// UIInborn: the talent screen. Nine talent kinds with their levels, the
// points left and the coins of the next roll. A roll spends one point and
// the coins: a light hops over the kinds that can still grow (never twice in
// a row on one), lands on the kind drawn at the start, which gains a level,
// and blinks there until the screen is hidden. Hiding the screen before the
// landing cancels the roll: nothing is spent and nothing gained.
// Lifetime: one screen object (template "UI/UIInborn") under the interface
// canvas, made by Open and reached through `inst`; its steps are timers owned
// by the screen. Threading: main thread only.
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"

namespace qv {

struct InbornSD;

class UIInborn : public Component {
  public:
    QV_COMPONENT(UIInborn)
    static constexpr const char* kTemplate = "UI/UIInborn";
    static UIInborn* inst;

    Ref<GameObject> remainLvlupPoint, lvlupCoin, lvlup, glowLight, tip, tipTitle, tipContext;
    std::vector<Ref<GameObject>> types;
    float hopDelay = 0.2f, blinkDelay = 0.6f;
    // Played at every hop and blink of the light.
    std::string RollSound = "sound/talent_roll";

    bool anicmpt = true;
    const InbornSD* rolled = nullptr;
    int randomC = 0, ditAniC = 0;
    std::vector<const InbornSD*> forRandom;
    const InbornSD* rmved = nullptr;
    int NeedCoin = 0;

    UIInborn();
    ~UIInborn() override;
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Made under `parent` (none: the interface canvas) when needed.
    static UIInborn* Open(GameObject* parent = nullptr);
    static bool CanUpLevel();
    void UpdateUI();
    void OnRoll();
    void PlayRollAni(std::vector<const InbornSD*> candidates);
    void PlayOneAni();
    void ShowTip(int kind);
    // The kind (0-based) the light is on, -1 when hidden (tests).
    int lightOn = -1;

  private:
    void MoveLight(int kind);
    void LightAlpha(float a);
    // Fades the light to `to` over `seconds` of real time.
    void FadeLight(float to, float seconds);
    float fadeTo_ = 0, fadeSpeed_ = 0;
    bool wired_ = false;
};

}  // namespace qv
