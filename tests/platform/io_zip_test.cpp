/*
 * Round-trips single-entry archives of several sizes, from empty to 300000 bytes, and checks that
 * damaged or oversized ones raise ZipError.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/io/zip.h"

namespace qv::io {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sample(size_t n) {
    Bytes b(n);
    // Repeatable content without randomness: the cast keeps the low byte, so i = 50 gives 2500 >>
    // 3 = 312, stored as 56.
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t((i * i) >> 3);
    return b;
}

TEST(IoZip, SingleEntryRoundTrips) {
    for (size_t n : {size_t(0), size_t(1), size_t(361), size_t(300000)}) {
        SCOPED_TRACE(n);
        const Bytes data = Sample(n);
        const Bytes zip = ZipSingleEntry("n", data);
        // The limit equals the entry's size, so it is inclusive; the other test goes one byte
        // below it.
        EXPECT_EQ(UnzipFirstEntry(zip, n), data);
        EXPECT_EQ(ZipSingleEntry("n", data), zip) << "equal content, equal archive";
    }
}

TEST(IoZip, BrokenArchivesAreRefused) {
    const Bytes zip = ZipSingleEntry("n", Sample(5000));
    Bytes crc = zip;
    crc[50] ^= 0x5a;  // inside the deflated data
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"garbage", {'P', 'K', 3, 4, 0, 0, 0}},
        {"truncated", Bytes(zip.begin(), zip.begin() + long(zip.size()) - 30)},
        {"damaged data", crc},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The limit is far above 5000 bytes, so size is not what gets these refused.
        EXPECT_THROW(UnzipFirstEntry(bytes, 1 << 20), ZipError);
    }
    EXPECT_THROW(UnzipFirstEntry(zip, 4999), ZipError) << "entry larger than allowed";
}

}  // namespace
}  // namespace qv::io
