/*
 * Turns the "tboxes" table into typed rows and passes purchase results on to the screens that
 * grant the goods. Load parses into local objects first, then empties ProductRegistry, swaps the
 * new rows in and registers the products again, so an error while parsing leaves the old rows and
 * registry untouched. The store later calls OnBuyResult on a registered product, which forwards to
 * its widget's static handler. Pointers to rows other than the activity prices end with the next
 * successful Load.
 */
#include "store/shop/store_rows.h"

#include <set>

#include "shell/tables/cell_parsers.h"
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
// Null until the first Load, like the other pointer holders, so readers must test before use; the
// coin rows start as zeros instead.
std::unique_ptr<ChargeDiamondSD> StoreRows::charge;
std::array<std::unique_ptr<TBoxDiamondSD>, 6> StoreRows::diamonds;
std::unique_ptr<YueKaSD> StoreRows::yueka;
std::unique_ptr<LiBaoDiamondSD> StoreRows::libaoDiamond;
std::unique_ptr<LiBaoEquipSD> StoreRows::libaoEquip;
std::unique_ptr<LiBaoMatSD> StoreRows::libaoMat;
std::unique_ptr<FirstPaySD> StoreRows::firstPay;
std::map<int32_t, std::unique_ptr<ActivityPriceSD>> StoreRows::activityPrices;

// The six bundles share one handler, so the product passes itself along to tell it which amount to
// grant.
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
// The only override here that hands goodsId on; the others have no use for it.
void ActivityPriceSD::OnBuyResult(bool succ, uint32_t goodsId) {
    UIActivityPay::OnBuyResult(succ, goodsId);
}

namespace {
constexpr const char* kTable = "tboxes";

// Throwing ends the whole Load. The noreturn mark tells the compiler that Row never goes on to
// dereference a null record.
[[noreturn]] void Bad(int32_t row, const std::string& why) {
    throw TableError(kTable, "row " + std::to_string(row) + ": " + why);
}

const SdRecord& Row(const SdTable& t, int32_t key) {
    const SdRecord* r = t.Find(key);
    if (!r) Bad(key, "missing");
    return *r;
}

int32_t Int(const SdRecord& r, int32_t key, const char* col) {
    int32_t v = 0;
    if (!Util::parser(v, col, r)) Bad(key, std::string("\"") + col + "\" is not a whole number");
    return v;
}

// For optional columns: an empty cell counts as 0, but text that is present must still parse.
int32_t IntOr0(const SdRecord& r, int32_t key, const char* col) {
    if (r.Get(col).empty()) return 0;
    return Int(r, key, col);
}

// An empty cell is refused by its own test, so a missing duration cannot pass as 0; a written 0 is
// accepted.
float Hours(const SdRecord& r, int32_t key, const char* col) {
    float v = 0;
    if (!Util::parser(v, col, r) || r.Get(col).empty())
        Bad(key, std::string("\"") + col + "\" is not a number");
    if (v < 0) Bad(key, std::string("\"") + col + "\" is negative");
    return v;
}

// The base columns; the id must be there and not used by another product.
template <class P>
std::unique_ptr<P> Product(const SdRecord& r, int32_t key, std::set<std::string>& ids) {
    // Fills the base columns without ShopSku::sread, because sread registers at once and a later
    // row may still be bad. Load registers the products once all rows have passed.
    auto p = std::make_unique<P>();
    const std::string id = r.Get("iid");
    if (id.empty()) Bad(key, "no store product id (\"iid\")");
    // The set spans all product rows of one Load, so an id used by both 301 and 604 is refused. It
    // starts empty each time, so a reload may use the same ids as the rows it replaces.
    if (!ids.insert(id).second) Bad(key, "store product id " + id + " is used twice");
    p->sku = id;
    Util::parser(p->rmb, "rmb", r);
    p->title = r.Get("title");
    return p;
}
}  // namespace

void StoreRows::Load(const SdTable& t) {
    // Read everything first; keep it only when the whole table is good.
    std::set<std::string> ids;
    std::array<TBoxCoinSD, 3> nc;
    for (int i = 0; i < 3; ++i) {
        const int32_t k = 201 + i;
        const SdRecord& r = Row(t, k);
        nc[size_t(i)] = {Int(r, k, "a1"), Int(r, k, "a2"), r.Get("a3")};
        // TBoxCoin::Buy subtracts this price, so a negative one would add diamonds. Zero is
        // allowed.
        if (nc[size_t(i)].nd < 0) Bad(k, "negative price");
    }
    auto ch = std::make_unique<ChargeDiamondSD>();
    for (int i = 0; i < ChargeDiamondSD::times; ++i) {
        const int32_t k = 105 + i;
        const SdRecord& r = Row(t, k);
        ch->data[size_t(i)] = {Int(r, k, "a1"), Int(r, k, "a2"), Hours(r, k, "a3"),
                               Int(r, k, "a4")};
    }
    std::array<std::unique_ptr<TBoxDiamondSD>, 6> nd;
    for (int i = 0; i < 6; ++i) {
        const int32_t k = 301 + i;
        const SdRecord& r = Row(t, k);
        auto p = Product<TBoxDiamondSD>(r, k, ids);
        p->gd = Int(r, k, "a1");
        p->nm = Int(r, k, "a2");
        // The position, 0 for row 301 up to 5 for row 306, goes into the purchase report later.
        p->rt_idx = i;
        nd[size_t(i)] = std::move(p);
    }
    const SdRecord& ry = Row(t, 401);
    auto yk = Product<YueKaSD>(ry, 401, ids);
    yk->nm = Int(ry, 401, "a1");
    yk->dcp = Int(ry, 401, "a2");
    // Columns a3 to a7 all go through Hours, so each must be present, numeric and not negative.
    yk->lvlGetCoinTwice = Hours(ry, 401, "a3");
    yk->lvlGetSkillExpTwice = Hours(ry, 401, "a4");
    yk->tlLvlGetTwice = Hours(ry, 401, "a5");
    yk->tiRecvDiamond = Hours(ry, 401, "a6");
    yk->tiBuyYueKa = Hours(ry, 401, "a7");
    yk->desc = ry.Get("a8");
    const SdRecord& rd = Row(t, 402);
    auto ld = Product<LiBaoDiamondSD>(rd, 402, ids);
    ld->gd = Int(rd, 402, "a1");
    ld->nm = Int(rd, 402, "a2");
    ld->desc = rd.Get("a3");
    const SdRecord& re = Row(t, 403);
    auto le = Product<LiBaoEquipSD>(re, 403, ids);
    le->nm = Int(re, 403, "a1");
    // Slots 0 to 3 come from columns a2 to a5, and an empty cell leaves 0 in its slot.
    for (int i = 0; i < 4; ++i)
        le->e[size_t(i)] = IntOr0(re, 403, ("a" + std::to_string(2 + i)).c_str());
    le->desc = re.Get("a6");
    const SdRecord& rm = Row(t, 404);
    auto lm = Product<LiBaoMatSD>(rm, 404, ids);
    lm->nm = Int(rm, 404, "a1");
    for (int i = 0; i < 4; ++i)
        lm->m[size_t(i)] = IntOr0(rm, 404, ("a" + std::to_string(2 + i)).c_str());
    lm->mc = Int(rm, 404, "a6");
    lm->rt_h = Hours(rm, 404, "a7");
    lm->desc = rm.Get("a8");
    const SdRecord& rf = Row(t, 501);
    auto fp = Product<FirstPaySD>(rf, 501, ids);
    fp->gd = Int(rf, 501, "a1");
    fp->coin = Int(rf, 501, "a2");
    fp->equip = Int(rf, 501, "a3");
    std::map<int32_t, std::unique_ptr<ActivityPriceSD>> ap;
    for (int32_t k = 601; k <= 604; ++k) ap[k] = Product<ActivityPriceSD>(Row(t, k), k, ids);

    // All good: replace the rows and rebuild the registry in row order.
    ProductRegistry::ClearAllSkus();
    // Parsing is over, so no bad row can stop the swap halfway. The registry must be empty by now:
    // the old products are destroyed below, and their ids would make Register ignore new products
    // with the same ids.
    coins = nc;
    charge = std::move(ch);
    diamonds = std::move(nd);
    yueka = std::move(yk);
    libaoDiamond = std::move(ld);
    libaoEquip = std::move(le);
    libaoMat = std::move(lm);
    firstPay = std::move(fp);
    // Registration comes after the moves, so the registry points at objects the static holders
    // own. Moving a unique_ptr does not move the object itself.
    for (auto& p : diamonds) ProductRegistry::Register(p.get());
    for (ShopSku* p : std::initializer_list<ShopSku*>{
             yueka.get(), libaoDiamond.get(), libaoEquip.get(), libaoMat.get(), firstPay.get()})
        ProductRegistry::Register(p);
    // Activity prices: read on the first load of a run; later loads keep the
    // same objects (an activity may be paying) and register them again.
    if (activityPrices.empty()) {
        // A load after Clear takes this path too, since Clear empties the map.
        activityPrices = std::move(ap);
    } else {
        for (auto& [k, p] : ap)
            if (auto it = activityPrices.find(k); it != activityPrices.end()) {
                // Values are copied into the existing object so that pointers from ActivityPrice
                // stay valid. The id may change here because the object is unregistered at this
                // moment; changing it while registered would leave allSkus with the old id.
                it->second->sku = p->sku;
                it->second->rmb = p->rmb;
                it->second->title = p->title;
            } else {
                activityPrices[k] = std::move(p);
            }
    }
    for (auto& [k, p] : activityPrices) ProductRegistry::Register(p.get());
}

void StoreRows::Clear() {
    // Emptying the registry first means it never points at a product being destroyed below. Unlike
    // Load, this also destroys the activity prices, so pointers from ActivityPrice end here.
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

// The row key is the id: 602 finds the product of row 602, while an unknown id such as 0 gives
// null. The holder keeps ownership.
const ActivityPriceSD* StoreRows::ActivityPrice(uint32_t pid) {
    auto it = activityPrices.find(int32_t(pid));
    return it == activityPrices.end() ? nullptr : it->second.get();
}

}  // namespace qv
