/*
 * Turns the "tboxes" table into the typed rows the shop widgets read, and routes each product's
 * purchase result to its screen. Load builds everything in local variables first, so an exception
 * on the way leaves the current rows and the registry as they were. Only then does it empty
 * ProductRegistry, swap the rows in and register the products again. Equipment and material ids
 * are checked against EquipSD and ItemSD, so those tables must be filled before Load runs.
 */
#include "store/shop/store_rows.h"

#include <set>

#include "persist/bag/item_sd.h"
#include "persist/equip/equip_sd.h"
#include "shell/tables/cell_parsers.h"
#include "shell/tables/table_check.h"
#include "shell/tables/table_error.h"
#include "store/activity/ui_activity_pay.h"
#include "store/firstpay/ui_first_pay.h"
#include "store/shop/tbox_diamond.h"
#include "store/shop/tbox_libao_diamond.h"
#include "store/shop/tbox_libao_equip.h"
#include "store/shop/tbox_libao_mat.h"
#include "store/shop/tbox_libao_yueka.h"

namespace qv {

std::array<TBoxCoinSD, 3> StoreRows::coins;
std::unique_ptr<ChargeDiamondSD> StoreRows::charge;
std::array<std::unique_ptr<TBoxDiamondSD>, 6> StoreRows::diamonds;
std::unique_ptr<YueKaSD> StoreRows::yueka;
std::unique_ptr<LiBaoDiamondSD> StoreRows::libaoDiamond;
std::unique_ptr<LiBaoEquipSD> StoreRows::libaoEquip;
std::unique_ptr<LiBaoMatSD> StoreRows::libaoMat;
std::unique_ptr<FirstPaySD> StoreRows::firstPay;
std::map<int32_t, std::unique_ptr<ActivityPriceSD>> StoreRows::activityPrices;

// The six bundles share one handler, so the row passes itself along to tell which bundle was
// bought.
void TBoxDiamondSD::OnBuyResult(bool succ, uint32_t) {
    TBoxDiamond::Bought(*this, succ);
}
void YueKaSD::OnBuyResult(bool succ, uint32_t) {
    TBoxLiBaoYueKa::OnBuyResult(succ);
}
void LiBaoDiamondSD::OnBuyResult(bool succ, uint32_t) {
    TBoxLiBaoDiamond::OnBuyResult(succ);
}
void LiBaoEquipSD::OnBuyResult(bool succ, uint32_t) {
    TBoxLiBaoEquip::OnBuyResult(succ);
}
void LiBaoMatSD::OnBuyResult(bool succ, uint32_t) {
    TBoxLiBaoMat::OnBuyResult(succ);
}
void FirstPaySD::OnBuyResult(bool succ, uint32_t) {
    UIFirstPay::OnBuyResult(succ);
}
// The only handler here that passes goodsId on; the other products ignore it.
void ActivityPriceSD::OnBuyResult(bool succ, uint32_t goodsId) {
    UIActivityPay::OnBuyResult(succ, goodsId);
}

namespace {
constexpr const char* kTable = "tboxes";

[[noreturn]] void Missing(int32_t row) {
    throw TableError(kTable, "row " + std::to_string(row) + ": missing");
}

// Throws for an absent key, which is why Load may dereference t.Find with the same key afterwards
// without a check. Load calls it outside OrLeftOut, so an absent row is not treated as a bad cell.
RowCells Row(const SdTable& t, int32_t key) {
    const SdRecord* r = t.Find(key);
    if (!r) Missing(key);
    return RowCells(kTable, key, *r);
}

// Hours of a period or a multiplier: a number of at least 0.
float Hours(const RowCells& r, const char* col) {
    // The upper limit of 1e6 hours is 3.6e9 seconds, which still fits the uint32_t that
    // shop::HoursToSec returns.
    return r.Number(col, 0, 1e6f);
}

// The base columns; the id must be there and not used by another product.
template <class P>
std::unique_ptr<P> Product(const RowCells& r, const SdRecord& row, std::set<std::string>& ids) {
    auto p = std::make_unique<P>();
    const std::string id = r.Text("iid");
    if (id.empty()) r.Fail("iid", "no store product id");
    // Only checks the id; the caller adds it to the set once the whole row is read.
    if (ids.count(id)) r.Fail("iid", "store product id " + id + " is used twice");
    p->sku = id;
    Util::parser(p->rmb, "rmb", row);
    p->title = r.Text("title");
    return p;
}

// Runs `read` for one row; a bad cell leaves the row out (reported) and
// gives none. A missing row still stops the load.
template <class F>
auto OrLeftOut(F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const CellError& e) {
        TableProblems::Skipped(e);
        // The empty value is what callers test for: a null pointer for a product, false for an
        // exchange step, a TBoxCoinSD with ok false for a coin bundle.
        return {};
    }
}

// The equipment and material ids a pack grants.
const SdTable& Equipment() {
    return EquipSD::table;
}
const SdTable& Materials() {
    return ItemSD::table;
}
}  // namespace

void StoreRows::Load(const SdTable& t) {
    // Read everything first; keep it only when no required row is missing.
    // A row with a bad cell is left out: its product is not sold.
    std::set<std::string> ids;
    // Claims the id only for a row that was kept. A row dropped for a later bad cell leaves its id
    // free for another product.
    auto take = [&](const auto& p) {
        if (p) ids.insert(p->sku);
    };
    std::array<TBoxCoinSD, 3> nc;
    for (int i = 0; i < 3; ++i) {
        const RowCells r = Row(t, 201 + i);
        nc[size_t(i)] = OrLeftOut([&]() -> TBoxCoinSD {
            // The final true sets ok, and is reached only when all three cells were read.
            return {r.Int("a1"), r.Int("a2"), r.Text("a3"), true};
        });
    }
    std::unique_ptr<ChargeDiamondSD> ch = std::make_unique<ChargeDiamondSD>();
    for (int i = 0; i < ChargeDiamondSD::times; ++i) {
        const RowCells r = Row(t, 105 + i);
        const bool ok = OrLeftOut([&]() -> bool {
            // Column a4 is given its own range up to INT32_MAX, while a1 and a2 keep the default
            // limits of Int.
            ch->data[size_t(i)] = {r.Int("a1"), r.Int("a2"), Hours(r, "a3"),
                                   r.Int("a4", 0, INT32_MAX)};
            return true;
        });
        // One bad step drops the whole exchange, not just that step. The loop must then stop,
        // because the next step would write through the null ch.
        if (!ok) ch.reset();
        if (!ch) break;
    }
    std::array<std::unique_ptr<TBoxDiamondSD>, 6> nd;
    for (int i = 0; i < 6; ++i) {
        const int32_t k = 301 + i;
        const RowCells r = Row(t, k);
        nd[size_t(i)] = OrLeftOut([&] {
            auto p = Product<TBoxDiamondSD>(r, *t.Find(k), ids);
            p->gd = r.Int("a1");
            p->nm = r.Int("a2");
            // Keeps the position beside the row, so the purchase report can name the bundle: row
            // 303 has rt_idx 2.
            p->rt_idx = i;
            return p;
        });
        take(nd[size_t(i)]);
    }
    const RowCells ry = Row(t, 401);
    auto yk = OrLeftOut([&] {
        auto p = Product<YueKaSD>(ry, *t.Find(401), ids);
        p->nm = ry.Int("a1");
        p->dcp = ry.Int("a2");
        p->lvlGetCoinTwice = Hours(ry, "a3");
        p->lvlGetSkillExpTwice = Hours(ry, "a4");
        p->tlLvlGetTwice = Hours(ry, "a5");
        p->tiRecvDiamond = Hours(ry, "a6");
        p->tiBuyYueKa = Hours(ry, "a7");
        p->desc = ry.Text("a8");
        return p;
    });
    take(yk);
    const RowCells rd = Row(t, 402);
    auto ld = OrLeftOut([&] {
        auto p = Product<LiBaoDiamondSD>(rd, *t.Find(402), ids);
        p->gd = rd.Int("a1");
        p->nm = rd.Int("a2");
        p->desc = rd.Text("a3");
        return p;
    });
    take(ld);
    const RowCells re = Row(t, 403);
    auto le = OrLeftOut([&] {
        auto p = Product<LiBaoEquipSD>(re, *t.Find(403), ids);
        p->nm = re.Int("a1");
        // The ids sit in a2 to a5: i = 0 reads a2 and i = 3 reads a5. One unknown id leaves out
        // the whole pack.
        for (int i = 0; i < 4; ++i)
            p->e[size_t(i)] = re.Id("a" + std::to_string(2 + i), Equipment(), "equipment");
        p->desc = re.Text("a6");
        return p;
    });
    take(le);
    const RowCells rm = Row(t, 404);
    auto lm = OrLeftOut([&] {
        auto p = Product<LiBaoMatSD>(rm, *t.Find(404), ids);
        p->nm = rm.Int("a1");
        // Same columns as the equipment pack, but a slot holding 0 skips the lookup and keeps the
        // 0 that m starts with.
        for (int i = 0; i < 4; ++i)
            if (const std::string col = "a" + std::to_string(2 + i); rm.IntOr(col, 0) != 0)
                p->m[size_t(i)] = rm.Id(col, Materials(), "material");  // 0: an empty slot
        p->mc = rm.Int("a6", 1);
        p->rt_h = Hours(rm, "a7");
        p->desc = rm.Text("a8");
        return p;
    });
    take(lm);
    const RowCells rf = Row(t, 501);
    auto fp = OrLeftOut([&] {
        auto p = Product<FirstPaySD>(rf, *t.Find(501), ids);
        p->gd = rf.Int("a1");
        p->coin = rf.Int("a2");
        p->equip = rf.Id("a3", Equipment(), "equipment");
        return p;
    });
    take(fp);
    std::map<int32_t, std::unique_ptr<ActivityPriceSD>> ap;
    for (int32_t k = 601; k <= 604; ++k) {
        const RowCells r = Row(t, k);
        auto p = Product<ActivityPriceSD>(r, *t.Find(k), ids);
        ids.insert(p->sku);
        ap[k] = std::move(p);
    }

    // Good enough to run: replace the rows and rebuild the registry in row
    // order, leaving out the products whose rows were bad.
    ProductRegistry::ClearAllSkus();
    // These assignments destroy the previous product objects. The registry holds plain pointers to
    // them, so it has to be emptied before this point.
    coins = nc;
    charge = std::move(ch);
    diamonds = std::move(nd);
    yueka = std::move(yk);
    libaoDiamond = std::move(ld);
    libaoEquip = std::move(le);
    libaoMat = std::move(lm);
    firstPay = std::move(fp);
    // Registers the objects now owned by the holders; moving a unique_ptr does not move its
    // object, so these pointers stay good until the next Load or Clear.
    for (auto& p : diamonds)
        if (p) ProductRegistry::Register(p.get());
    for (ShopSku* p : std::initializer_list<ShopSku*>{
             yueka.get(), libaoDiamond.get(), libaoEquip.get(), libaoMat.get(), firstPay.get()})
        if (p) ProductRegistry::Register(p);
    // Activity prices: read on the first load of a run; later loads keep the
    // same objects (an activity may be paying) and register them again.
    if (activityPrices.empty()) {
        activityPrices = std::move(ap);
    } else {
        // For a key already held, only the three base fields are copied over. A pointer handed out
        // earlier for row 602 thus stays valid and sees the new price, while the freshly read
        // object is dropped with ap.
        for (auto& [k, p] : ap)
            if (auto it = activityPrices.find(k); it != activityPrices.end()) {
                it->second->sku = p->sku;
                it->second->rmb = p->rmb;
                it->second->title = p->title;
            } else {
                activityPrices[k] = std::move(p);
            }
    }
    // Has to follow the merge, since Register goes by the product id and the merge may have
    // changed it.
    for (auto& [k, p] : activityPrices) ProductRegistry::Register(p.get());
}

// Unlike Load, this also destroys the activity prices, so pointers obtained from ActivityPrice do
// not survive it. The registry is emptied first for the same reason as in Load.
void StoreRows::Clear() {
    ProductRegistry::ClearAllSkus();
    coins = {};
    charge.reset();
    for (auto& d : diamonds) d.reset();
    yueka.reset();
    libaoDiamond.reset();
    libaoEquip.reset();
    libaoMat.reset();
    firstPay.reset();
    activityPrices.clear();
}

// Takes the row key itself, 601 to 604, and gives null for any other. The result stays valid
// across later loads.
const ActivityPriceSD* StoreRows::ActivityPrice(uint32_t pid) {
    auto it = activityPrices.find(int32_t(pid));
    return it == activityPrices.end() ? nullptr : it->second.get();
}

}  // namespace qv
