#include "shell/static_data_mgr.h"

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "shell/tables/csv_reader.h"
#include "shell/tables/table_check.h"
#include "shell/text/install_text.h"

namespace qv {

StaticDataMgr* StaticDataMgr::inst = nullptr;
std::string StaticDataMgr::path = "db/";
SdTable StaticDataMgr::borthSD;

namespace {
std::map<std::string, StaticDataMgr::Receiver>& Receivers() {
    static std::map<std::string, StaticDataMgr::Receiver> r;
    return r;
}
}  // namespace

StaticDataMgr::StaticDataMgr() {
    inst = this;
}
StaticDataMgr::~StaticDataMgr() {
    if (inst == this) inst = nullptr;
}

void StaticDataMgr::SetReceiver(const std::string& table, Receiver r) {
    Receivers()[table] = std::move(r);
}
void StaticDataMgr::ClearReceivers() {
    Receivers().clear();
}

const SdRecord* StaticDataMgr::GetBorthSD() {
    auto* first = borthSD.First();
    return first ? &first->second : nullptr;
}

const SdTable* StaticDataMgr::Table(const std::string& name) const {
    auto it = tables_.find(name);
    return it == tables_.end() ? nullptr : &it->second;
}

std::vector<std::string> StaticDataMgr::LoadOrder(bool bReload, int mode) {
    std::vector<std::string> plan;
    auto add = [&](const char* n, bool firstOnly = false) {
        if (!firstOnly || !bReload) plan.push_back(n);
    };
    for (auto* n : {"uitxt", "errcode", "inborn", "monsters", "hero", "equip", "qualityup",
                    "skills", "items"})
        add(n);
    add("strength", true);
    add("wanted");
    add("events");
    add("borth", true);
    add("levelup", true);
    add("levelup_a", true);
    add(mode == 0 ? "chapters" : "chapters_h");
    for (auto* n : {"buff", "saffect", "mskills", "tboxdrop"}) add(n, true);
    add("tboxes");
    add("npc");
    add("daysign");
    return plan;
}

const StaticDataMgr::Receiver* StaticDataMgr::GetReceiver(const std::string& table) {
    auto& r = Receivers();
    auto it = r.find(table);
    return it == r.end() || !it->second ? nullptr : &it->second;
}

void StaticDataMgr::Init(bool bReload) {
    Load(bReload, LanguageFolderInUse());
}

void StaticDataMgr::Load(bool bReload, const std::string& language) {
    // Every table is read before any is handed over, so a bad table leaves
    // the previous data in place rather than half of a new set.
    std::vector<std::pair<std::string, std::string>> plan;  // name, folder
    auto& recv = Receivers();
    // What the last load left out was logged then; only this load's is kept.
    TableProblems::Clear();
    if (!bReload) {
        // The language list decides which folder the rest comes from, so it is
        // handed over before anything else is read.
        SdTable lg = CSVReader::LoadExcelFormTxt("db/lg");
        if (auto it = recv.find("lg"); it != recv.end() && it->second) it->second(lg);
        tables_["lg"] = std::move(lg);
    }
    const std::string& lang = language;
    std::string folder = lang == "chinese" ? "db/" : "db/" + lang + "/";
    TableMode* tm = Seam<TableMode>::get();
    for (std::string& n : LoadOrder(bReload, tm ? tm->CurrentMode() : 0))
        plan.push_back({std::move(n), folder});

    std::vector<std::pair<std::string, SdTable>> staged;
    staged.reserve(plan.size());
    for (auto& [name, dir] : plan)
        staged.emplace_back(name, CSVReader::LoadExcelFormTxt(dir + name));

    // Hand-over is all or nothing: when a receiver throws, the receivers
    // that already took a new table get their old one back and the folder
    // stays as it was, so no subsystem is left in the other language.
    const std::string oldPath = path;
    path = folder;
    std::vector<std::string> handed;
    for (auto& [name, table] : staged) {
        auto it = recv.find(name);
        if (it == recv.end() || !it->second) continue;
        try {
            it->second(table);
            handed.push_back(name);
        } catch (const std::exception& e) {
            log::Error("table " + name + ": " + e.what());
            path = oldPath;
            for (auto h = handed.rbegin(); h != handed.rend(); ++h) {
                auto old = tables_.find(*h);
                if (old == tables_.end()) continue;  // first load: nothing to go back to
                try {
                    recv[*h](old->second);
                } catch (const std::exception& again) {
                    log::Error("table " + *h + ": restoring the old table failed: " + again.what());
                }
            }
            throw;
        }
    }
    order_.clear();
    if (!bReload) order_.push_back("lg");
    for (auto& [name, table] : staged) {
        if (name == "borth") borthSD = table;
        order_.push_back(name);
        tables_[name] = std::move(table);
    }
    // Resources nobody uses any more go with the old tables.
    Resources::Get().Unload();
}

}  // namespace qv
