#pragma once
// In-memory static-data tables: SdRecord (one row) and SdTable (a whole table).
// Lifetime: plain values; a loaded table is owned by whoever holds it (usually a
// static holder of its consumer). Threading: no shared state; a table is built
// once and then only read, so concurrent reads of a finished table are fine.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv {

// One row: column name -> cell text. Only the cells present in the row are
// held (the key column never is), in the order they were read.
class SdRecord {
  public:
    using Entry = std::pair<std::string, std::string>;

    // The cell of `column`, or nullptr when the row lacks it.
    const std::string* Find(std::string_view column) const {
        for (const auto& e : cells_)
            if (e.first == column) return &e.second;
        return nullptr;
    }
    bool Has(std::string_view column) const { return Find(column) != nullptr; }
    // The cell of `column`, or the empty text when the row lacks it.
    std::string Get(std::string_view column) const {
        const std::string* c = Find(column);
        return c ? *c : std::string();
    }
    // Stores a cell; a column already present gets the new text.
    void Set(std::string column, std::string text) {
        for (auto& e : cells_) {
            if (e.first == column) {
                e.second = std::move(text);
                return;
            }
        }
        cells_.emplace_back(std::move(column), std::move(text));
    }

    std::size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }

  private:
    std::vector<Entry> cells_;
};

// One table: signed 32-bit row key -> row. Enumeration is in file order; a
// repeated key keeps the position of its first occurrence and the contents of
// its last.
class SdTable {
  public:
    using Row = std::pair<int32_t, SdRecord>;

    const SdRecord* Find(int32_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &rows_[it->second].second;
    }
    bool Contains(int32_t key) const { return index_.count(key) != 0; }

    // Adds a row, or replaces the contents of an existing row in place.
    void Set(int32_t key, SdRecord record) {
        auto [it, added] = index_.try_emplace(key, rows_.size());
        if (added)
            rows_.emplace_back(key, std::move(record));
        else
            rows_[it->second].second = std::move(record);
    }

    // The first row in file order, or nullptr for an empty table.
    const Row* First() const { return rows_.empty() ? nullptr : &rows_.front(); }

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

  private:
    std::vector<Row> rows_;
    std::unordered_map<int32_t, std::size_t> index_;
};

}  // namespace qv
