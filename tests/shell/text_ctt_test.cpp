/*
 * Checks that the named accessors in ctt read the right rows of the text table, that the bounty
 * text gets its number filled in, and that an absent row is handled. Each test loads a small table
 * of its own with ctt::Load before it calls an accessor, then looks at the returned text and the
 * errors the fixture captured.
 */
#include "text_fixture.h"

namespace qv {
namespace {

using testing::TextTest;

// Each row's text names its own id, so an accessor reading the wrong row shows.
SdTable NumberedErrcode() {
    std::string csv = "id,desc\nint,string\ncode texts\n";
    // Ids 0 to 79 cover the highest row asked for below, 78.
    for (int id = 0; id < 80; ++id) csv += std::to_string(id) + ",row" + std::to_string(id) + "\n";
    return CSVReader::ExplainString(csv);
}

TEST_F(TextTest, NamedAccessorsReadTheirRows) {
    ctt::Load(NumberedErrcode());
    struct Case {
        // A plain function pointer fits only accessors without arguments, so the bounty text has
        // its own test.
        std::string (*get)();
        int row;
    } cases[] = {
        {ctt::ydxbs, 18},         {ctt::ydxjb, 19},           {ctt::gmwc, 20},
        {ctt::queding, 21},       {ctt::buytili, 23},         {ctt::gettili, 24},
        {ctt::rd_err, 25},        {ctt::dijizhang, 30},       {ctt::lifeAdd, 32},
        {ctt::lifeDec, 33},       {ctt::atkAdd, 34},          {ctt::atkDec, 35},
        {ctt::upAtkTip, 36},      {ctt::cd_reward, 38},       {ctt::equip, 39},
        {ctt::unequip, 40},       {ctt::tishi, 43},           {ctt::quxiao, 44},
        {ctt::load_ad_err, 47},   {ctt::look_ad_breaked, 48}, {ctt::ad_readying, 49},
        {ctt::netconnecting, 50}, {ctt::adloading, 51},       {ctt::billing, 52},
        {ctt::optoomuch, 53},     {ctt::purchasing, 55},      {ctt::ProductsRequesting, 66},
        {ctt::ReEnterGame, 67},   {ctt::NeedNet, 68},         {ctt::LogoutChkText, 74},
        {ctt::tip_exit_fire, 76}, {ctt::remain_times, 77},    {ctt::remain_get_times, 78},
    };
    for (const auto& c : cases) EXPECT_EQ(c.get(), "row" + std::to_string(c.row));
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextTest, BountyTextFillsTheNumberAndBreaksTheLine) {
    // The doubled backslash puts a backslash and an n into the cell, and the accessor's result has
    // a real line break there.
    ctt::Load(Table("id,desc\nint,string\nc\n31,Beat & of & \\nto claim\n"));
    EXPECT_EQ(ctt::ji_bai_di_n_guan_boss("3"), "Beat 3 of 3 \nto claim");
    // A replacement that itself holds "&" is not replaced again.
    EXPECT_EQ(ctt::ji_bai_di_n_guan_boss("&&"), "Beat && of && \nto claim");
}

TEST_F(TextTest, MissingTextRowIsLoggedAndEmpty) {
    ctt::Load(Table("id,desc\nint,string\nc\n21,OK\n"));
    EXPECT_EQ(ctt::cstr(21), "OK");
    // This accessor reads row 50, which the table lacks.
    EXPECT_EQ(ctt::netconnecting(), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("50"), std::string::npos);
}

}  // namespace
}  // namespace qv
