/*
 * Feeds small texts to CSVReader and compares the resulting tables, header lines and errors. A
 * text has three header lines (column names, types, a comment) followed by rows whose first cell
 * is the integer key. Rows are cut into cells by getSeg, which is also tested by itself. A text
 * that breaks a rule throws TableError with the table's name, the line and a reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/tables/csv_reader.h"

namespace qv {
namespace {

const char kHead[] = "id,c1,c2,c3,c4\nint,string,string,string,string\ncomment line\n";

// Flattens a table to "key:col=cell;col=cell|..." in enumeration order.
std::string Flat(const SdTable& t) {
    std::string s;
    for (const auto& [key, rec] : t) {
        s += std::to_string(key) + ":";
        for (const auto& [col, cell] : rec) s += col + "=" + cell + ";";
        s += "|";
    }
    return s;
}

TEST(TablesCsv, QuotedCommaEmptyCellAndTrailingComma) {
    // The comma inside quotes does not split the cell. The two commas in a row give an empty c2,
    // while the comma at the end starts no further cell, so c4 is absent.
    SdTable t = CSVReader::ExplainString(std::string(kHead) + "7,\"a,b\",,x,\n");
    ASSERT_EQ(t.size(), 1u);
    const SdRecord* r = t.Find(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Get("c1"), "a,b");
    ASSERT_NE(r->Find("c2"), nullptr);
    // Find tells an empty cell from a missing one: the first gives a pointer to an empty string,
    // the second gives null.
    EXPECT_EQ(*r->Find("c2"), "");
    EXPECT_EQ(r->Get("c3"), "x");
    EXPECT_FALSE(r->Has("c4"));
    EXPECT_FALSE(r->Has("id"));
}

TEST(TablesCsv, ReadsRowsAsWritten) {
    // Quotes enclose a cell only if it begins with one, and the closing quote is the one before a
    // comma or the line's end. Inner quotes are kept as they are, even doubled ones. A repeated
    // key replaces the whole record but keeps its place: after "5,old,old2" and "5,new", record 5
    // still comes first and has no c2.
    struct Case {
        const char* name;
        std::string text;
        std::string flat;
    } cases[] = {
        {"inner quotes stay", std::string(kHead) + "1,\"say \"hi\" now\",\"q\"\"\"\n",
         "1:c1=say \"hi\" now;c2=q\"\";|"},
        {"quote inside a plain cell", std::string(kHead) + "1,a\"b,c\n", "1:c1=a\"b;c2=c;|"},
        {"blank lines everywhere", "\n\nid,c1\r\n\r\n\rtypes\n\n\ncomment\n\n1,a\n\r\n2,b\r\n\r\n",
         "1:c1=a;|2:c1=b;|"},
        {"header only", std::string(kHead), ""},
        {"header only, no final break", "id,c1\nt\nc", ""},
        {"repeated key: first place, last contents",
         std::string(kHead) + "5,old,old2\n6,six\n5,new\n", "5:c1=new;|6:c1=six;|"},
        {"white space kept in cells", std::string(kHead) + "1, a ,\tb\n", "1:c1= a ;c2=\tb;|"},
        {"key with sign and spaces", std::string(kHead) + " -12 ,a\n+3,b\n", "-12:c1=a;|3:c1=b;|"},
        {"32-bit key range", std::string(kHead) + "2147483647\n-2147483648\n",
         "2147483647:|-2147483648:|"},
        {"quoted key", std::string(kHead) + "\"4\",a\n", "4:c1=a;|"},
        {"fewer cells than columns", std::string(kHead) + "1\n2,a\n", "1:|2:c1=a;|"},
        {"byte-order mark dropped", "\xEF\xBB\xBF" + std::string(kHead) + "1,a\n", "1:c1=a;|"},
        {"CR-only line breaks", "id,c1\rt\rc\r1,a\r2,b", "1:c1=a;|2:c1=b;|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the flattened text checks the order of keys and columns as well as the cells.
        EXPECT_EQ(Flat(CSVReader::ExplainString(c.text)), c.flat);
    }
}

TEST(TablesCsv, HeaderLinesReturnedOnlyWhenTheTableReads) {
    std::vector<std::string> head;
    CSVReader::ExplainString("\nid,a\n\nt1\r\nc1\n1,x\n", &head);
    EXPECT_EQ(head, (std::vector<std::string>{"id,a", "t1", "c1"}));

    // The header lines are handed out only after the last row has been read, so a failed call
    // leaves the caller's list as it was.
    std::vector<std::string> untouched{"keep"};
    EXPECT_THROW(CSVReader::ExplainString("id,a\nt\nc\nbad,x\n", &untouched), TableError);
    EXPECT_EQ(untouched, std::vector<std::string>{"keep"});
}

TEST(TablesCsv, ErrorsNameTableLineAndReason) {
    struct Case {
        const char* name;
        std::string text;
        int lineNo;
        std::string line;
        std::string reason;
    } cases[] = {
        {"too many cells", "id,a,b\nt\nc\n1,x,y\n2,x,y,z\n", 5, "2,x,y,z", "more cells"},
        {"too many cells after a quoted cell", "id,a\nt\nc\n1,\"x,y\",z\n", 4, "1,\"x,y\",z",
         "more cells"},
        {"unclosed quote", "id,a,b\nt\nc\n1,\"abc,def\n", 4, "1,\"abc,def", "never closed"},
        {"lone quote at the end", "id,a\nt\nc\n1,\"\n", 4, "1,\"", "never closed"},
        {"key not a number", "id,a\nt\nc\n\n\nabc,1\n", 6, "abc,1", "not a 32-bit integer"},
        {"empty key", "id,a\nt\nc\n,1\n", 4, ",1", "not a 32-bit integer"},
        {"fractional key", "id,a\nt\nc\n1.5,1\n", 4, "1.5,1", "not a 32-bit integer"},
        {"key out of range", "id,a\nt\nc\n2147483648,1\n", 4, "2147483648,1",
         "not a 32-bit integer"},
        {"CRLF line numbers", "id,a\r\nt\r\nc\r\n1,a\r\nx\r\n", 5, "x", "not a 32-bit integer"},
        {"missing header lines", "id,a\ntypes\n", 0, "", "3 header lines"},
        {"empty text", "", 0, "", "3 header lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CSVReader::ExplainString(c.text, nullptr, "db/test");
            // Reached only if nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const TableError& e) {
            EXPECT_EQ(e.table(), "db/test");
            EXPECT_EQ(e.lineNo(), c.lineNo);
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            std::string what = e.what();
            EXPECT_NE(what.find("db/test"), std::string::npos) << what;
            // For the header errors the line is empty and this search succeeds at once; the table
            // name and reason are what those cases check.
            EXPECT_NE(what.find(c.line), std::string::npos) << what;
        }
    }
}

TEST(TablesCsv, GetSegAdvancesCellByCell) {
    const std::string line = "7,\"a,b\",,x,\"q\"";
    // Each call moves `seek` past one cell and the comma after it. The loop ends when it reaches
    // the line's length, so that is where the last call has to leave it.
    std::size_t seek = 0;
    std::vector<std::string> cells;
    while (seek < line.size()) cells.push_back(CSVReader::getSeg(seek, line));
    EXPECT_EQ(cells, (std::vector<std::string>{"7", "a,b", "", "x", "q"}));
    EXPECT_EQ(seek, line.size());

    // Index 2 is the opening quote of the second cell, which the line never closes.
    std::size_t bad = 2;
    EXPECT_THROW(CSVReader::getSeg(bad, "1,\"open"), TableError);
}

}  // namespace
}  // namespace qv
