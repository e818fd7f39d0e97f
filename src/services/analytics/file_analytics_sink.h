#pragma once
// FileAnalyticsSink: the local analytics service: appends every event to a
// file as one JSON object a line, {"event": NAME, "params": {...}}, with the
// parameters in their order. The developer key is not written. The path "-"
// is standard output (the browser's console).
// Lifetime: the file is opened by Start() and closed with the sink.
// Threading: main thread only.
#include <cstdio>
#include <string>

#include "services/analytics/analytics_sink.h"

namespace qv {

class FileAnalyticsSink : public IAnalyticsSink {
  public:
    static constexpr const char* kStandardOutput = "-";
    explicit FileAnalyticsSink(std::string path);
    ~FileAnalyticsSink() override;
    void Start(const std::string& developerKey) override;
    void Report(const std::string& event, const AnalyticsParams& params) override;
    // The file could be opened (false: events are dropped, once logged).
    bool open() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::FILE* file_ = nullptr;
};

}  // namespace qv
