/*
 * Cuts a query string at each "&" and each piece at its first "=", decoding name and value only
 * after the cuts, so an encoded "&" or "=" inside a value cannot split it. "a=1&b" gives "--a",
 * "1", "--b".
 */
#include "app/query_args.h"

namespace qv {
namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A "%" not followed by two hex digits stays as it is.
std::string Decode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, "A"; the two digits are then skipped.
            out += char(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

std::vector<std::string> QueryToArgs(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    // A fragment is not part of the query.
    if (size_t hash = query.find('#'); hash != std::string_view::npos)
        query = query.substr(0, hash);
    std::vector<std::string> args;
    while (!query.empty()) {
        size_t amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        // The last piece needs its own case: npos + 1 wraps to 0 and would give the same query
        // again, forever.
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (part.empty()) continue;
        size_t eq = part.find('=');
        std::string name = Decode(part.substr(0, eq));
        if (name.empty()) continue;
        args.push_back("--" + name);
        if (eq != std::string_view::npos) {
            std::string value = Decode(part.substr(eq + 1));
            // "seed=" gives a bare "--seed", the same as "seed".
            if (!value.empty()) args.push_back(value);
        }
    }
    return args;
}

}  // namespace qv
