// The NPCs standing on cleared levels talk through the economy's talk
// screen; their table is read by its rows' owner, which hands the level run
// its copy.
#include "app/wire_npc.h"

#include "battle/level/npc_talks.h"
#include "economy/npc/npc_sd.h"
#include "economy/npc/register_npc.h"
#include "economy/npc/ui_npc_talk.h"
#include "shell/static_data_mgr.h"

namespace qv {

namespace {
class NpcTalkScreen : public NpcTalks {
  public:
    void OpenTalk(Npc& npc) override { UINpcTalk::Show(npc); }
};

NpcTalkScreen& Talks() {
    static NpcTalkScreen t;
    return t;
}
}  // namespace

void WireNpc() {
    RegisterNpcComponents();
    Seam<NpcTalks>::provide(&Talks());
    StaticDataMgr::SetReceiver("npc", [](const SdTable& t) { NpcSD::Read(t); });
}

}  // namespace qv
