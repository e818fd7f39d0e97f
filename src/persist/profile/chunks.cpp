/*
 * Holds the setters and lookups of the saved screen states. Changes made through them call ondirty
 * so that the owning record gets saved, and most setters skip it when the value is unchanged.
 */
#include "persist/profile/chunks.h"

#include <algorithm>

namespace qv::pd {

void DaySign::SetRecvPos(uint32_t v) {
    // Compares the narrowed value, so 256 counts as 0 and does not mark the record when 0 is
    // already stored.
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

bool Guide::HasCmpt(int id, uint32_t step) const {
    if (id < 0 || id >= kGuides) return false;
    // Progress is a high-water test: a stored step of 3 satisfies steps 0 to 3.
    return data[id] >= step;
}
void Guide::SetProgress(int id, uint32_t step) {
    if (id < 0 || id >= kGuides) return;
    // Stored without comparison, so a lower step replaces a higher one and an equal one still
    // marks the record.
    data[id] = step;
    ondirty();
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

}  // namespace qv::pd
