// Fuzzes the table text reader: any text gives a table or a TableError.
#include <cstdint>
#include <string_view>
#include <vector>

#include "shell/tables/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> head;
    try {
        qv::SdTable t = qv::CSVReader::ExplainString(text, &head, "fuzz");
        (void)t;
    } catch (const qv::TableError&) {
    }
    size_t seek = 0;
    try {
        while (seek < text.size()) {
            size_t before = seek;
            (void)qv::CSVReader::getSeg(seek, text);
            if (seek <= before) break;  // no progress would loop forever
        }
    } catch (const qv::TableError&) {
    }
    return 0;
}
