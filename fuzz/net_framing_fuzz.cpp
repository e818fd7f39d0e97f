// Feeds arbitrary bytes, in arbitrary pieces, into the receive buffer of the
// game server session and cuts them into messages. Every message handed out
// must be whole and within bounds; a malformed header stops the cutting.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "services/net/msg_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qv;
    if (size < 1) return 0;
    // The first byte picks the piece size, as reads of a socket would.
    const size_t piece = size_t(data[0] % 64) + 1;
    ++data;
    --size;
    ByteStream recv(MSG_BUFF_SIZE);
    size_t at = 0;
    uint16_t id = 0;
    std::vector<uint8_t> body;
    while (at < size) {
        const int32_t room = recv.remaining();
        if (room <= 0) std::abort();  // a held frame must always fit
        size_t n = std::min({piece, size - at, size_t(room)});
        recv.WriteBytes({data + at, n}, 0, int32_t(n));
        at += n;
        for (;;) {
            const int32_t before = recv.position();
            FrameCut c = CutFrame(recv, id, body);
            if (c == FrameCut::BadId || c == FrameCut::BadSize) return 0;
            if (c == FrameCut::Wait) break;
            if (id >= MSG_ID_MAX || body.size() > size_t(MSG_BODY_FIT)) std::abort();
            if (recv.position() != before - MSG_HEAD_SIZE - int32_t(body.size())) std::abort();
        }
    }
    return 0;
}
