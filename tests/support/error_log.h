#pragma once
// Collects the errors (and, when asked, the warnings) logged while it lives;
// the log goes back to where it went before (an enclosing ErrorLog, say).
// Errors collected here are the ones a test expects: an error logged with no
// capture in place fails the test (support/test_main.cpp).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace qv::test_support {

class ErrorLog {
  public:
    enum class Keep { Errors, WarningsToo };
    explicit ErrorLog(Keep keep = Keep::Errors) {
        previous_ = log::SetSink([this, keep](log::Level lv, std::string_view m) {
            if (lv == log::Level::Error || (keep == Keep::WarningsToo && lv == log::Level::Warn))
                lines.emplace_back(m);
        });
    }
    ~ErrorLog() { log::SetSink(std::move(previous_)); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    bool Has(std::string_view s) const {
        for (auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

  private:
    log::Sink previous_;
};

}  // namespace qv::test_support
