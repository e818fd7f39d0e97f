/*
 * Carries a chosen chapter from the detail panel into a running battle. Open fills the panel, OnAd
 * may raise the static AdFire, and OnBegin checks the request before it starts the OnEnter
 * routine, which loads the scene, starts the run, fades the menu and charges the stamina. The
 * loading_ flag spans that routine and holds off a second begin and the way home. AdFire lasts
 * until the panel is next enabled, so a boost has to be earned while the panel is up.
 */
#include "progression/menu/map_sel_view.h"

#include <cstdio>

#include "battle/perks/ad_offer_look.h"
#include "battle/perks/battle_ads.h"
#include "battle/run/battle_run.h"
#include "battle/run/chapter_run.h"
#include "battle/run/chapter_sd.h"
#include "persist/profile/ssd_pd.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render_components.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_view.h"
#include "progression/menu/menu_seams.h"
#include "shell/main.h"
#include "shell/text/ctt.h"
#include "shell/text/ui_setting.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_msg_box.h"

namespace qv {

MapSelView* MapSelView::inst = nullptr;
bool MapSelView::AdFire = false;
bool MapSelView::mbCurChpaterHasPassed = false;
float MapSelView::SceneCamRotXAxis = 60;

namespace {
constexpr int kFadeTag = 6404;
constexpr int kNoStamina = 14, kNoScene = 2;
void Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
// Null when the reference is empty; Show, SetText and OnClick accept null, so their callers can
// pass the result straight on.
GameObject* Sub(const Ref<GameObject>& r, const char* path) {
    return r.get() ? r->Find(path) : nullptr;
}
void SetText(GameObject* g, const std::string& s) {
    if (auto* t = g ? g->GetComponent<Text>() : nullptr) t->SetText(s);
}
void OnClick(GameObject* g, std::function<void()> fn) {
    if (!g) return;
    Button* b = g->GetComponent<Button>();
    if (!b) b = g->AddComponent<Button>();
    b->SetOnClick(std::move(fn));
}
void Loader(const Ref<GameObject>& r, float v) {
    if (auto* s = r.get() ? r->GetComponent<Slider>() : nullptr) s->SetValue(v, false);
}
}  // namespace

MapSelView::MapSelView() {
    inst = this;
}
// A newer panel may already have taken inst, so only the current holder clears it.
MapSelView::~MapSelView() {
    if (inst == this) inst = nullptr;
}

void MapSelView::Fields(FieldVisitor& v) {
    v.Field("FadeCG", FadeCG);
    v.Field("map", map);
    v.Field("Desc", Desc);
    v.Field("Lvls", Lvls);
    v.Field("MapName", MapName);
    v.Field("lvlLoader", lvlLoader);
    v.Field("beginBtn", beginBtn);
    v.Field("Home", Home);
    v.Field("UiEventSender", UiEventSender);
}

// The stamina check, the missing-points message and the charge all read the cost here, so they
// agree.
int MapSelView::Cost() {
    MenuOffers* o = Seam<MenuOffers>::get();
    return o ? o->StaminaCost() : 5;
}

// Called from Awake and OnEnable, and only the first call binds. The references must be filled by
// then, because wired_ blocks a second try.
void MapSelView::Wire() {
    if (wired_) return;
    wired_ = true;
    OnClick(Sub(beginBtn, "ad"), [this] { OnAd(); });
    OnClick(Home.get(), [this] { OnHome(); });
    OnClick(beginBtn.get(), [this] { OnBegin(); });
}

void MapSelView::Awake() {
    Wire();
    languageChanged_ = UISetting::ListenLanguage([this] { Relabel(); });
}

// The listener captured a bare this, so it must be cut before the panel goes.
void MapSelView::OnDestroy() {
    languageChanged_.Disconnect();
}

void MapSelView::OnEnable() {
    Wire();
    if (loading_) return;
    // AdFire is static and survives a hide. Left set, the last boost would double the price of the
    // next entry.
    AdFire = false;
    Show(beginBtn.get(), true);
    Show(lvlLoader.get(), false);
    SetText(Sub(beginBtn, "reward"), "X5");
    Show(Sub(beginBtn, "ad"), true);
    AdOfferLook::Refresh(Sub(beginBtn, "ad"));
    Show(Sub(beginBtn, "fire"), true);
    Show(Sub(beginBtn, "adFire"), false);
    mbCurChpaterHasPassed = true;
}

void MapSelView::OnDisable() {
    // Hidden while loading ends the begin routine: nothing was spent, and
    // the menu takes touches again.
    if (!loading_) return;
    // Left set, OnBegin would refuse each later press and OnEnable would skip its reset. A
    // finished start clears the flag before the fade hides the panel, so it does not come through
    // here.
    loading_ = false;
    if (auto* g = UiEventSender.get() ? UiEventSender->GetComponent<CanvasGroup>() : nullptr)
        g->blocksRaycasts = true;
}

// Showing a hidden panel runs OnEnable first, which resets the boost and the buttons; the
// chapter's own texts are filled in after that.
void MapSelView::Open(int key, const std::string& name, const std::string& sprite) {
    Show(gameObject(), true);
    SetText(MapName.get(), name);
    if (auto* img = map.get() ? map->GetComponent<Image>() : nullptr) {
        // An empty sprite name leaves the picture that is already there.
        if (!sprite.empty()) {
            // The picture carries its own colours: no placeholder tint.
            img->SetSprite(sprite);
            img->SetNativeSize();
            img->color = Color{1, 1, 1, img->color.a};
        }
    }
    SetText(Lvls.get(),
            std::to_string(Role::CurLevel) + "/" + std::to_string(ChapterSD::Lvls(key)));
    // Kept for Relabel, which has to find the row again after a language change.
    key_ = key;
    const SdRecord* row = ChapterSD::Row(key);
    SetText(Desc.get(), row ? row->Get("desc") : std::string());
}

void MapSelView::Relabel() {
    // Key 0 means no chapter was opened yet. Without a row the texts stay as they are.
    const SdRecord* row = key_ ? ChapterSD::Row(key_) : nullptr;
    if (!row) return;
    SetText(MapName.get(), row->Get("name"));
    SetText(Desc.get(), row->Get("desc"));
}

void MapSelView::OnAd() {
    // No ad service: the reason is shown and the entry stays as it is.
    if (!adoffer::Available()) return;
    // The boosted entry is an offer like any other: through the ad controller.
    Ref<MapSelView> self(this);
    BattleAds::Look(
        [self] {
            // The ad can end after the panel is gone, so it is looked up again through the Ref.
            MapSelView* v = self.get();
            if (!v || BattleAds::ChkResult() != 0) return;
            SetText(Sub(v->beginBtn, "reward"), "X10");
            Show(Sub(v->beginBtn, "adFire"), true);
            Show(Sub(v->beginBtn, "fire"), false);
            // Read by OnEnter, both to mark the run as boosted and to double the charge.
            AdFire = true;
            Show(Sub(v->beginBtn, "ad"), false);
        },
        AdWhere::reLvl);
}

// Refused during a load, since hiding the panel would abandon the start.
void MapSelView::OnHome() {
    if (loading_) return;
    Show(gameObject(), false);
    if (MapView* m = MapView::inst) Show(m->gameObject(), true);
}

namespace {
// Minutes and seconds, the minutes not wrapped at the hour.
std::string MinSec(int64_t s) {
    char b[32];
    // 3725 seconds give "62:05" and 9 seconds give "00:09".
    std::snprintf(b, sizeof b, "%02lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
    return b;
}
// Puts value in place of the first '&'; a text without one comes back unchanged.
std::string With(std::string text, const std::string& value) {
    if (auto at = text.find('&'); at != std::string::npos) text.replace(at, 1, value);
    return text;
}
}  // namespace

void MapSelView::ShowNoStamina() {
    MenuOffers* o = Seam<MenuOffers>::get();
    // Without the offers or the profile no waiting time can be worked out, so a plain notice
    // stands in.
    if (!o || !Role::ssd) {
        UIErrorTip::onErrTip(kNoStamina);
        return;
    }
    // With a cost of 5 and 3 in stock this is 2: the message gives the wait for 1 point and for 2.
    const int missing = Cost() - int(Role::ssd->mTili);
    const std::string when = With(ctt::next_stamina(), MinSec(o->StaminaWait(1))) + "\n" +
                             With(ctt::run_stamina(), MinSec(o->StaminaWait(missing)));
    UIMsgBox::ShowChkBox(
        ctt::no_stamina(), when, ctt::buytili(), ctt::quxiao(),
        [] {
            // Fetched again at the press, because the box outlives this call.
            if (MenuOffers* m = Seam<MenuOffers>::get()) m->OpenBuyStamina();
        },
        nullptr);
}

bool MapSelView::OnBegin() {
    if (loading_) return false;
    // MapView::SelectChapter sets this just before it opens the panel, so it matches the chapter
    // shown.
    const int chapter = MapView::ChapterSelected;
    if (ChapterSD::Scene(chapter).empty() || !ChapterRun::CanStart(chapter)) {
        UIErrorTip::onErrTip(kNoScene);
        return false;
    }
    if (!Role::ssd || Role::ssd->mTili - Cost() < 0) {
        ShowNoStamina();
        return false;
    }
    if (BattleRun::state() != RunState::Idle) return false;
    // Set before the routine starts, so a second press is refused from here on.
    loading_ = true;
    StartRoutine(OnEnter(chapter));
    return true;
}

Routine MapSelView::OnEnter(int chapter) {
    Show(beginBtn.get(), false);
    Show(lvlLoader.get(), true);
    Loader(lvlLoader, 0);
    // Gives the empty bar a frame before the load begins.
    co_await next_frame();
    auto* hit = UiEventSender.get() ? UiEventSender->GetComponent<CanvasGroup>() : nullptr;
    if (hit) hit->blocksRaycasts = false;
    auto load = Engine::Get().scenes().LoadAsync(ChapterSD::Scene(chapter));
    // A failed load also ends the loop; it then takes the same way out as a run that did not
    // start.
    while (!load->isDone && !load->failed) {
        Loader(lvlLoader, load->progress);
        co_await next_frame();
    }
    Loader(lvlLoader, 1);
    if (Camera* cam = Camera::main()) SceneCamRotXAxis = cam->transform().eulerAngles().x;
    if (hit) hit->blocksRaycasts = true;
    BattleRun::SetAdBoosted(AdFire);
    LvlsConfig* run = load->failed ? nullptr : ChapterRun::Start(chapter);
    Resources::Get().Unload();
    // Must drop before FadeOut, whose end hides the panel: OnDisable takes a hide with the flag
    // set for an abandoned start.
    loading_ = false;
    if (!run) {
        // Nothing was spent: the panel stays for another try.
        BattleRun::SetAdBoosted(false);
        log::Error("chapter " + std::to_string(chapter) + " did not start");
        Show(beginBtn.get(), true);
        Show(lvlLoader.get(), false);
        co_return;
    }
    FadeOut();
    // Reached only once a run exists. With 12 in stock and a cost of 5, a plain entry leaves 2
    // more than one cost, 7, and a boosted one leaves 2.
    if (auto* s = Role::ssd.get()) s->SetTili(s->mTili - Cost() * (AdFire ? 2 : 1));
}

void MapSelView::FadeOut() {
    auto* cg = FadeCG.get() ? FadeCG->GetComponent<CanvasGroup>() : nullptr;
    Main* m = Main::inst;
    auto finish = [](MapSelView* v, CanvasGroup* g) {
        Show(v->gameObject(), false);
        // The panel is hidden by now, so full opacity does not flash up, and the next Open finds
        // it visible.
        if (g) g->alpha = 1;
        MainView::Show(false);
    };
    // With nothing to fade or no timers to fade with, the end state is set at once.
    if (!cg || !m) {
        finish(this, cg);
        return;
    }
    Ref<MapSelView> self(this);
    Ref<CanvasGroup> group(cg);
    GameObject* owner = FadeCG.get();
    // Ends a fade still running on this object, so two timers never lower the same alpha.
    m->RmvInvoke(owner, kFadeTag);
    m->AddInvokeRepeat(
        owner,
        [self, group, finish, owner] {
            CanvasGroup* g = group.get();
            MapSelView* v = self.get();
            if (!g || !v) return;
            g->alpha -= 0.1f;
            // Ten steps of 0.1 take alpha from 1 to about 0. Float rounding may miss 0 exactly,
            // hence the small margin.
            if (g->alpha < 0.01f) {
                if (Main::inst) Main::inst->RmvInvoke(owner, kFadeTag);
                finish(v, g);
            }
        },
        0, 0.1f, kFadeTag);
}

}  // namespace qv
