#pragma once
// TestURL: a diagnostic component that fetches a list of addresses when it
// starts and shows each reply in the text widget of the same index:
// "loading..." while waiting, "ok " and the reply, "error " and the reason
// (with the reply appended when one came), or "time out..." when 50 seconds
// of real time pass first (the request is then discarded).
// Lifetime: a scene component; its requests go with it.
// Threading: main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_visitor.h"
#include "platform/net/http_request.h"

namespace qv {

class TestURL : public Component {
  public:
    QV_COMPONENT(TestURL)
    static constexpr double kTimeLimitSeconds = 50;

    std::vector<std::string> urls;
    std::vector<Ref<GameObject>> texts;  // each with a Text

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

  private:
    struct Pending {
        std::unique_ptr<net::HttpRequest> req;
        double waited = 0;
    };
    void Show(size_t i, const std::string& text);
    std::vector<Pending> pending_;
};

}  // namespace qv
