/*
 * Maps each session state to the spelling of its own enumerator through one switch, returning
 * views of string literals that stay valid for the whole run.
 */
#include "services/net/net_stat.h"

namespace qv {

std::string_view NetStatName(NetStat s) {
    switch (s) {
        case NetStat::none:
            return "none";
        case NetStat::connecting:
            return "connecting";
        case NetStat::err_connect_failed:
            return "err_connect_failed";
        case NetStat::allright:
            return "allright";
        case NetStat::err_get_host_failed:
            return "err_get_host_failed";
        case NetStat::err_send:
            return "err_send";
        case NetStat::err_recv:
            return "err_recv";
        case NetStat::err_msgid:
            return "err_msgid";
        case NetStat::err_msgsize:
            return "err_msgsize";
    }
    // Reached only by a value outside the enumerators, such as 9 cast to the type.
    return "unknown";
}

}  // namespace qv
