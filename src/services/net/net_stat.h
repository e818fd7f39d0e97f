#pragma once
// NetStat: the state of the game server session.
// Lifetime: plain values. Threading: any.
#include <string_view>

namespace qv {

enum class NetStat {
    none = 0,
    connecting = 1,
    err_connect_failed = 2,
    allright = 3,
    err_get_host_failed = 4,
    err_send = 5,
    err_recv = 6,
    err_msgid = 7,
    err_msgsize = 8,
};

// The state's name as written above ("allright", "err_recv", ...).
std::string_view NetStatName(NetStat s);

}  // namespace qv
