#pragma once
// IAnalyticsSink: the analytics service as the game sees it: started once
// with the developer key, then handed named events with text parameters.
// Lifetime: owned by DataReport once started. Threading: main thread only.
#include <string>
#include <utility>
#include <vector>

namespace qv {

// Parameter name to text value, in the order the event lists them.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsSink {
  public:
    virtual ~IAnalyticsSink() = default;
    // Called once before any event. The key is the service's secret: an
    // implementation passes it on and never writes or logs it.
    virtual void Start(const std::string& developerKey) = 0;
    virtual void Report(const std::string& event, const AnalyticsParams& params) = 0;
};

}  // namespace qv
