/*
 * Checks MD5 digests as lowercase hex against known values, and that one-shot, two-part and
 * incremental hashing agree on the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/io/md5.h"

namespace qv::io {
namespace {

std::string Hex(const Md5Digest& d) {
    std::string s;
    // Two hex digits plus the terminating null that snprintf writes.
    char b[3];
    for (uint8_t x : d) {
        std::snprintf(b, sizeof b, "%02x", x);
        s += b;
    }
    return s;
}

// The span only borrows the string's memory. A temporary argument lasts until the end of the full
// expression, long enough for the hash call around it.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(IoMd5, KnownDigestsAndSplitInputs) {
    EXPECT_EQ(Hex(Md5Of({})), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Md5Of(Bytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    const std::string fox = "The quick brown fox jumps over the lazy dog";
    EXPECT_EQ(Hex(Md5Of(Bytes(fox))), "9e107d9d372bb6826bd81d3542a419d6");
    // The digest of a followed by b does not depend on where the split is.
    for (size_t cut : {size_t(0), size_t(1), size_t(20), fox.size()}) {
        // Cuts 0 and 43 leave one part empty.
        EXPECT_EQ(Md5Of(Bytes(fox.substr(0, cut)), Bytes(fox.substr(cut))), Md5Of(Bytes(fox)));
    }
    Md5 m;
    m.Update(Bytes("a"));
    m.Update(Bytes("bc"));
    EXPECT_EQ(Hex(m.Final()), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace qv::io
