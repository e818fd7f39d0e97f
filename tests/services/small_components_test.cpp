// TestURL against a real local HTTP server, and AEHidePid.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "services/config/ae_hide_pid.h"
#include "services/config/test_url.h"
#include "services/loopback_http_server.h"
#include "support/error_log.h"

namespace qv {
namespace {

using test_support::LoopbackHttpServer;

TEST(TestURL, ShowsEachReplyInItsText) {
    test_support::ErrorLog errors;
    // The third server stalls, so its text can change only through the time-out.
    LoopbackHttpServer ok(200, "pong"), missing(404, "nope"), stalled(200, "", true);
    Engine engine;
    GameObject* root = engine.Create("TestURL");
    std::vector<Text*> texts;
    auto* t = root->AddComponent<TestURL>();
    for (int i = 0; i < 3; ++i) {
        GameObject* g = engine.Create("text" + std::to_string(i), root);
        texts.push_back(g->AddComponent<Text>());
        // Addresses and text objects are paired by index.
        t->texts.push_back(g);
    }
    t->urls = {ok.url("/ping"), missing.url("/x"), stalled.url("/slow")};
    engine.Frame(0.02f);
    EXPECT_EQ(texts[2]->text, "loading...");
    // The replies need real time, but each frame adds only 0.001 s of engine time. Even 3000
    // frames add just 3 s, far from the time-out.
    for (int i = 0; i < 3000 && (texts[0]->text == "loading..." || texts[1]->text == "loading...");
         ++i) {
        engine.Frame(0.001f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(texts[0]->text, "ok pong");
    // The status and the reply body are joined without a separator.
    EXPECT_EQ(texts[1]->text, "error HTTP 404nope");
    EXPECT_TRUE(errors.Has("url error HTTP 404"));
    EXPECT_EQ(texts[2]->text, "loading...");
    // Brings the engine time to about 33 s at most. The next frame takes it past 60 s, beyond the
    // 50 s limit.
    engine.Frame(30.f);
    EXPECT_EQ(texts[2]->text, "loading...");
    engine.Frame(30.f);  // 50 s of real time have passed
    EXPECT_EQ(texts[2]->text, "time out...");
}

TEST(AEHidePid, HidesTheParentOnItsEvent) {
    Engine engine;
    GameObject* parent = engine.Create("panel");
    GameObject* child = engine.Create("fx", parent);
    auto* h = child->AddComponent<AEHidePid>();
    // Event names other than HidePid are ignored.
    h->OnAnimEvent("Other");
    EXPECT_TRUE(parent->activeSelf());
    h->OnAnimEvent("HidePid");
    EXPECT_FALSE(parent->activeSelf());
    GameObject* top = engine.Create("top");
    // Without a parent the call must not fall back to hiding its own object.
    top->AddComponent<AEHidePid>()->HidePid();  // no parent: nothing to hide
    EXPECT_TRUE(top->activeSelf());
}

}  // namespace
}  // namespace qv
