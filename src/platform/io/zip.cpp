/*
 * Packs one named byte buffer into a ZIP archive in memory and unpacks the first entry of such an
 * archive, using libzip sources instead of disk files. Packing lets the library write into a
 * memory source on close, reads those bytes back, then patches the time fields in the raw headers.
 * Unpacking compares the stored size with the caller's limit before allocating, then reads through
 * to the end of the entry. Failures leave as ZipError, and small owner types release the library
 * handles on the way out.
 */
#include "platform/io/zip.h"

#include <zip.h>

#include <memory>

namespace qv::io {
namespace {

std::string ErrText(zip_error_t* e) {
    return zip_error_strerror(e);
}

struct ErrorHolder {
    zip_error_t e;
    ErrorHolder() { zip_error_init(&e); }
    ~ErrorHolder() { zip_error_fini(&e); }
};

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// Discarding drops an archive without writing it, so a throw halfway commits nothing; zip_close is
// the step that writes.
struct ArchiveDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;

struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Does no bounds check: the caller must ensure at + 4 <= b.size(). Bytes 50 4b 05 06 give
// 0x06054b50.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

void ZeroTimeAndDate(std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw ZipError("zip: unexpected archive layout");
    b[at] = b[at + 1] = b[at + 2] = b[at + 3] = 0;
}

// The library keeps entry times as calendar times and cannot write the DOS
// time and date 0 that the save format wants, so they are cleared in the
// written headers (they are not covered by any checksum).
void ClearEntryTimes(std::vector<uint8_t>& b) {
    constexpr uint32_t kLocal = 0x04034b50, kCentral = 0x02014b50, kEnd = 0x06054b50;
    // The size test must come first, or the subtraction would wrap. The end record is taken to be
    // the last 22 bytes, so an archive comment after it would fail this test.
    if (b.size() < 22 || Le32(b, b.size() - 22) != kEnd)
        throw ZipError("zip: unexpected archive layout");
    const size_t end = b.size() - 22;
    const size_t entries = size_t(b[end + 10] | b[end + 11] << 8);
    size_t cd = Le32(b, end + 16);
    for (size_t i = 0; i < entries; ++i) {
        // The fixed 46 bytes must lie before the end record; testing this first keeps the reads
        // below inside the buffer.
        if (cd + 46 > end || Le32(b, cd) != kCentral)
            throw ZipError("zip: unexpected archive layout");
        ZeroTimeAndDate(b, cd + 12);
        const size_t local = Le32(b, cd + 42);
        if (local + 30 > b.size() || Le32(b, local) != kLocal)
            throw ZipError("zip: unexpected archive layout");
        ZeroTimeAndDate(b, local + 10);
        // Steps over the fixed part plus name, extra field and comment: an 8-byte name with
        // nothing else moves cd by 54.
        cd += 46 + size_t(b[cd + 28] | b[cd + 29] << 8) + size_t(b[cd + 30] | b[cd + 31] << 8) +
              size_t(b[cd + 32] | b[cd + 33] << 8);
    }
}

}  // namespace

std::vector<uint8_t> ZipSingleEntry(const std::string& name, std::span<const uint8_t> content) {
    ErrorHolder err;
    // The archive is written into this growing memory source; it is kept
    // alive past zip_close so its bytes can be read back.
    SourcePtr mem(zip_source_buffer_create(nullptr, 0, 0, &err.e));
    if (!mem) throw ZipError("zip: " + ErrText(&err.e));
    ArchivePtr za(zip_open_from_source(mem.get(), ZIP_CREATE | ZIP_TRUNCATE, &err.e));
    if (!za) throw ZipError("zip: " + ErrText(&err.e));
    // A successful open takes over one reference; this adds a second, so the archive and mem can
    // each drop their own.
    zip_source_keep(mem.get());

    // The last argument 0 leaves the content's memory with the caller. It is read at zip_close, so
    // the span must stay valid until then.
    zip_source_t* data = zip_source_buffer(za.get(), content.data(), content.size(), 0);
    if (!data) throw ZipError(std::string("zip: ") + zip_strerror(za.get()));
    zip_int64_t idx = zip_file_add(za.get(), name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
        // zip_file_add takes the source over on success only; after a failure it is still ours to
        // free.
        zip_source_free(data);
        throw ZipError(std::string("zip: ") + zip_strerror(za.get()));
    }
    if (zip_set_file_compression(za.get(), zip_uint64_t(idx), ZIP_CM_DEFLATE, 0) != 0)
        throw ZipError(std::string("zip: ") + zip_strerror(za.get()));
    // Compression and writing happen here. A failed close leaves the archive allocated, and za
    // then discards it.
    if (zip_close(za.get()) != 0) throw ZipError(std::string("zip: ") + zip_strerror(za.get()));
    // NOLINTNEXTLINE(bugprone-unused-return-value): closed, freed by zip_close
    za.release();

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(mem.get(), &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw ZipError("zip: cannot size the archive");
    std::vector<uint8_t> out(size_t(st.size));
    if (zip_source_open(mem.get()) != 0) throw ZipError("zip: cannot read the archive back");
    zip_int64_t n = zip_source_read(mem.get(), out.data(), out.size());
    zip_source_close(mem.get());
    if (n < 0 || zip_uint64_t(n) != st.size) throw ZipError("zip: cannot read the archive back");
    ClearEntryTimes(out);
    return out;
}

std::vector<uint8_t> UnzipFirstEntry(std::span<const uint8_t> archive, size_t maxSize) {
    ErrorHolder err;
    SourcePtr src(zip_source_buffer_create(archive.data(), archive.size(), 0, &err.e));
    if (!src) throw ZipError("broken archive: " + ErrText(&err.e));
    ArchivePtr za(zip_open_from_source(src.get(), ZIP_RDONLY | ZIP_CHECKCONS, &err.e));
    if (!za) throw ZipError("broken archive: " + ErrText(&err.e));
    zip_source_keep(src.get());  // the archive owns a reference now; ours stays ours

    if (zip_get_num_entries(za.get(), 0) < 1) throw ZipError("broken archive: no entry");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw ZipError(std::string("broken archive: ") + zip_strerror(za.get()));
    // Checked before the buffer is allocated; an entry of exactly maxSize passes.
    if (st.size > maxSize)
        throw ZipError("broken archive: entry of " + std::to_string(st.size) +
                       " bytes is larger than " + std::to_string(maxSize));

    std::unique_ptr<zip_file_t, FileClose> f(zip_fopen_index(za.get(), 0, 0));
    if (!f) throw ZipError(std::string("broken archive: ") + zip_strerror(za.get()));
    std::vector<uint8_t> out(size_t(st.size));
    size_t done = 0;
    // A read may return less than asked, so the loop goes on until st.size bytes are in. An empty
    // entry skips it and goes straight to the end check.
    while (done < out.size()) {
        zip_int64_t n = zip_fread(f.get(), out.data() + done, out.size() - done);
        if (n < 0) throw ZipError(std::string("broken archive: ") + zip_file_strerror(f.get()));
        if (n == 0) throw ZipError("broken archive: entry shorter than its stored size");
        done += size_t(n);
    }
    // Reading one byte more lets the library check the CRC and the end of the
    // compressed stream.
    uint8_t extra;
    zip_int64_t n = zip_fread(f.get(), &extra, 1);
    if (n < 0) throw ZipError(std::string("broken archive: ") + zip_file_strerror(f.get()));
    if (n > 0) throw ZipError("broken archive: entry longer than its stored size");
    return out;
}

}  // namespace qv::io
