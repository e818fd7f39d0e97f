/*
 * Appends each analytics event as one line of JSON to a file or to standard output. Start must
 * come first: it sets file_, and Report drops events while that is null. Failed opens and writes
 * are logged, and the caller is not told.
 */
#include "services/analytics/file_analytics_sink.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace qv {

FileAnalyticsSink::FileAnalyticsSink(std::string path) : path_(std::move(path)) {}

FileAnalyticsSink::~FileAnalyticsSink() {
    // Standard output belongs to the process, so it stays open.
    if (file_ && file_ != stdout) std::fclose(file_);
}

void FileAnalyticsSink::Start(const std::string&) {
    if (file_) return;
    if (path_ == kStandardOutput) {
        file_ = stdout;
        return;
    }
    try {
        io::MakeFolders(io::FolderOf(path_));
    } catch (const std::exception& ex) {
        log::Error(std::string("analytics: ") + ex.what());
    }
    // A line cut off by a crash is ended, so the next event starts its own.
    bool torn = false;
    if (std::FILE* old = std::fopen(path_.c_str(), "rb")) {
        // Seeking one byte back fails on an empty file, which so counts as whole. A file ending in
        // } with no newline is torn.
        torn = std::fseek(old, -1, SEEK_END) == 0 && std::fgetc(old) != '\n';
        std::fclose(old);
    }
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        log::Error("analytics: cannot open " + path_ + " for writing");
        return;
    }
    if (torn && (std::fputc('\n', file_) == EOF || std::fflush(file_) != 0))
        log::Error("analytics: cannot write " + path_);
}

void FileAnalyticsSink::Report(const std::string& event, const AnalyticsParams& params) {
    if (!file_) return;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (auto& [k, v] : params) p[k] = v;
    nlohmann::ordered_json line{{"event", event}, {"params", std::move(p)}};
    // Texts that are not UTF-8 are written with replacement characters.
    std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Flushing after every event hands it to the system, so a later crash does not lose it.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        log::Error("analytics: cannot write " + path_);
}

}  // namespace qv
