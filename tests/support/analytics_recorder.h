#pragma once
// Starts the analytics service with a recording sink for as long as it
// lives, so a test sees every event the game reports ("name" plus its
// parameters), then stops the service.
#include <memory>
#include <string>
#include <vector>

#include "services/analytics/data_report.h"
#include "support/recording_analytics_sink.h"

namespace qv::test_support {

class AnalyticsRecorder {
  public:
    AnalyticsRecorder() {
        DataReport::StartService(std::make_unique<RecordingAnalyticsSink>(events),
                                 "TestKey0123456789abcde");
    }
    ~AnalyticsRecorder() { DataReport::StopService(); }
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // "name key=value ..." of every event with the given name, in order.
    std::vector<std::string> Named(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.name != name) continue;
            std::string line = e.name;
            for (const auto& [k, v] : e.params) line += " " + k + "=" + v;
            out.push_back(line);
        }
        return out;
    }
    std::vector<RecordedEvent> events;
};

}  // namespace qv::test_support
