/*
 * Drives the main menu: its tabs and pages, the currency bar, the side buttons and the red marks.
 * Wire attaches the handlers once, and toggles, the back key and the buy buttons all change tabs
 * through SelectTab. RefreshTop copies figures from the role's data into the widgets, while a
 * repeating call started in OnEnable keeps the marks current. Other screens are reached through
 * the MenuScreens, MenuOffers and MenuTabPages seams; when one of these is absent, the request
 * does nothing or the mark stays unlit.
 */
#include "progression/menu/main_view.h"

#include "persist/profile/ssd_pd.h"
#include "platform/ui/back_key.h"
#include "platform/ui/image.h"
#include "platform/ui/modal_panel.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "progression/menu/map_sel_view.h"
#include "progression/menu/map_view.h"
#include "progression/menu/menu_seams.h"
#include "shell/main.h"
#include "shell/sound_out.h"
#include "ui/notices/notice_widgets.h"

namespace qv {

MainView* MainView::inst = nullptr;

namespace {
// The tags tell apart the two repeating calls that OnEnable registers on the same object.
constexpr int kRedTag = 6401, kActivityTag = 6402;

void SetText(const Ref<GameObject>& r, const std::string& s) {
    if (auto* t = r.get() ? r->GetComponent<Text>() : nullptr) t->SetText(s);
}
const auto ShowObj = &noticew::SetActive;
void ShowAll(const std::vector<Ref<GameObject>>& list, bool on) {
    for (auto& r : list) ShowObj(r.get(), on);
}
void OnClick(const Ref<GameObject>& r, std::function<void()> fn) {
    if (GameObject* g = r.get()) {
        Button* b = g->GetComponent<Button>();
        // A widget with no Button is given one, so a plain image can be wired as well.
        if (!b) b = g->AddComponent<Button>();
        b->SetOnClick(std::move(fn));
    }
}
bool Mark(MenuScreens::Mark m) {
    MenuScreens* s = Seam<MenuScreens>::get();
    return s && s->Shown(m);
}
void OpenScreen(MenuScreens::Screen which) {
    if (MenuScreens* s = Seam<MenuScreens>::get()) s->Open(which);
}
}  // namespace

MainView::MainView() {
    inst = this;
}
MainView::~MainView() {
    // Another menu may have taken over inst by now, so only the registered one clears it.
    if (inst == this) inst = nullptr;
}

void MainView::Fields(FieldVisitor& v) {
    v.Field("strength", strength);
    v.Field("CoinNum", CoinNum);
    v.Field("DiamondNum", DiamondNum);
    v.Field("accountLvl", accountLvl);
    v.Field("accountLvlUpPrg", accountLvlUpPrg);
    v.Field("events", events);
    v.Field("tongji", tongji);
    v.Field("offliGift", offliGift);
    v.Field("daySign", daySign);
    v.Field("setting", setting);
    v.Field("firstPay", firstPay);
    v.Field("activityPay", activityPay);
    v.Field("daySignRed", daySignRed);
    v.Field("bottomMenu", bottomMenu);
    v.Field("onBuyCoin", onBuyCoin);
    v.Field("onBuyDiamond", onBuyDiamond);
    v.Field("onBuyTiLi", onBuyTiLi);
    v.Field("getTiLiCD", getTiLiCD);
    v.Field("SettingRedPoint", SettingRedPoint);
    v.Field("BottomMenuBoxRedPoint", BottomMenuBoxRedPoint);
    v.Field("BottomMenuBagRedPoint", BottomMenuBagRedPoint);
    v.Field("BottomMenuMapRedPoint", BottomMenuMapRedPoint);
    v.Field("BottomMenuInBornRedPoint", BottomMenuInBornRedPoint);
    v.Field("toggles", toggles);
    v.Field("views", views);
    v.Field("BuyConinPos", BuyConinPos);
    v.Field("BuyDiamondPos", BuyDiamondPos);
}

void MainView::ShowTabBar(bool on) {
    if (inst)
        if (GameObject* bar = inst->gameObject()->Find("bottomMenu")) ShowObj(bar, on);
}

bool MainView::Visible() {
    return inst && inst->gameObject()->activeInHierarchy();
}

void MainView::Show(bool on) {
    if (inst) ShowObj(inst->gameObject(), on);
}

void MainView::FollowPagePopups() {
    // A hidden menu (or one going away) looks again when it shows.
    GameObject* me = gameObject();
    if (me->destroyed() || !me->activeInHierarchy()) return;
    // Side is hidden while a modal panel is shown under Pages and comes back when the last one
    // closes.
    ShowObj(me->Find("Side"), !ModalPanel::AnyShownUnder(me->Find("Pages")));
}

void MainView::Wire() {
    // OnEnable comes here at every showing and Start does too; the flag makes the repeat calls do
    // nothing.
    if (wired_) return;
    wired_ = true;
    // OnDisable does not drop this connection, which is why FollowPagePopups has to test for a
    // hidden menu.
    popups_ = ModalPanel::changed.Scoped([this] { FollowPagePopups(); });
    OnClick(events, [] { OpenScreen(MenuScreens::Screen::Events); });
    OnClick(tongji, [] { OpenScreen(MenuScreens::Screen::Bounties); });
    OnClick(offliGift, [] { OpenScreen(MenuScreens::Screen::IdleRewards); });
    OnClick(daySign, [] { OpenScreen(MenuScreens::Screen::DaySign); });
    OnClick(setting, [] { OpenScreen(MenuScreens::Screen::Settings); });
    using S = MenuScreens::Screen;
    // For offliGift this is only a first setting: CheckOfflRewardBtnVH decides it again and also
    // needs the matching mInbornLvls entry.
    for (auto [button, which] : {std::pair{&events, S::Events}, std::pair{&tongji, S::Bounties},
                                 std::pair{&offliGift, S::IdleRewards},
                                 std::pair{&daySign, S::DaySign}, std::pair{&setting, S::Settings}})
        ShowObj(button->get(), MenuHasScreen(which));
    for (size_t i = 0; i < toggles.size(); ++i)
        if (auto* t = toggles[i].get() ? toggles[i]->GetComponent<Toggle>() : nullptr)
            t->SetOnValueChanged([this, i, t](bool on) {
                // One tab at a time: turning one on turns the others off; the
                // tab that is on stays on when tapped again.
                if (on)
                    SelectTab(int(i));
                else if (int(i) == tab_)
                    t->SetIsOn(true, false);
            });
    OnClick(onBuyCoin, [this] { OnBuyCoin(); });
    OnClick(onBuyDiamond, [this] { OnBuyDiamond(); });
    OnClick(onBuyTiLi, [] {
        if (MenuOffers* o = Seam<MenuOffers>::get()) o->OpenBuyStamina();
    });
}

void MainView::Start() {
    Wire();
    RefreshTop();
    CheckOfflRewardBtnVH();
    // Without role data paid is false, so the button shows, but its click does nothing while
    // Role::ssd is null.
    const bool paid = Role::ssd && Role::ssd->mFirstPayed != 0;
    ShowObj(firstPay.get(), !paid);
    OnClick(firstPay, [] {
        // Tested again at click time, because the first payment may have been made since Start set
        // the button.
        if (Role::ssd && Role::ssd->mFirstPayed == 0)
            if (MenuOffers* o = Seam<MenuOffers>::get()) o->OpenFirstPay();
    });
    ShowObj(activityPay.get(), false);
    SelectTab(tab_);
}

void MainView::OnEnable() {
    Wire();
    // With no dialog to close, the back key goes back to the chapter tab.
    backToMap_ = BackKey::AddFallback([] {
        // The handler finds the menu through inst instead of capturing this, and returns true only
        // when it really changed the tab.
        MainView* v = MainView::inst;
        if (!v || !Visible() || v->tab_ == kTabMap) return false;
        v->SelectTab(kTabMap);
        return true;
    });
    FollowPagePopups();
    if (MenuScreens* s = Seam<MenuScreens>::get()) s->MenuShown();
    RefreshTop();
    CheckOfflRewardBtnVH();
    if (Main* m = Main::inst) {
        GameObject* me = gameObject();
        // Clears calls left from an earlier showing, so that showing the menu again does not
        // double the timers.
        m->RmvInvoke(me);
        m->AddInvokeRepeat(
            me,
            [] {
                if (MainView* v = MainView::inst) v->RefreshRedPoints();
            },
            0.5f - 1.f, 1, kRedTag);
        m->AddInvokeRepeat(
            me,
            [] {
                if (MenuOffers* o = Seam<MenuOffers>::get()) o->ActivityTimeUpdate();
            },
            1.f - 2.f, 2, kActivityTag);
    }
}

void MainView::OnDisable() {
    backToMap_.reset();
    if (Main* m = Main::inst) m->RmvInvoke(gameObject());
}

void MainView::RefreshTop() {
    const auto* s = Role::ssd.get();
    if (!s) return;
    SetText(strength, std::to_string(s->mTili) + "/" + std::to_string(Role::TiliMax()));
    SetText(CoinNum, std::to_string(s->mCurCoin));
    SetText(DiamondNum, std::to_string(s->mDiamond));
    SetText(accountLvl, std::to_string(Role::ssd_pd::mAccountLvl));
    // Progress outside 0 to 1 is cut to that range, so 1.2 fills the bar just as 1 does.
    if (auto* img = accountLvlUpPrg.get() ? accountLvlUpPrg->GetComponent<Image>() : nullptr)
        img->fillAmount = std::clamp(s->AccountLvlProgress(), 0.f, 1.f);
}

void MainView::RefreshRedPoints() {
    using M = MenuScreens::Mark;
    ShowAll(BottomMenuBoxRedPoint, Mark(M::BoxTab));
    ShowAll(BottomMenuInBornRedPoint, Mark(M::TalentTab));
    GameObject* red = tongji.get() ? tongji->Find("red") : nullptr;
    ShowObj(red, Mark(M::BountyReward));
    ShowObj(daySignRed.get(), Mark(M::DaySign));
    // The sign and bounty marks are read back from the widgets, so they must be set before this
    // point. The map tab lights when either of them or the settings mark is on; a missing widget
    // counts as unlit.
    const bool signRed = daySignRed.get() && daySignRed->activeSelf();
    const bool bountyRed = red && red->activeSelf();
    ShowAll(BottomMenuMapRedPoint, signRed || bountyRed || Mark(M::SettingsMark));
    ShowAll(BottomMenuBagRedPoint, Mark(M::BagTab));
    ShowObj(SettingRedPoint.get(), Mark(M::SettingsMark));
}

void MainView::CheckOfflRewardBtnVH() {
    // Index 7 is the eighth entry, so the list must hold at least 8 before it is read; a shorter
    // list counts as not learned.
    const bool learned = Role::ssd && Role::ssd->mInbornLvls.native().size() > 7 &&
                         Role::ssd->mInbornLvls.native()[7] != 0;
    ShowObj(offliGift.get(), learned && MenuHasScreen(MenuScreens::Screen::IdleRewards));
    // Both Start and OnEnable come through here, so the idle reward screen can open without a tap
    // when the menu shows with its mark set.
    if (learned && Mark(MenuScreens::Mark::IdleReward))
        OpenScreen(MenuScreens::Screen::IdleRewards);
}

void MainView::SelectTab(int i) {
    // All toggles are set before any page changes. With three tabs and i = 1, TabChanged then gets
    // 0 off, 1 on, 2 off; an i with no toggle turns them all off and leaves tab_ as it was.
    for (size_t k = 0; k < toggles.size(); ++k)
        if (auto* t = toggles[k].get() ? toggles[k]->GetComponent<Toggle>() : nullptr)
            t->SetIsOn(int(k) == i, false);
    for (size_t k = 0; k < toggles.size(); ++k) TabChanged(int(k), int(k) == i);
}

void MainView::TabChanged(int i, bool on) {
    if (on) {
        tab_ = i;
        sound::Page();
        // Turning on a tab, even the current one, also hides the map selection view.
        if (MapSelView* sel = MapSelView::inst) ShowObj(sel->gameObject(), false);
    }
    if (size_t(i) < toggles.size())
        if (GameObject* t = toggles[size_t(i)].get()) {
            ShowObj(t->Find("normal"), !on);
            ShowObj(t->Find("selbg"), on);
        }
    if (size_t(i) < views.size()) {
        GameObject* page = views[size_t(i)].get();
        ShowObj(page, on);
        // The page is made visible before it is handed to MenuTabPages; the map and shop tabs are
        // shown without that call.
        if (on && page && i != kTabMap && i != kTabShop)
            if (MenuTabPages* p = Seam<MenuTabPages>::get()) p->Open(i, page);
    }
}

float MainView::ScrollValue(float pos, float barSize) {
    // A bar as large as its view (size 1) has nothing to scroll.
    if (!(barSize > 0) || barSize >= 1) return 0;
    // With barSize as the visible share of the content, d is the scrollable distance in view
    // heights, and pos uses the same unit: a bar of 0.25 gives d = 3, so pos 1.5 becomes 0.5 and
    // pos 4 is cut to 1.
    const float d = 1.f / barSize - 1.f;
    return std::clamp(pos / d, 0.f, 1.f);
}

void MainView::ScrollTab(int tab, float pos) {
    // A negative tab turns into a huge size_t, so the one bounds test rejects it too.
    if (size_t(tab) >= views.size() || !views[size_t(tab)].get()) return;
    std::vector<ScrollView*> sv;
    views[size_t(tab)]->GetComponentsInChildren(sv, true);
    // Only the first scroll view that has a vertical bar is moved; those without one are passed
    // over.
    for (ScrollView* s : sv)
        if (ScrollBar* bar = s->verticalScrollbar.get()) {
            bar->SetValue(ScrollValue(pos, bar->size));
            break;
        }
}

void MainView::OnBuyCoin() {
    // The tab is selected first so that its page is showing before ScrollTab reads the size of its
    // bar.
    SelectTab(kTabBox);
    ScrollTab(kTabBox, BuyConinPos);
}

void MainView::OnBuyDiamond() {
    // TabChanged makes no MenuTabPages call for the shop, so the scroll works on what the page
    // already holds.
    SelectTab(kTabShop);
    ScrollTab(kTabShop, BuyDiamondPos);
}

}  // namespace qv
