#pragma once
// Collects the errors logged while it lives (the log goes back to stderr after).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace qv::test_support {

class ErrorLog {
public:
    ErrorLog() {
        log::SetSink([this](log::Level lv, std::string_view m) {
            if (lv == log::Level::Error) lines.emplace_back(m);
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
