#include "persist/profile/chunks.h"

#include <algorithm>

namespace qv::pd {
namespace {

constexpr uint8_t kV0 = 0;

}  // namespace

void TBoxBJ1::write(ByteStream& s) const {
    s.write(kV0);
    s.write(PreRollTime);
    s.write(RollTimes);
}
void TBoxBJ1::read(ByteStream& s) {
    s.readbyte();
    s.read(PreRollTime);
    s.read(RollTimes);
}
Json TBoxBJ1::ToJson() const {
    return {{"PreRollTime", PreRollTime}, {"RollTimes", RollTimes}};
}

void TBoxBJ2::write(ByteStream& s) const {
    s.write(kV0);
    s.write(PreRollTime);
    s.write(RollTimes);
    s.write(FreeRollTime);
}
void TBoxBJ2::read(ByteStream& s) {
    s.readbyte();
    s.read(PreRollTime);
    s.read(RollTimes);
    s.read(FreeRollTime);
}
Json TBoxBJ2::ToJson() const {
    return {{"PreRollTime", PreRollTime}, {"RollTimes", RollTimes}, {"FreeRollTime", FreeRollTime}};
}

void LiBaoYueKa::write(ByteStream& s) const {
    s.write(kV0);
    s.write(RecvDiamondTime);
    s.write(BuyYueKaTime);
}
void LiBaoYueKa::read(ByteStream& s) {
    s.readbyte();
    s.read(RecvDiamondTime);
    s.read(BuyYueKaTime);
}
Json LiBaoYueKa::ToJson() const {
    return {{"RecvDiamondTime", RecvDiamondTime}, {"BuyYueKaTime", BuyYueKaTime}};
}

void LiBaoCharge::write(ByteStream& s) const {
    s.write(kV0);
    s.write(ChargeTimes);
}
void LiBaoCharge::read(ByteStream& s) {
    s.readbyte();
    s.read(ChargeTimes);
}
Json LiBaoCharge::ToJson() const {
    return {{"ChargeTimes", ChargeTimes}};
}

void LiBaoMat::write(ByteStream& s) const {
    s.write(kV0);
    s.write(PreChargeTime);
}
void LiBaoMat::read(ByteStream& s) {
    s.readbyte();
    s.read(PreChargeTime);
}
Json LiBaoMat::ToJson() const {
    return {{"PreChargeTime", PreChargeTime}};
}

void DaySign::SetRecvPos(uint32_t v) {
    if (RecvPos == uint8_t(v)) return;
    RecvPos = uint8_t(v);
    ondirty();
}
void DaySign::SetRecvDay(uint32_t v) {
    if (RecvDay == v) return;
    RecvDay = v;
    ondirty();
}
void DaySign::SetSignTotal(uint32_t v) {
    if (SignTotal == uint8_t(v)) return;
    SignTotal = uint8_t(v);
    ondirty();
}
void DaySign::write(ByteStream& s) const {
    s.write(kV0);
    s.write(RecvPos);
    s.write(RecvDay);
    s.write(uint32_t(SignTotal));
}
void DaySign::read(ByteStream& s) {
    s.readbyte();
    RecvPos = s.readbyte();
    s.read(RecvDay);
    SignTotal = uint8_t(s.unpack());
}
Json DaySign::ToJson() const {
    return {{"RecvPos", RecvPos}, {"RecvDay", RecvDay}, {"SignTotal", SignTotal}};
}

void ChargeDiamond::write(ByteStream& s) const {
    s.write(kVersion);
    s.write(PreChargeTime);
    s.write(TimesCharged);
}
void ChargeDiamond::read(ByteStream& s) {
    const uint8_t v = s.readbyte();
    s.read(PreChargeTime);
    if (v == 0) return;
    s.read(TimesCharged);
    if (v == 2) s.unpack();
}
Json ChargeDiamond::ToJson() const {
    return {{"PreChargeTime", PreChargeTime}, {"TimesCharged", TimesCharged}};
}

bool Wanted::HasRecved(uint32_t sid) const {
    return std::find(mStats.begin(), mStats.end(), sid) != mStats.end();
}
void Wanted::SetRecved(uint32_t sid) {
    if (HasRecved(sid)) return;
    mStats.push_back(sid);
    ondirty();
}
void Wanted::SetAtkHelpBossId(uint32_t id) {
    if (AtkHelpBossId == id) return;
    AtkHelpBossId = id;
    ondirty();
}
void Wanted::write(ByteStream& s) const {
    s.write(kV0);
    s.write_a(mStats);
    s.write(AtkHelpBossId);
}
void Wanted::read(ByteStream& s) {
    s.readbyte();
    mStats = s.read_a();
    s.read(AtkHelpBossId);
}
Json Wanted::ToJson() const {
    return {{"mStats", mStats}, {"AtkHelpBossId", AtkHelpBossId}};
}

bool Guide::HasCmpt(int id, uint32_t step) const {
    if (id < 0 || id >= kGuides) return false;
    return data[id] >= step;
}
void Guide::SetProgress(int id, uint32_t step) {
    if (id < 0 || id >= kGuides) return;
    data[id] = step;
    ondirty();
}
void Guide::write(ByteStream& s) const {
    // Every value, so a guide's progress after one with none is kept too.
    const int n = kGuides;
    s.write(kV0);
    s.pack(uint32_t(n));
    for (int i = 0; i < n; ++i) s.pack(data[i]);
}
void Guide::read(ByteStream& s) {
    s.readbyte();
    const uint32_t n = s.unpack();
    if (n > uint32_t(kGuides))
        throw ByteStreamError("guide progress holds " + std::to_string(n) + " values, at most " +
                              std::to_string(kGuides) + " fit");
    for (uint32_t i = 0; i < n; ++i) data[i] = s.unpack();
}
Json Guide::ToJson() const {
    return {{"data", std::vector<uint32_t>(std::begin(data), std::end(data))}};
}

uint32_t ActivityPay::getPayTimes(uint32_t id) const {
    for (const act& a : acts)
        if (a.id == id) return a.paytimes;
    return 0;
}
void ActivityPay::onPayOne(uint32_t id) {
    auto it = std::find_if(acts.begin(), acts.end(), [id](const act& a) { return a.id == id; });
    if (it == acts.end())
        acts.push_back({id, 1});
    else
        ++it->paytimes;
    ondirty();
}
void ActivityPay::SetRegTime(uint32_t t) {
    if (regtime == t) return;
    regtime = t;
    ondirty();
}
void ActivityPay::write(ByteStream& s) const {
    s.write(kV0);
    s.write(regtime);
    s.pack(uint32_t(acts.size()));
    for (const act& a : acts) {
        s.write(a.id);
        s.write(a.paytimes);
    }
}
void ActivityPay::read(ByteStream& s) {
    s.readbyte();
    s.read(regtime);
    const uint32_t n = s.unpack();
    // Every entry takes at least two bytes: a count beyond that is damage,
    // refused before anything is allocated.
    if (n > uint32_t(s.remaining()) / 2) throw ByteStreamError(ByteStream::kErrCount);
    std::vector<act> read(n);
    for (act& a : read) {
        s.read(a.id);
        s.read(a.paytimes);
    }
    acts = std::move(read);
}
Json ActivityPay::ToJson() const {
    Json list = Json::array();
    for (const act& a : acts) list.push_back({{"id", a.id}, {"paytimes", a.paytimes}});
    return {{"regtime", regtime}, {"acts", std::move(list)}};
}

}  // namespace qv::pd
