#pragma once
// A table as the game ships it, read from the plain CSV under
// Assets/Game/Config/db/ (`folder` "" for Chinese, "english/" for English);
// a missing file fails the test that asked for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/tables/csv_reader.h"

namespace qv::test_support {

inline std::string ShippedCsvText(const std::string& name, const std::string& folder = "english/") {
    const std::string path =
        std::string(QV_SOURCE_DIR) + "/Assets/Game/Config/db/" + folder + name + ".csv";
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline SdTable ShippedTable(const std::string& name, const std::string& folder = "english/") {
    return CSVReader::ExplainString(ShippedCsvText(name, folder), nullptr, name);
}

}  // namespace qv::test_support
