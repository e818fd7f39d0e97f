#pragma once
// StaticDataMgr: loads every table in its fixed order at start-up, and the
// language-dependent ones again after a language change, handing each to the
// subsystem that owns it.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/core/field_visitor.h"
#include "platform/core/seam.h"
#include "shell/tables/sd_table.h"

namespace qv {

// What the table load asks of the profile: the play mode whose chapter
// table loads ("chapters" in normal mode, else "chapters_h"). Without a
// provider the normal chapters load.
struct TableMode {
    virtual ~TableMode() = default;
    virtual int CurrentMode() = 0;
};
QV_SEAM(TableMode, "the play mode whose chapter table loads");

class StaticDataMgr : public Component {
  public:
    QV_COMPONENT(StaticDataMgr)
    static StaticDataMgr* inst;
    // Folder of the current language's tables: "db/" or "db/<language>/".
    static std::string path;
    static SdTable borthSD;

    StaticDataMgr();
    ~StaticDataMgr() override;

    // Loads all tables in the language the player uses; throws (after
    // logging) on the first table that fails, and no later table is loaded.
    void Init(bool bReload);
    // The same in the language whose folder name is `language` ("chinese",
    // "english", ...).
    void Load(bool bReload, const std::string& language);
    // The first row of "borth" in file order, or none.
    static const SdRecord* GetBorthSD();

    // Table receivers: the owner of table NAME registers what to do with it.
    // Receivers run in load order; one that throws stops the load like a bad
    // table does, and those that already took a new table get their old one
    // back, so a reload changes every table and the folder, or none.
    using Receiver = std::function<void(const SdTable&)>;
    static void SetReceiver(const std::string& table, Receiver r);
    static void ClearReceivers();
    // The receiver of `table`, or nullptr (the table checker runs them).
    static const Receiver* GetReceiver(const std::string& table);
    // The tables after "lg" in the order Load reads them, for play mode `mode`.
    static std::vector<std::string> LoadOrder(bool bReload, int mode);

    // Every table of the last load, by name (for tools and tests).
    const SdTable* Table(const std::string& name) const;
    // Names in the order the last Init loaded them.
    const std::vector<std::string>& loadedOrder() const { return order_; }

  private:
    std::map<std::string, SdTable> tables_;
    std::vector<std::string> order_;
};

}  // namespace qv
