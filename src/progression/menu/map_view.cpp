/*
 * Draws the chapters of the current mode and turns a tap into an opened chapter. ChapterSD::table
 * holds the loaded mode's rows and Role::CurMode says whose progress counts, so SelectMode changes
 * both before it redraws. UpdateUI pairs rows with buttons by position, and OpenChapter counts the
 * same way to find a button from a key. Both paths end in SelectChapter, which records
 * ChapterSelected for the begin routine, hides the map and hands over to MapSelView.
 */
#include "progression/menu/map_view.h"

#include "battle/run/chapter_sd.h"
#include "persist/profile/lvlprg_pd.h"
#include "platform/core/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/scene_theme.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "progression/menu/main_view.h"
#include "progression/menu/map_sel_view.h"
#include "progression/menu/menu_seams.h"
#include "services/analytics/data_report.h"
#include "shell/main.h"
#include "shell/sound_out.h"
#include "shell/text/ctt.h"
#include "shell/text/ui_setting.h"
#include "ui/notices/ui_error_tip.h"

namespace qv {

MapView* MapView::inst = nullptr;
int MapView::ChapterSelected = 1;

namespace {
// Marks the cross-fade timer, so Maps and OnDisable can end it.
constexpr int kFadeTag = 6403;
void Show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
void Alpha(const Ref<GameObject>& r, float a) {
    if (auto* img = r.get() ? r->GetComponent<Image>() : nullptr) img->color.a = a;
}
// Colours the tab's image and the text on its first child; a tab without children gets the image
// colour only.
void Colour(const Ref<GameObject>& tab, Color c) {
    GameObject* g = tab.get();
    if (!g) return;
    if (auto* img = g->GetComponent<Image>()) img->color = c;
    if (!g->children().empty())
        if (auto* t = g->children().front()->GetComponent<Text>()) t->color = c;
}
}  // namespace

MapView::MapView() {
    inst = this;
}
// Clears inst only while it still points here, so a newer map keeps its place.
MapView::~MapView() {
    if (inst == this) inst = nullptr;
}

void MapView::Fields(FieldVisitor& v) {
    v.Field("mapbtns", mapbtns);
    v.Field("names", names);
    v.Field("locks", locks);
    v.Field("selView", selView);
    v.Field("EasyMode", EasyMode);
    v.Field("HardMode", HardMode);
    v.Field("EasyMap", EasyMap);
    v.Field("HardMap", HardMap);
    v.Field("HardMap2", HardMap2);
    v.Field("eventsBox", eventsBox);
    v.Field("ModeNotSelectedColor", ModeNotSelectedColor);
}

// Brings tabs and pictures to the stored mode without a fade, then binds the two mode tabs.
void MapView::Start() {
    started_ = true;
    Tint(Role::CurMode);
    Maps(Role::CurMode, false);
    auto press = [this](const Ref<GameObject>& r, int m) {
        if (GameObject* g = r.get()) {
            Button* b = g->GetComponent<Button>();
            if (!b) b = g->AddComponent<Button>();
            b->SetOnClick([this, m] { SelectMode(m); });
        }
    };
    press(EasyMode, 0);
    press(HardMode, 1);
}

void MapView::Awake() {
    // Chapter names come from the chapter table, which a language change
    // reloads: draw them again in the new language.
    // A hidden map draws them when it shows again (its refresh would show
    // the events button over another tab).
    languageListener_ = UISetting::AddLanguageListener([this] {
        if (gameObject()->activeInHierarchy()) UpdateUI();
    });
}

// The listener holds a bare this, so it must be removed by the id kept from Awake.
void MapView::OnDestroy() {
    UISetting::RemoveLanguageListener(languageListener_);
}

// Progress may have changed while the map was hidden, so locks and names are drawn again. The
// pictures go straight to their end state, because OnDisable may have cut a fade halfway.
void MapView::OnEnable() {
    UpdateUI();
    Maps(Role::CurMode, false);
}

void MapView::OnDisable() {
    Show(eventsBox.get(), false);
    if (Main* m = Main::inst) m->RmvInvoke(gameObject(), kFadeTag);
}

// Mode 0 lights the easy tab; any other value lights the hard one.
void MapView::Tint(int mode) {
    Colour(mode == 0 ? EasyMode : HardMode, Color{1, 1, 1, 1});
    Colour(mode == 0 ? HardMode : EasyMode, ModeNotSelectedColor);
}

void MapView::Maps(int mode, bool fade) {
    const float easy = mode == 0 ? 1.f : 0.f;
    // An older fade would go on writing its own alphas over the new ones.
    if (Main* m = Main::inst) m->RmvInvoke(gameObject(), kFadeTag);
    // Without Main there is no timer to step the fade, so the end state is set directly.
    if (!fade || !Main::inst) {
        Alpha(EasyMap, easy);
        Alpha(HardMap, 1 - easy);
        Alpha(HardMap2, 1 - easy);
        return;
    }
    // A one-second cross-fade in steps of 0.05 s.
    auto t = std::make_shared<float>(0.f);
    Ref<MapView> self(this);
    Main::inst->AddInvokeRepeat(
        gameObject(),
        [self, t, easy] {
            MapView* v = self.get();
            // The cap makes the last step land exactly on 1, so the outgoing picture ends at alpha
            // 0 and the timer is removed.
            if (!v) return;
            *t = std::min(1.f, *t + 0.05f);
            // A quarter of the way to hard, t is 0.25: the easy map stands at 0.75 and both hard
            // maps at 0.25. Going to easy the values swap.
            const float e = easy > 0 ? *t : 1 - *t;
            Alpha(v->EasyMap, std::max(e, 0.f));
            Alpha(v->HardMap, 1 - e);
            Alpha(v->HardMap2, 1 - e);
            if (*t >= 1 && Main::inst) Main::inst->RmvInvoke(v->gameObject(), kFadeTag);
        },
        0, 0.05f, kFadeTag);
}

void MapView::SelectMode(int m) {
    if (m != 0 && m != 1) return;
    // Loaded before anything else changes: if it fails, the tabs, pictures and stored mode stay as
    // they were.
    if (!ChapterSD::Load(m)) return;
    Tint(m);
    Maps(m, true);
    // Must come before UpdateUI, since CanFire reads the stored mode. Otherwise the new mode's
    // names would get the old mode's locks.
    Role::SetCurMode(m);
    UpdateUI();
    DataReport::RpChapterMode(m);
    // Its map shows, every chapter locked: say what opens it.
    if (m == 1 && !CanFire(1)) UIErrorTip::onErrTip(ctt::hard_locked());
}

std::string MapView::ChapterPicture(int key) {
    // The place the chapter's layout is drawn in (its row's "theme"); a row
    // without one takes the themes file's turn of places, as the scene does.
    std::string theme;
    if (const SdRecord* row = ChapterSD::Row(key)) theme = row->Get("theme");
    if (theme.empty()) theme = SceneTheme::ThemeOfChapter(key);
    if (theme.empty()) return {};
    std::string path = "UI/chapters/" + theme;
    // Empty unless the path is really a sprite, which lets SelectChapter fall back to the button's
    // own picture.
    return Resources::Get().KindOf(path) == ResKind::Sprite ? path : std::string();
}

// A chapter is open when its progress entry in the current mode is not 0. Without progress data
// each chapter counts as locked.
bool MapView::CanFire(int c) {
    return Role::LvlProgress && Role::LvlProgress->At(Role::CurMode, c) != 0;
}

void MapView::UpdateUI() {
    // With no rows loaded, the buttons keep their last state.
    if (ChapterSD::table.empty()) return;
    if (MainView* mv = MainView::inst) mv->CheckOfflRewardBtnVH();
    Show(eventsBox.get(), MenuHasScreen(MenuScreens::Screen::Events));
    size_t i = 0;
    for (const auto& [key, row] : ChapterSD::table) {
        if (i >= mapbtns.size()) break;
        GameObject* btn = mapbtns[i].get();
        // A missing button still uses up its row, so later rows keep the positions OpenChapter
        // counts on.
        if (!btn) {
            ++i;
            continue;
        }
        Show(btn, true);
        if (i < names.size())
            if (auto* t = names[i].get() ? names[i]->GetComponent<Text>() : nullptr)
                t->SetText(row.Get("name"));
        const bool can = CanFire(key);
        Button* b = btn->GetComponent<Button>();
        if (!b) b = btn->AddComponent<Button>();
        // A locked chapter still answers a tap: with what opens it.
        b->interactable = true;
        if (i < locks.size()) Show(locks[i].get(), !can);
        // Copies for the press handler, since key and i move on with the loop.
        const int k = key, idx = int(i);
        b->SetOnClick([this, k, idx] {  // replaces the last one
            // Asked again at the press, so a chapter opened since the last draw is not refused.
            if (!CanFire(k)) {
                std::string tip = ctt::chapter_locked();
                // The '&' becomes the number before this chapter's: a locked chapter 4 names 3.
                if (auto at = tip.find('&'); at != std::string::npos)
                    tip.replace(at, 1, std::to_string(k - 1));
                UIErrorTip::onErrTip(tip);
                return;
            }
            SelectChapter(k, idx);
        });
        ++i;
    }
    // Buttons beyond the table have no chapter to open.
    for (; i < mapbtns.size(); ++i) Show(mapbtns[i].get(), false);
}

bool MapView::OpenChapter(int key) {
    // Buttons follow the chapter table's order, as UpdateUI lays them out.
    int i = 0;
    for (const auto& [k, row] : ChapterSD::table) {
        if (size_t(i) >= mapbtns.size()) break;
        // SelectChapter does not look at locks itself, so the check has to be made here, as the
        // button's handler does.
        if (k == key) return CanFire(key) && SelectChapter(key, i);
        ++i;
    }
    return false;
}

bool MapView::SelectChapter(int key, int button) {
    // Checked before anything is hidden, so a refusal leaves the map up.
    if (ChapterSD::Scene(key).empty()) {
        UIErrorTip::onErrTip(2);
        return false;
    }
    sound::Page();
    // MapSelView::OnBegin starts the chapter stored here.
    ChapterSelected = key;
    Show(gameObject(), false);
    // The wired reference goes first; inst serves only when selView is empty.
    MapSelView* sel = selView.get() ? selView->GetComponent<MapSelView>() : MapSelView::inst;
    if (!sel) return true;
    GameObject* btn = size_t(button) < mapbtns.size() ? mapbtns[size_t(button)].get() : nullptr;
    std::string name;
    // The name is taken from the label as drawn; without a label it stays empty.
    if (size_t(button) < names.size())
        if (auto* t =
                names[size_t(button)].get() ? names[size_t(button)]->GetComponent<Text>() : nullptr)
            name = t->text;
    std::string sprite = ChapterPicture(key);
    if (auto* img = btn ? btn->GetComponent<Image>() : nullptr; img && sprite.empty())
        sprite = img->sprite;
    sel->Open(key, name, sprite);
    return true;
}

}  // namespace qv
