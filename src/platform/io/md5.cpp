/*
 * Computes MD5 through OpenSSL's EVP interface, turning its failures into exceptions; the order is
 * construct, Update as often as needed, then Final once.
 */
#include "platform/io/md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace qv::io {

struct Md5::Impl {
    EVP_MD_CTX* ctx = nullptr;
    ~Impl() { EVP_MD_CTX_free(ctx); }
};

Md5::Md5() : impl_(std::make_unique<Impl>()) {
    impl_->ctx = EVP_MD_CTX_new();
    // If this throws, impl_ is already built, so its destructor frees the context, null included.
    if (!impl_->ctx || EVP_DigestInit_ex(impl_->ctx, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("md5: cannot start a digest");
}

// Defined here because unique_ptr needs the complete Impl to delete it.
Md5::~Md5() = default;

void Md5::Update(std::span<const uint8_t> data) {
    if (data.empty()) return;
    if (EVP_DigestUpdate(impl_->ctx, data.data(), data.size()) != 1)
        throw std::runtime_error("md5: digest update failed");
}

Md5Digest Md5::Final() {
    Md5Digest out{};
    unsigned len = 0;
    if (EVP_DigestFinal_ex(impl_->ctx, out.data(), &len) != 1 || len != out.size())
        throw std::runtime_error("md5: digest failed");
    return out;
}

Md5Digest Md5Of(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    Md5 m;
    m.Update(a);
    m.Update(b);
    return m.Final();
}

}  // namespace qv::io
