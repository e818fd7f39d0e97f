#include "persist/bag/baggage_pd.h"

#include "persist/storage/record_decoders.h"
#include "platform/core/log.h"

namespace qv {

QV_SAVE_RECORD_DECODER(Role::baggage_pd::kFileName, &Role::baggage_pd::Decode);

Role::baggage_pd::baggage_pd()
    : Storage::fobj(kFileName),
      equipSlots(EquipSlotNum, [this] { ondirty(); }),
      bagEquipSlots(BagEquipSlotNum, [this] { ondirty(); }),
      chaiLiao(ChaiLiaoSlotNum, [this] { ondirty(); }) {}

void Role::baggage_pd::write(ByteStream& s) const {
    s.write(kVersion);
    s.write_farray(equipSlots.native());
    s.write_farray(bagEquipSlots.native());
    s.write_farray(chaiLiao.native());
}

void Role::baggage_pd::read(ByteStream& s) {
    s.readbyte();
    auto piece = [] { return std::make_unique<dbEquip>(); };
    s.read_farray(equipSlots.native(), piece);
    s.read_farray(bagEquipSlots.native(), piece);
    s.read_farray(chaiLiao.native(), [this] { return std::make_unique<Item>(this); });
}

bool Role::baggage_pd::Add2bag(Piece db) {
    if (!db) return false;
    for (int i = 0; i < bagEquipSlots.Length(); ++i) {
        if (bagEquipSlots.get(i)) continue;
        bagEquipSlots[i] = db;
        return true;
    }
    log::Error("bag full: equipment " + std::to_string(db->sdId) + " has no place");
    return false;
}

int Role::baggage_pd::Add2Equip(Piece db) {
    if (!db) return -1;
    int slot;
    switch (db->etype) {
        case 0:
            slot = stype_gun;
            break;
        case 1:
            slot = stype_cloth;
            break;
        case 2:
            slot = equipSlots.get(stype_ring1) ? stype_ring2 : stype_ring1;
            break;
        case 3:
            slot = equipSlots.get(stype_pet1) ? stype_pet2 : stype_pet1;
            break;
        default:
            return -1;
    }
    equipSlots[slot] = std::move(db);
    return slot;
}

bool Role::baggage_pd::AddItem2bag(int32_t matid, int32_t num) {
    if (matid == 0 || num == 0) return true;
    if (Stack it = GetItem(matid)) {
        it->setCount(it->count() + num);
        return true;
    }
    for (int i = 0; i < chaiLiao.Length(); ++i) {
        if (chaiLiao.get(i)) continue;
        chaiLiao[i] = std::make_shared<Item>(this, matid, num);
        return true;
    }
    log::Error("bag full: material " + std::to_string(matid) + " has no place");
    return false;
}

Role::baggage_pd::Stack Role::baggage_pd::GetItem(int32_t matSid) const {
    for (const Stack& s : chaiLiao.native())
        if (s && s->sid() == matSid) return s;
    return nullptr;
}

int32_t Role::baggage_pd::GetMatNum(int32_t matSid) const {
    Stack s = GetItem(matSid);
    return s ? s->count() : 0;
}

namespace {

// A piece as stored, without the table.
struct RawPiece : ByteStream::wrobj {
    int32_t sdId = 0, level = 0;
    void write(ByteStream& s) const override {
        s.write(sdId);
        s.write(level);
    }
    void read(ByteStream& s) override {
        s.read(sdId);
        s.read(level);
    }
};

}  // namespace

Json Role::baggage_pd::Decode(std::span<const uint8_t> payload) {
    ByteStream s(std::vector<uint8_t>(payload.begin(), payload.end()));
    Json j;
    j["version"] = s.readbyte();
    std::vector<std::unique_ptr<RawPiece>> worn(EquipSlotNum), bag(BagEquipSlotNum);
    std::vector<std::unique_ptr<Item>> mats(ChaiLiaoSlotNum);
    auto piece = [] { return std::make_unique<RawPiece>(); };
    s.read_farray(worn, piece);
    s.read_farray(bag, piece);
    s.read_farray(mats, [] { return std::make_unique<Item>(); });
    Json w = Json::array();
    for (auto& p : worn)
        w.push_back(p ? Json{{"sdId", p->sdId}, {"level", p->level}} : Json(nullptr));
    Json b = Json::array();
    for (size_t i = 0; i < bag.size(); ++i)
        if (bag[i]) b.push_back({{"place", i}, {"sdId", bag[i]->sdId}, {"level", bag[i]->level}});
    Json m = Json::array();
    for (auto& it : mats)
        m.push_back(it ? Json{{"sid", it->sid()}, {"count", it->count()}} : Json(nullptr));
    j["equipSlots"] = std::move(w);
    j["bagEquipSlots"] = std::move(b);
    j["chaiLiao"] = std::move(m);
    if (s.remaining() > 0) j["trailing_bytes"] = s.remaining();
    return j;
}

}  // namespace qv
