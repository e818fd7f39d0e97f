#pragma once
// RecordingAnalyticsSink: an analytics service that keeps every event, for
// tests. The events and the key go to vectors the test owns.
#include <string>
#include <vector>

#include "services/analytics/analytics_sink.h"

namespace qv::test_support {

struct RecordedEvent {
    std::string name;
    AnalyticsParams params;
    friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
};

class RecordingAnalyticsSink : public IAnalyticsSink {
  public:
    RecordingAnalyticsSink(std::vector<RecordedEvent>& events, std::string* startedKey = nullptr)
        : events_(events), key_(startedKey) {}
    void Start(const std::string& key) override {
        if (key_) *key_ = key;
    }
    void Report(const std::string& event, const AnalyticsParams& params) override {
        events_.push_back({event, params});
    }

  private:
    std::vector<RecordedEvent>& events_;
    std::string* key_;
};

}  // namespace qv::test_support
