#pragma once
// The message frame of the game server connection: message id (2 bytes),
// body length (2 bytes), then the body. Both header fields are written and
// read with ByteStream::write_up / read_up (little-endian).
//
// Lifetime: stateless functions. Threading: the caller's stream, one thread.
#include <cstdint>
#include <vector>

#include "shell/bytestream/byte_stream.h"

namespace qv {

constexpr int32_t MSG_HEAD_SIZE = 4;
constexpr int32_t MSG_ID_MAX = 5000;      // ids 0 .. 4999
constexpr int32_t MSG_BODY_MAX = 20480;   // largest body in bytes
constexpr int32_t MSG_BUFF_SIZE = 20480;  // send and receive buffers
// A body must fit the buffer together with its header.
constexpr int32_t MSG_BODY_FIT = MSG_BUFF_SIZE - MSG_HEAD_SIZE;

enum class FrameCut {
    Wait,     // not a whole message yet
    Message,  // one message taken from the front
    BadId,    // the front header names an id of MSG_ID_MAX or more
    BadSize,  // the front header names a body the buffer cannot hold
};

// Looks at the written bytes of `recv` (0 .. position). The header is checked
// as soon as its 4 bytes are held, so a malformed one is refused without
// waiting for a body that could never arrive. On Message the frame is removed
// from the front (the rest moves up) and its id and body are returned; on
// BadId and BadSize the bytes are left as they are.
FrameCut CutFrame(ByteStream& recv, uint16_t& id, std::vector<uint8_t>& body);

}  // namespace qv
