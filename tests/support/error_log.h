#pragma once
// Collects the errors (and, when asked, the warnings) logged while it lives;
// the log goes back to stderr after.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace qv::test_support {

class ErrorLog {
  public:
    enum class Keep { Errors, WarningsToo };
    explicit ErrorLog(Keep keep = Keep::Errors) {
        log::SetSink([this, keep](log::Level lv, std::string_view m) {
            if (lv == log::Level::Error || (keep == Keep::WarningsToo && lv == log::Level::Warn))
                lines.emplace_back(m);
        });
    }
    ~ErrorLog() { log::SetSink(nullptr); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    bool Has(std::string_view s) const {
        for (auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace qv::test_support
