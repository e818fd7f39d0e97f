#pragma once
// HeroFullVideoAd: the one controller every rewarded-ad offer goes through.
// An offer calls AdLook(callback, place); the callback asks ChkResult() and
// grants its reward only on 0. Without an ad service AdLook runs the
// callback at once, and the verdict grants only in development mode.
//
// A verdict is used once: each look (AdLook, or the end of a full Look)
// arms one verdict, and the first ChkResult takes it; a later ChkResult
// without a new look refuses. The full watch flow (Look) is here for an
// attached ad service: the waiting overlay, a 12-second timeout, the
// service's calls and the outcome reports.
//
// Lifetime: one component in the launcher scene; `inst` is set in the
// constructor. Timed calls go through Main's real-time timer list (engine
// timers on game time when there is no Main). Threading: main thread only;
// an ad service must call the On... entry points on the main thread.
#include <functional>
#include <string>

#include "platform/core/field_visitor.h"
#include "services/analytics/ad_places.h"

namespace qv {

class HeroFullVideoAd : public Component {
  public:
    QV_COMPONENT(HeroFullVideoAd)
    using LookCB = std::function<void()>;
    static HeroFullVideoAd* inst;

    static constexpr float wait_timeout = 12.f;
    static constexpr float kOverlayLife = 11.f;
    static constexpr float kCloseDelay = 0.36f;
    // Error tip texts ("errcode" rows).
    static constexpr int kLoadAdErr = 47, kLookAdBreaked = 48, kAdReadying = 49, kAdLoading = 51;

    bool LookCmpt = false;
    bool Error = false;
    bool Skipped = false;
    std::string information;
    int adw = 0;
    LookCB mCB;
    bool bCancelNetWaiting = false;
    bool bLoadCmpt = false;

    HeroFullVideoAd();
    ~HeroFullVideoAd() override;

    // The entry of every offer: runs cb at once (no video, no report).
    static void AdLook(LookCB cb, int w);
    // The verdict: 0 grant, otherwise no reward (a tip has been shown).
    static int ChkResult();
    // Whether an ad service exists, so that a look can grant: in development
    // mode (where every verdict grants) or once a service has attached
    // itself. Offers use it to show themselves unavailable.
    static bool HasService();
    // A rewarded-video service attaches itself here (and detaches on its
    // way out); it then reaches the controller through Look and the On...
    // calls.
    static void AttachService(bool attached) { serviceAttached_ = attached; }
    // Whether an unused verdict is waiting (tests and tools).
    static bool Armed() { return armed_; }

    // The full watch flow for an attached ad service.
    void Look(LookCB cb, int w);
    virtual void OnWaitTimeout();
    // Starts the video; this controller completes the look at once.
    virtual void Play();

    // Calls from the ad service.
    void OnLoadCmpt();
    void OnAdShow();
    void OnGetReward();
    void OnSkippedVideo();
    void OnAdClose();
    void OnAdError(const std::string& err);
    void OnJump2Other();

    void Exit();
    bool Looking() const { return mCB != nullptr; }

  private:
    static void Tip(int code);
    static void Report(int w, int e);
    void CancelNetWaiting();
    void After(float t, std::function<void()> fn, int tag);
    void Cancel(int tag);

    static bool armed_;
    static bool serviceAttached_;
    static constexpr int kTimeoutTag = 8301, kCloseTag = 8302;
};

// Reports that an ad offer became visible (outcome adShow for place w).
class AdShowReport : public Component {
  public:
    QV_COMPONENT(AdShowReport)
    int w = 0;
    void Fields(FieldVisitor& v) override { v.Field("w", w); }
    void OnEnable() override;
};

}  // namespace qv
