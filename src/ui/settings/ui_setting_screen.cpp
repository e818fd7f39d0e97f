/*
 * Runs the settings screen: a press changes an audio, comfort or language setting, saves it
 * through Prefs, and the widgets are redrawn from the stored state. OnEnable wires the buttons
 * once and calls UpdateUI, which also rebuilds the language rows through UpdateLg. The audio
 * handlers call UpdateUI themselves, while the comfort buttons rely on the PlayPrefs signal
 * subscribed to in Awake. Logout runs after a confirmation and ends in a fresh start or a request
 * to restart.
 */
#include "ui/settings/ui_setting_screen.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/audio_mgr.h"
#include "shell/play_prefs.h"
#include "shell/text/ctt.h"
#include "shell/text/language_sd.h"
#include "shell/text/ui_setting.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"
#include "ui/settings/profile_erase.h"

namespace qv {

UISettingScreen* UISettingScreen::inst = nullptr;

namespace {
GameObject* Child(const Ref<GameObject>& r, const char* name) {
    GameObject* g = r.get();
    return g ? g->Find(name) : nullptr;
}
void Show(GameObject* g, bool on) {
    // Acts only on a real change of the object's own flag, so showing what is already shown does
    // not activate it again.
    if (g && g->activeSelf() != on) g->SetActive(on);
}
void SetText(GameObject* g, const std::string& s) {
    if (auto* t = g ? g->GetComponent<Text>() : nullptr) t->SetText(s);
}
// A choice made here is written at once: a phone may end the game without a
// quit, and the choice must outlive it.
std::function<void()> Kept(std::function<void()> change) {
    return [change = std::move(change)] {
        change();
        Prefs::Get().Save();
    };
}
void OnClick(GameObject* g, std::function<void()> fn) {
    if (auto* b = g ? g->GetComponent<Button>() : nullptr) b->SetOnClick(std::move(fn));
}
}  // namespace

UISettingScreen::UISettingScreen() {
    inst = this;
}

UISettingScreen::~UISettingScreen() {
    if (inst == this) inst = nullptr;
}

void UISettingScreen::Fields(FieldVisitor& v) {
    v.Field("sound", sound);
    v.Field("music", music);
    v.Field("close", close);
    v.Field("btnLG", btnLG);
    v.Field("lgList", lgList);
    v.Field("lgclass", lgclass);
    v.Field("lgSpriteSelected", lgSpriteSelected);
    v.Field("lgRowStep", lgRowStep);
    v.Field("btnLogout", btnLogout);
    v.Field("shake", shake);
    v.Field("fps30", fps30);
    v.Field("fps50", fps50);
    v.Field("fps60", fps60);
    v.Field("leftHand", leftHand);
}

void UISettingScreen::Awake() {
    // A comfort setting changed elsewhere (or by a press here) shows at once.
    prefsChanged_ = PlayPrefs::changed().Scoped([this] {
        // A hidden screen skips the redraw, because OnEnable calls UpdateUI at the next opening.
        if (gameObject()->activeInHierarchy()) UpdateUI();
    });
}

void UISettingScreen::Wire() {
    // OnEnable calls this at each opening; the flag keeps the handlers from being set again.
    if (wired_) return;
    wired_ = true;
    Ref<UISettingScreen> self(this);
    // The handler holds a Ref instead of a bare pointer and does nothing when the Ref yields no
    // screen.
    auto bind = [&](const Ref<GameObject>& button, void (UISettingScreen::*fn)()) {
        OnClick(button.get(), [self, fn] {
            if (UISettingScreen* s = self.get()) (s->*fn)();
        });
    };
    bind(sound, &UISettingScreen::OnSound);
    bind(music, &UISettingScreen::OnMusic);
    bind(btnLG, &UISettingScreen::OnLanguageButton);
    bind(btnLogout, &UISettingScreen::OnLogoutButton);
    OnClick(close.get(), [] { UISettingScreen::Close(); });
    // A tap beside the rows closes the list and changes nothing, so a player
    // who opened it only to look is not held there.
    OnClick(lgList.get(), [self] {
        if (UISettingScreen* s = self.get()) Show(s->lgList.get(), false);
    });
    OnClick(shake.get(), Kept([] { PlayPrefs::SetScreenShake(!PlayPrefs::ScreenShake()); }));
    OnClick(fps30.get(), Kept([] { PlayPrefs::SetFrameCap(30); }));
    OnClick(fps50.get(), Kept([] { PlayPrefs::SetFrameCap(50); }));
    OnClick(fps60.get(), Kept([] { PlayPrefs::SetFrameCap(60); }));
    OnClick(leftHand.get(), Kept([] { PlayPrefs::SetLeftHanded(!PlayPrefs::LeftHanded()); }));
}

void UISettingScreen::OnEnable() {
    Wire();
    // Only the first opening hides the list; later ones leave it as it was.
    if (!listHiddenOnce_) {
        listHiddenOnce_ = true;
        Show(lgList.get(), false);
    }
    AudioMgr::PlayUIPageShiftSound();
    UpdateUI();
}

void UISettingScreen::Open() {
    if (inst) Show(inst->gameObject(), true);
}

void UISettingScreen::Close() {
    if (inst) Show(inst->gameObject(), false);
}

bool UISettingScreen::IsShown() {
    return inst && inst->gameObject()->activeInHierarchy();
}

// The child names run opposite to the state: a setting that is on shows "close" and hides "open".
void UISettingScreen::ShowSwitch(const Ref<GameObject>& button, bool on) {
    Show(Child(button, "open"), !on);
    Show(Child(button, "close"), on);
}

void UISettingScreen::UpdateUI() {
    ShowSwitch(sound, AudioMgr::SoundEnable);
    ShowSwitch(music, AudioMgr::MusicEnable());
    ShowSwitch(shake, PlayPrefs::ScreenShake());
    ShowSwitch(leftHand, PlayPrefs::LeftHanded());
    // The rate in force is lit, chosen or not (a new install runs at 50).
    Show(Child(fps30, "sel"), PlayPrefs::TargetFrameRate() == 30);
    Show(Child(fps50, "sel"), PlayPrefs::TargetFrameRate() == 50);
    Show(Child(fps60, "sel"), PlayPrefs::TargetFrameRate() == 60);
    Show(btnLogout.get(), true);
    UpdateLg();
}

// Rebuilds the language list. The template itself serves as the first row and clones of it as the
// others; the name of the language in use also goes on the language button. Without a template it
// stops after dropping the old clones.
void UISettingScreen::UpdateLg() {
    // Deferred: a press on a row may be what rebuilds the list.
    for (auto& r : cloned)
        if (GameObject* g = r.get()) {
            // Hidden at once because the destruction comes later; otherwise old rows would show
            // among the new ones until then.
            g->SetActive(false);
            Engine::Get().Destroy(g);
        }
    cloned.clear();
    GameObject* tpl = lgclass.get();
    if (!tpl) return;
    auto* tplImage = tpl->GetComponent<Image>();
    // Read once, before the loop below moves and repaints the template. A later read could take
    // the selected sprite for the normal one.
    if (!normalKnown_) {
        normalKnown_ = true;
        if (tplImage) lgSpriteNormal_ = tplImage->sprite;
        if (auto* r = tpl->GetComponent<RectTransform>()) lgFirstPos_ = r->anchoredPosition;
    }
    const int used = UISetting::GetLanguageIdUsed();
    bool first = true;
    int index = 0;
    const std::vector<LanguageSD> rows = LanguageSD::alls;
    for (const LanguageSD& row : rows) {
        const int id = row.id;
        GameObject* go = tpl;
        if (!first) {
            go = Engine::Get().Instantiate(tpl, tpl->parent());
            // A failed clone does not advance index, so the next row takes its place and leaves no
            // gap.
            if (!go) continue;
            cloned.emplace_back(go);
        }
        first = false;
        // One under the other, from the template's place down.
        if (auto* r = go->GetComponent<RectTransform>())
            r->anchoredPosition = lgFirstPos_ - Vec2(0, lgRowStep * float(index));
        // The position above used the index before this step: with a row step of 60, the third row
        // has index 2 and sits 120 below the first.
        ++index;
        Show(go, true);
        SetText(go->Find("t"), row.na);
        // Both cases set a sprite, since a clone copies the template, which may already carry the
        // selected one.
        if (auto* img = go->GetComponent<Image>())
            img->SetSprite(id == used ? lgSpriteSelected : lgSpriteNormal_);
        if (id == used) SetText(Child(btnLG, "n"), row.na);
        Ref<UISettingScreen> self(this);
        // Captures the id by value, because row refers to a local list that is gone when the press
        // comes.
        OnClick(go, [self, id] {
            if (UISettingScreen* s = self.get()) s->OnLanguageRow(id);
        });
    }
}

void UISettingScreen::OnSound() {
    AudioMgr::SetSoundEnable(!AudioMgr::SoundEnable);
    // Stores what AudioMgr holds after the flip, so the saved value matches the one in force.
    PlayPrefs::SetSound(AudioMgr::SoundEnable);
    Prefs::Get().Save();
    UpdateUI();
}

void UISettingScreen::OnMusic() {
    AudioMgr::SetMusicEnable(!AudioMgr::MusicEnable());
    PlayPrefs::SetMusic(AudioMgr::MusicEnable());
    Prefs::Get().Save();
    UpdateUI();
}

void UISettingScreen::OnLanguageButton() {
    Show(lgList.get(), true);
    UpdateLg();
}

void UISettingScreen::OnLanguageRow(int languageId) {
    const LanguageSD* row = LanguageSD::Get(languageId);
    if (!row) return;
    // The name changes before the outcome is known; the failure branch below puts the old one
    // back.
    SetText(Child(btnLG, "n"), row->na);
    // Picking the language already in use saves nothing and leaves the list open.
    if (languageId == UISetting::GetLanguageIdUsed()) return;
    // The change refreshes every label and calls the screens' listeners; a
    // failed change keeps the old language (and its name on the button).
    if (!UISetting::ChangeLanguage(languageId)) {
        // Redraws from the language still in use, which restores its name on the button. The list
        // stays open for another choice.
        UpdateLg();
        return;
    }
    Prefs::Get().Save();
    Show(lgList.get(), false);
    UpdateUI();
}

void UISettingScreen::OnLogoutButton() {
    Ref<UISettingScreen> self(this);
    // Only the first button carries an action; the second has none and just closes the box.
    UIMsgBox::ShowChkBox(
        ctt::tishi(), ctt::LogoutChkText(), ctt::queding(), ctt::quxiao(),
        [self] {
            // The box hides its two-button panel before running this, so Logout can open another
            // dialog on the same root.
            if (UISettingScreen* s = self.get()) s->Logout();
        },
        nullptr);
}

// Erases the profile first, then saves Prefs, then asks for a fresh start. When that is granted no
// dialog is needed, as the game restarts once the frame ends. Without a provider, or when the
// start is refused, the player gets the restart dialog.
void UISettingScreen::Logout() {
    ProfileErase* e = Seam<ProfileErase>::get();
    if (e)
        e->EraseProfile();
    else
        log::Error("logout: no save storage to erase the profile from");
    Prefs::Get().Save();
    if (e && e->StartAfresh()) return;
    // Keeps the dialog up for good: with this flag off, the box neither hides nor drops its
    // callback on a press, so each press shows the restart tip again.
    UIMsgBox::SetOnChkBtnClose(false);
    UIMsgBox::ShowChkBox(ctt::tishi(), ctt::ReEnterGame(), ctt::queding(),
                         [] { UIErrorTip::onErrTip(ctt::ReEnterGame()); });
}

}  // namespace qv
