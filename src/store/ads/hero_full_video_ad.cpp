/*
 * Carries out a rewarded-ad look and decides once whether it earns its reward. Look starts the
 * overlay, the timeout and the video; the service's calls set the flags LookCmpt, Error and
 * Skipped; Exit then arms the verdict and runs the offer's callback, which spends it through
 * ChkResult. AdLook skips the video and goes straight to arming and callback.
 */
#include "store/ads/hero_full_video_ad.h"

#include "platform/core/paths.h"
#include "services/analytics/data_report.h"
#include "shell/main.h"
#include "shell/text/ctt.h"
#include "ui/notices/ui_error_tip.h"
#include "ui/notices/ui_net_waiting.h"

namespace qv {

HeroFullVideoAd* HeroFullVideoAd::inst = nullptr;
bool HeroFullVideoAd::armed_ = false;
bool HeroFullVideoAd::serviceAttached_ = false;

bool HeroFullVideoAd::HasService() {
    return paths::DevMode() || serviceAttached_;
}

HeroFullVideoAd::HeroFullVideoAd() {
    inst = this;
}
HeroFullVideoAd::~HeroFullVideoAd() {
    if (inst == this) inst = nullptr;
}

void HeroFullVideoAd::Tip(int code) {
    UIErrorTip::onErrTip(code);
}

void HeroFullVideoAd::Report(int w, int e) {
    DataReport::RpLookAdStat(w, e);
}

void HeroFullVideoAd::AdLook(LookCB cb, int w) {
    HeroFullVideoAd* c = inst;
    if (c && !c->Looking()) {
        // No video is shown here: the last full look's outcome must not be
        // granted again.
        c->adw = w;
        c->LookCmpt = c->Error = c->Skipped = false;
    }
    armed_ = true;
    if (cb) cb();
}

int HeroFullVideoAd::ChkResult() {
    HeroFullVideoAd* c = inst;
    // Tested before armed_, so asking during a look does not use up a waiting verdict.
    if (c && c->Looking()) {
        Tip(kAdReadying);
        return 1;
    }
    if (!armed_) {
        // No look since the last verdict: nothing to grant.
        Tip(c ? kLookAdBreaked : kAdReadying);
        return 1;
    }
    // Cleared before the development-mode grant, so there too one look grants once.
    armed_ = false;
    if (paths::DevMode()) return 0;
    if (!c) {
        Tip(kAdReadying);
        return 1;
    }
    if (c->Error) {
        Tip(kLoadAdErr);
        return 1;
    }
    if (c->LookCmpt && !c->Skipped) return 0;
    Tip(kLookAdBreaked);
    return 1;
}

void HeroFullVideoAd::After(float t, std::function<void()> fn, int tag) {
    if (Main::inst)
        Main::inst->AddInvoke(gameObject(), std::move(fn), t, tag);
    else
        Invoke(std::move(fn), t, tag);
}

void HeroFullVideoAd::Cancel(int tag) {
    // Both timer lists are cleared, as Main may have appeared or gone since After chose one.
    if (Main::inst) Main::inst->RmvInvoke(gameObject(), tag);
    CancelInvoke(tag);
}

void HeroFullVideoAd::Look(LookCB cb, int w) {
    if (Looking()) {
        // Its verdict fails: a look is in progress.
        if (cb) cb();
        return;
    }
    adw = w;
    mCB = std::move(cb);
    LookCmpt = Error = Skipped = bCancelNetWaiting = bLoadCmpt = false;
    UINetWaiting::Show(kOverlayLife, ctt::adloading(), 0);
    Ref<HeroFullVideoAd> self(this);
    // The timeout must be set before Play, which may finish the look at once and cancel it.
    After(
        wait_timeout,
        [self] {
            if (HeroFullVideoAd* c = self.get()) c->OnWaitTimeout();
        },
        kTimeoutTag);
    Play();
}

void HeroFullVideoAd::Play() {
    OnGetReward();
    Exit();
}

void HeroFullVideoAd::Exit() {
    // Taken out before the call, so that Looking() is false when the callback asks ChkResult;
    // otherwise the verdict would be refused as still in progress. A moved-from function has
    // unspecified content, hence the explicit null.
    LookCB cb = std::move(mCB);
    mCB = nullptr;
    if (cb) {
        armed_ = true;
        cb();
    }
    if (Error) return;
    if (!LookCmpt || Skipped) Report(adw, AdEvent::breaked);
}

void HeroFullVideoAd::CancelNetWaiting() {
    if (bCancelNetWaiting) return;
    bCancelNetWaiting = true;
    UINetWaiting::Hide();
    Cancel(kTimeoutTag);
}

void HeroFullVideoAd::OnLoadCmpt() {
    if (bLoadCmpt) return;
    bLoadCmpt = true;
    CancelNetWaiting();
    Report(adw, AdEvent::loadSucc);
}

void HeroFullVideoAd::OnAdShow() {
    CancelNetWaiting();
}

void HeroFullVideoAd::OnGetReward() {
    // A repeated reward call must not report playSucc twice.
    const bool had = LookCmpt;
    LookCmpt = true;
    CancelNetWaiting();
    if (!had) Report(adw, AdEvent::playSucc);
}

void HeroFullVideoAd::OnSkippedVideo() {
    // Outweighs a reward already received: ChkResult wants LookCmpt without Skipped.
    Skipped = true;
}

void HeroFullVideoAd::OnAdClose() {
    // Flags are read only after the 0.36 s delay, so a reward call that follows the close still
    // counts.
    Ref<HeroFullVideoAd> self(this);
    After(
        kCloseDelay,
        [self] {
            if (HeroFullVideoAd* c = self.get()) {
                c->CancelNetWaiting();
                c->Exit();
            }
        },
        kCloseTag);
}

void HeroFullVideoAd::OnAdError(const std::string& err) {
    Error = true;
    information = err;
    OnAdClose();
    Report(adw, AdEvent::loadFailed);
}

void HeroFullVideoAd::OnJump2Other() {
    Report(adw, AdEvent::adJump2Other);
}

void HeroFullVideoAd::OnWaitTimeout() {
    // Makes ChkResult show the load error and keeps Exit from reporting breaked.
    Error = true;
    Exit();
}

void AdShowReport::OnEnable() {
    if (HeroFullVideoAd::inst) DataReport::RpLookAdStat(w, AdEvent::adShow);
}

}  // namespace qv
