/*
 * Open activates the panel and puts the pause hold on game time; OnEnable then builds one slot per
 * perk icon from a template. Resume, cancel and a confirmed abandon all go through Close, and the
 * deactivation leads to OnDisable, which releases the hold and destroys the slots. A new way out
 * therefore has to deactivate the panel too, or time stays frozen.
 */
#include "battle/settle/ui_pause.h"

#include "battle/hud/battle_view.h"
#include "battle/perks/ui_skill_sel.h"
#include "battle/run/battle_run.h"
#include "battle/run/battle_time.h"
#include "battle/settle/icon_path.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

UIPause* UIPause::inst = nullptr;

namespace {
void Sound() {
    sound::Button();
}

std::vector<std::string> PerkIcons() {
    std::vector<std::string> out;
    for (const std::string& icon : UISkillSel::HeroPerkIcons())
        out.push_back(settle::ResolveIcon(icon));
    return out;
}
}  // namespace

UIPause::UIPause() {
    inst = this;
}

UIPause::~UIPause() {
    if (inst == this) inst = nullptr;
}

void UIPause::Fields(FieldVisitor& v) {
    v.Field("contents", contents);
    v.Field("slotClass", slotClass);
    v.Field("cgame", cgame);
    v.Field("gohome", gohome);
    v.Field("slotStep", slotStep);
    v.Field("perRow", perRow);
}

void UIPause::Wire() {
    if (wired_) return;
    wired_ = true;
    if (GameObject* g = cgame.get())
        if (auto* b = g->GetComponent<Button>()) b->SetOnClick([this] { OnResume(); });
    if (GameObject* g = gohome.get())
        if (auto* b = g->GetComponent<Button>()) b->SetOnClick([this] { OnAbandon(); });
}

void UIPause::Awake() {
    Wire();
    // The template is only a source for copies; OnEnable activates each copy itself.
    if (GameObject* s = slotClass.get()) s->SetActive(false);
}

void UIPause::Open() {
    UIPause* p = inst;
    if (!p || IsShown()) return;
    p->gameObject()->SetActive(true);
    BattleTime::Set(BattleTime::Hold::Pause, true);
}

bool UIPause::IsShown() {
    return inst && inst->gameObject()->activeInHierarchy();
}

void UIPause::Close() {
    // Tests the object's own flag, not the hierarchy as IsShown does, so a panel under a hidden
    // parent is closed as well.
    if (inst && inst->gameObject()->activeSelf()) inst->gameObject()->SetActive(false);
}

void UIPause::OnEnable() {
    Wire();
    // Done before the early return, so a missing template or container cannot leave old slots
    // behind.
    ClearSlots();
    GameObject* tpl = slotClass.get();
    GameObject* box = contents.get();
    if (!tpl || !box) return;
    auto* area = box->GetComponent<RectTransform>();
    const Vec2 size = area ? area->sizeDelta : Vec2(0);
    // A perRow of 0 or less would divide by zero below; it becomes a single column.
    const int row = perRow > 0 ? perRow : 1;
    int i = 0;
    for (const std::string& icon : PerkIcons()) {
        GameObject* slot = Engine::Get().Instantiate(tpl, box);
        if (!slot) continue;
        if (auto* r = slot->GetComponent<RectTransform>()) {
            // Positions count from the middle of contents, and y falls with each row. With
            // contents 750 by 300, steps of 150 and 5 per row, slot 0 sits at (-300, 75) and slot
            // 6, in column 1 of row 1, at (-150, -75).
            const Vec2 first(-size.x / 2 + slotStep.x / 2, size.y / 2 - slotStep.y / 2);
            r->anchoredPosition =
                first + Vec2(float(i % row) * slotStep.x, -float(i / row) * slotStep.y);
        }
        // Raised only for a slot that was really made, so a failed copy leaves no gap in the grid.
        ++i;
        slot->SetActive(true);
        if (!slot->children().empty())
            if (auto* img = slot->children().front()->GetComponent<Image>()) img->SetSprite(icon);
        skillGO.emplace_back(slot);
    }
}

void UIPause::ClearSlots() {
    // A slot may already be gone by other means; its reference is then empty and is skipped.
    for (auto& r : skillGO)
        if (GameObject* g = r.get()) Engine::Get().Destroy(g);
    skillGO.clear();
}

void UIPause::OnDisable() {
    // Every way out of the panel lets time run again.
    BattleTime::Set(BattleTime::Hold::Pause, false);
    ClearSlots();
}

void UIPause::OnResume() {
    Sound();
    Close();
}

void UIPause::OnAbandon() {
    Sound();
    // The answer comes later, when the panel may no longer exist, so both callbacks go through a
    // Ref instead of this.
    Ref<UIPause> self(this);
    UIMsgBox::ShowChkBox(
        ctt::tishi(), ctt::tip_exit_fire(), ctt::queding(), ctt::quxiao(),
        [self] {
            if (UIPause* p = self.get()) p->OnAbandonConfirm();
        },
        [self] {
            if (UIPause* p = self.get()) p->OnAbandonCancel();
        });
}

void UIPause::OnAbandonConfirm() {
    sound::Music("menu");
    // The panel closes before the run is ended, so the pause hold is not carried into what
    // OnPassLvl starts.
    Close();
    BattleRun::OnPassLvl(ExitBattleType::breaked);
}

void UIPause::OnAbandonCancel() {
    // Cancelling resumes the game rather than going back to the panel.
    Close();
}

}  // namespace qv
