/*
 * Cuts one frame off the front of a receive stream, writing the outputs only when the whole frame
 * is held.
 */
#include "services/net/msg_frame.h"

namespace qv {

FrameCut CutFrame(ByteStream& recv, uint16_t& id, std::vector<uint8_t>& body) {
    const auto held = recv.written();
    if (held.size() < size_t(MSG_HEAD_SIZE)) return FrameCut::Wait;
    // The header is read from a copy, which leaves the position of `recv`, its count of held
    // bytes, untouched.
    ByteStream head(std::vector<uint8_t>(held.begin(), held.begin() + MSG_HEAD_SIZE));
    uint16_t msgid = 0, len = 0;
    head.read_up(msgid);
    head.read_up(len);
    if (msgid >= MSG_ID_MAX) return FrameCut::BadId;
    if (int32_t(len) > MSG_BODY_FIT || int32_t(len) > recv.capacity() - MSG_HEAD_SIZE)
        return FrameCut::BadSize;
    if (held.size() < size_t(MSG_HEAD_SIZE) + len) return FrameCut::Wait;
    id = msgid;
    body.assign(held.begin() + MSG_HEAD_SIZE, held.begin() + MSG_HEAD_SIZE + len);
    recv.Pop(MSG_HEAD_SIZE + len);
    return FrameCut::Message;
}

}  // namespace qv
