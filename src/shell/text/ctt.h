#pragma once
// ctt: the texts that code shows (tips, dialog buttons, messages), rows of the
// "errcode" table of the language in use, column "desc". Each named accessor
// returns one fixed row; `cstr` reads any row.
// A row missing from the table is a content error: it is logged and the empty
// text is returned.
// Lifetime: static holder, replaced on each load. Threading: main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/tables/sd_table.h"

namespace qv {

class ctt {
  public:
    static SdTable table;
    // Takes a loaded "errcode" table.
    static void Load(const SdTable& t) { table = t; }

    static std::string cstr(int32_t id);
    static bool Has(int32_t id);

    static std::string ydxbs() { return cstr(18); }
    static std::string ydxjb() { return cstr(19); }
    static std::string gmwc() { return cstr(20); }
    static std::string queding() { return cstr(21); }
    static std::string buytili() { return cstr(23); }
    static std::string gettili() { return cstr(24); }
    static std::string rd_err() { return cstr(25); }
    // A save that failed and is tried again.
    static std::string save_err() { return cstr(87); }
    // Chapter title; the caller puts the chapter number in place of "&".
    static std::string dijizhang() { return cstr(30); }
    // Bounty text: "&" becomes `nstr`, the two characters "\n" a line feed.
    static std::string ji_bai_di_n_guan_boss(std::string_view nstr);
    static std::string lifeAdd() { return cstr(32); }
    static std::string lifeDec() { return cstr(33); }
    static std::string atkAdd() { return cstr(34); }
    static std::string atkDec() { return cstr(35); }
    static std::string upAtkTip() { return cstr(36); }
    static std::string cd_reward() { return cstr(38); }
    static std::string equip() { return cstr(39); }
    static std::string unequip() { return cstr(40); }
    static std::string tishi() { return cstr(43); }
    static std::string quxiao() { return cstr(44); }
    static std::string load_ad_err() { return cstr(47); }
    static std::string look_ad_breaked() { return cstr(48); }
    static std::string ad_readying() { return cstr(49); }
    static std::string netconnecting() { return cstr(50); }
    static std::string adloading() { return cstr(51); }
    static std::string no_ad_service() { return cstr(79); }
    static std::string billing() { return cstr(52); }
    static std::string optoomuch() { return cstr(53); }
    static std::string purchasing() { return cstr(55); }
    static std::string ProductsRequesting() { return cstr(66); }
    static std::string ReEnterGame() { return cstr(67); }
    static std::string NeedNet() { return cstr(68); }
    static std::string LogoutChkText() { return cstr(74); }
    static std::string tip_exit_fire() { return cstr(76); }
    static std::string remain_times() { return cstr(77); }
    static std::string remain_get_times() { return cstr(78); }
    static std::string bag_full() { return cstr(80); }
    static std::string no_stamina() { return cstr(14); }
    static std::string next_stamina() { return cstr(82); }
    static std::string run_stamina() { return cstr(83); }
    static std::string no_diamonds() { return cstr(84); }
    static std::string chapter_locked() { return cstr(85); }
    static std::string hard_locked() { return cstr(86); }
    // A story of a chapter not reached; "&" is the chapter that opens it.
    static std::string story_locked() { return cstr(88); }
    // The name of a coin reward (15 names diamonds).
    static std::string coins() { return cstr(89); }
    static std::string diamonds() { return cstr(15); }
    // The sign-in calendar once today's gift is taken.
    static std::string sign_tomorrow() { return cstr(90); }

    // Every row the accessors above and the screens read, for content checks.
    static const std::vector<int32_t>& UsedRows();
};

// Replaces every `from` in `text` by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace qv
