/*
 * Sends one request per address at start and polls them all each frame, writing the outcome to the
 * text of the same index. A finished or timed-out entry loses its request but keeps its place, so
 * the indexes still match.
 */
#include "services/config/test_url.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"

namespace qv {

void TestURL::Fields(FieldVisitor& v) {
    v.Field("urls", urls);
    v.Field("texts", texts);
}

void TestURL::Show(size_t i, const std::string& text) {
    // There may be fewer texts than addresses; the surplus requests still run, without display.
    if (i >= texts.size()) return;
    if (GameObject* g = texts[i].get())
        if (auto* t = g->GetComponent<Text>()) t->SetText(text);
}

void TestURL::Start() {
    pending_.clear();
    for (size_t i = 0; i < urls.size(); ++i) {
        Show(i, "loading...");
        pending_.push_back({std::make_unique<net::HttpRequest>(urls[i], net::HttpRequest::Headers{},
                                                               kTimeLimitSeconds),
                            0});
    }
}

void TestURL::Update() {
    const double dt = Engine::Get().clock().unscaledDeltaTime();
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        if (!p.req) continue;
        // Polled before the time is added, so a reply that is ready in the frame of the deadline
        // still counts.
        if (p.req->Poll()) {
            const auto& r = p.req->result();
            if (r.error) {
                Show(i, "error " + r.message + (r.hasReply ? r.reply : std::string()));
                log::Error("url error " + r.message);
            } else {
                Show(i, "ok " + r.reply);
                log::Info(r.reply);
            }
            p.req.reset();
            continue;
        }
        p.waited += dt;
        if (p.waited >= kTimeLimitSeconds) {
            Show(i, "time out...");
            p.req.reset();
        }
    }
}

}  // namespace qv
