#pragma once
// MD5 digests (save-file integrity, product receipts). Not for security.
// Lifetime: an Md5 object is one digest in progress; Final() ends it.
// Threading: an Md5 object is used by one thread at a time; Md5Of may be
// called from any thread.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace qv::io {

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
  public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    void Update(std::span<const uint8_t> data);
    // The digest of everything given so far; the object is spent afterwards.
    Md5Digest Final();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Digest of `a` followed by `b`.
Md5Digest Md5Of(std::span<const uint8_t> a, std::span<const uint8_t> b = {});

}  // namespace qv::io
