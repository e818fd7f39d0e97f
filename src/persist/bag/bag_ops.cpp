// The bag's operations on the profile: adding, wearing, taking off and
// sorting pieces, and the material stacks.
#include <algorithm>
#include <array>

#include "persist/bag/bag_events.h"
#include "persist/bag/baggage_pd.h"
#include "persist/equip/equip_sd.h"
#include "platform/core/log.h"
#include "services/analytics/data_report.h"
#include "shell/tables/table_error.h"
#include "shell/text/ctt.h"

namespace qv {
namespace {

using Piece = Role::PiecePtr;

// UnEquip asks this before it clears a worn slot, because a refusal from Add2bag would come after
// the piece had already left the slot.
bool HasFreeBagPlace() {
    for (const Piece& p : Role::bag->bagEquipSlots.native())
        if (!p) return true;
    return false;
}

// Restores a record's ignoredirty however the scope is left.
struct IgnoreDirty {
    explicit IgnoreDirty(Storage::fobj& r) : r_(r), was_(r.ignoredirty) { r.ignoredirty = true; }
    // Puts back the earlier value rather than false, so a scope nested in another leaves the outer
    // one in force.
    ~IgnoreDirty() { r_.ignoredirty = was_; }
    Storage::fobj& r_;
    bool was_;
};

// The bag place holding the piece (the last one), or -1.
int PlaceOf(const Piece& e) {
    // Pointers are compared, not ids, so two pieces of one id and level stay distinct. A null
    // argument would match an empty place, which is why callers rule it out first.
    int place = -1;
    for (int i = 0; i < Role::bag->bagEquipSlots.Length(); ++i)
        if (Role::bag->bagEquipSlots.get(i) == e) place = i;
    return place;
}

// After a piece was put on: the worn pieces go to analytics, the bag screen
// redraws.
void WornChanged() {
    // Empty slots keep their zeroed entry, so the position in the array still tells the slot. The
    // array size must not fall below EquipSlotNum.
    std::array<DataReport::EquipSlot, 6> worn{};
    for (int i = 0; i < Role::EquipSlotNum; ++i)
        if (Piece p = Role::bag->equipSlots.get(i)) worn[size_t(i)] = {p->sdId, p->level};
    DataReport::RbEquipPlaces(worn);
    BagEvents::changed.Emit();
}

}  // namespace

// An empty result marks a type that cannot be worn; equip, EquipInSlot and EquipHasEmptySlot all
// refuse on it.
std::vector<int> Role::SlotsOf(int etype) {
    switch (etype) {
        case EquipSD::etype_gun:
            return {Role::stype_gun};
        case EquipSD::etype_cloth:
            return {Role::stype_cloth};
        case EquipSD::etype_ring:
            return {Role::stype_ring1, Role::stype_ring2};
        case EquipSD::etype_pet:
            return {Role::stype_pet1, Role::stype_pet2};
        default:
            return {};
    }
}

bool Role::Add2bag(const PiecePtr& db) {
    return bag && bag->Add2bag(db);
}

Role::PiecePtr Role::Add2bag(int32_t equipSid) {
    if (!bag) return nullptr;
    PiecePtr piece;
    try {
        piece = std::make_shared<dbEquip>(equipSid, 0);
    } catch (const TableError& e) {
        log::Error(std::string("bag: cannot make equipment: ") + e.what());
        return nullptr;
    }
    piece->IsNew = true;
    // The signal follows a successful placement only, so a full bag returns null and raises no
    // "new" flag.
    if (!bag->Add2bag(piece)) return nullptr;
    BagEvents::newEquip.Emit();
    return piece;
}

std::vector<int32_t> Role::AddEquips(const std::vector<int32_t>& equipSids) {
    std::vector<int32_t> left;
    // Each entry is one piece, so repeats count separately: {5, 5} with a single free place adds
    // one piece and returns {5}.
    for (int32_t id : equipSids)
        if (!Add2bag(id)) left.push_back(id);
    return left;
}

bool Role::RmvEquipFromBag(const dbEquip* s) {
    if (!bag || !s) return false;
    for (int i = 0; i < bag->bagEquipSlots.Length(); ++i)
        if (bag->bagEquipSlots.get(i).get() == s) {
            // This drops the bag's reference, so `s` may dangle afterwards unless the caller holds
            // a PiecePtr of its own. Worn pieces are not searched and give false.
            bag->bagEquipSlots[i] = nullptr;
            return true;
        }
    return false;
}

// Gives 0 for a worn piece and 1 for everything else, including a null piece or a missing bag, so
// 1 does not prove that the piece lies in the bag.
int Role::WhereEquip(const dbEquip* e) {
    if (bag && e)
        for (const Piece& p : bag->equipSlots.native())
            if (p.get() == e) return 0;
    return 1;
}

int Role::Add2Equip(const PiecePtr& db) {
    return bag ? bag->Add2Equip(db) : -1;
}

bool Role::EquipHasEmptySlot(int etype) {
    const std::vector<int> slots = SlotsOf(etype);
    if (slots.empty()) {
        log::Error("equip etype error");
        return false;
    }
    if (!bag) return false;
    for (int s : slots)
        if (!bag->equipSlots.get(s)) return true;
    return false;
}

bool Role::equip(const PiecePtr& e) {
    if (!bag || !e || !e->known() || SlotsOf(e->etype).empty()) return false;
    const int place = PlaceOf(e);
    if (place < 0) return false;
    // Freeing the piece's own place first lets a swap succeed in a full bag, since the piece taken
    // off below needs a place.
    bag->bagEquipSlots[place] = nullptr;
    // With every slot of the type taken, the weakest worn piece comes off, which leaves the gap
    // Add2Equip then fills. Passing false avoids a redraw halfway; WornChanged sends the one at
    // the end.
    if (!EquipHasEmptySlot(e->etype)) UnEquipBySlotType(e->etype, false);
    Add2Equip(e);
    e->attach();
    WornChanged();
    return true;
}

bool Role::EquipInSlot(const PiecePtr& e, int slot) {
    if (!bag || !e || !e->known()) return false;
    const std::vector<int> slots = SlotsOf(e->etype);
    // The slot must belong to the piece's type: a pet, whose slots are 4 and 5, is refused slot 2.
    if (std::find(slots.begin(), slots.end(), slot) == slots.end()) return false;
    const int place = PlaceOf(e);
    if (place < 0) return false;
    // The piece's own place is free now, so the one it replaces always fits.
    bag->bagEquipSlots[place] = nullptr;
    if (Piece old = bag->equipSlots.get(slot)) {
        bag->equipSlots[slot] = nullptr;
        bag->Add2bag(old);
        old->detach();
    }
    bag->equipSlots[slot] = e;
    e->attach();
    WornChanged();
    return true;
}

// Takes off the worn piece of that type with the lowest attriAdd. On a tie the earlier slot loses
// its piece, so two rings at 12 free the first ring slot. False when nothing of the type is worn.
bool Role::UnEquipBySlotType(int etype, bool updateBag) {
    if (!bag) return false;
    Piece weakest;
    for (int s : SlotsOf(etype)) {
        Piece p = bag->equipSlots.get(s);
        if (p && (!weakest || p->attriAdd < weakest->attriAdd)) weakest = p;
    }
    return weakest && UnEquip(weakest, updateBag);
}

bool Role::UnEquip(const PiecePtr& e, bool updateBag) {
    if (!bag || !e) return false;
    int slot = -1;
    for (int i = 0; i < bag->equipSlots.Length(); ++i)
        if (bag->equipSlots.get(i) == e) slot = i;
    if (slot < 0) return false;
    if (!HasFreeBagPlace()) {
        log::Warn("bag full: equipment " + std::to_string(e->sdId) + " stays worn");
        ErrorTip(ctt::bag_full());
        return false;
    }
    // Room was confirmed above, so Add2bag cannot refuse here and the piece always has an owner in
    // the bag once it leaves the slot.
    bag->equipSlots[slot] = nullptr;
    bag->Add2bag(e);
    e->detach();
    if (updateBag) BagEvents::changed.Emit();
    return true;
}

// The lowest main stat among the worn pieces of a type, or -1 as soon as one of its slots is
// empty: rings at 30 and 12 give 12, a single ring at 30 gives -1.
int32_t Role::GetEquipedAttriAddBySlotType(int etype) {
    if (!bag) return -1;
    int32_t least = -1;
    bool any = false;
    for (int s : SlotsOf(etype)) {
        Piece p = bag->equipSlots.get(s);
        if (!p) return -1;
        if (!any || p->attriAdd < least) least = p->attriAdd;
        any = true;
    }
    return any ? least : -1;
}

bool Role::AddItem2bag(int32_t matid, int32_t num) {
    return bag && bag->AddItem2bag(matid, num);
}

// Adds one unit per entry, so a repeated id raises the same stack again; only ids that found no
// place come back.
std::vector<int32_t> Role::AddItems(const std::vector<int32_t>& list) {
    std::vector<int32_t> left;
    for (int32_t id : list)
        if (!AddItem2bag(id, 1)) left.push_back(id);
    return left;
}

std::shared_ptr<Item> Role::GetItem(int32_t matSid) {
    return bag ? bag->GetItem(matSid) : nullptr;
}

int32_t Role::GetMatNum(int32_t matSid) {
    return bag ? bag->GetMatNum(matSid) : 0;
}

// Clears whole stacks whatever their count, and goes on through all places instead of stopping at
// the first match.
void Role::RmvItem(int32_t sid) {
    if (!bag) return;
    for (int i = 0; i < bag->chaiLiao.Length(); ++i)
        if (auto s = bag->chaiLiao.get(i); s && s->sid() == sid) bag->chaiLiao[i] = nullptr;
}

// Groups the pieces by type, orders each group by quality, and writes them back from the first
// place on, so the empty places end up last.
bool Role::SortBagAsQuality(bool isInvSort) {
    if (!bag) return false;
    // Gun, cloth, ring, pet, then pieces of no known type.
    std::array<std::vector<Piece>, 5> lists;
    for (const Piece& p : bag->bagEquipSlots.native()) {
        if (!p) continue;
        // Anything outside 0..3 goes to the last list, which keeps the index inside the array;
        // unknown pieces carry type -1.
        const bool typed = p->known() && p->etype >= 0 && p->etype <= 3;
        lists[typed ? size_t(p->etype) : 4].push_back(p);
    }
    // The direction flips quality only, while ids rise either way. Pieces (quality 3, id 20), (5,
    // 11), (3, 10) come out as 11, 10, 20 by default and as 10, 20, 11 when inverted.
    for (auto& l : lists)
        std::stable_sort(l.begin(), l.end(), [isInvSort](const Piece& a, const Piece& b) {
            if (a->quality != b->quality)
                return isInvSort ? a->quality < b->quality : a->quality > b->quality;
            return a->sdId < b->sdId;
        });
    IgnoreDirty quiet(*bag);
    std::vector<Piece>& places = bag->bagEquipSlots.native();
    // The lists share ownership of the pieces, so emptying the places destroys none. They came
    // from these same places, so `at` cannot run past the end.
    std::fill(places.begin(), places.end(), nullptr);
    size_t at = 0;
    for (auto& l : lists)
        for (Piece& p : l) places[at++] = std::move(p);
    return true;
}

// Hands every worn piece to the wearer at each call without checking whether it is already on, so
// call it for a wearer that has none of them yet.
void Role::AttachWornEquips() {
    if (!bag) return;
    for (const Piece& p : bag->equipSlots.native())
        if (p) p->attach();
}

}  // namespace qv
