#pragma once
// In-memory ZIP archives (PKZIP format) holding a single entry, as the save
// files use them: deflate compression, no Zip64 extensions, DOS date and time
// fields 0 so that equal content gives equal archives.
// Lifetime: stateless free functions. Threading: any thread.
// Errors: ZipError with a readable reason; never a crash on a broken archive.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::io {

class ZipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An archive with one deflated entry `name` holding `content`.
std::vector<uint8_t> ZipSingleEntry(const std::string& name, std::span<const uint8_t> content);

// The whole content of the archive's first entry, sized by the entry's stored
// size (checked against its CRC). Entries larger than `maxSize` are refused
// before anything is inflated.
std::vector<uint8_t> UnzipFirstEntry(std::span<const uint8_t> archive, size_t maxSize);

}  // namespace qv::io
