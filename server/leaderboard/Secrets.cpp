/*
 * Makes random hex strings and salted SHA-256 hashes with OpenSSL. HashSecret decodes the salt,
 * appends the secret's text and returns the digest as hex, which SameHash can compare with a
 * stored one. Change the salt's decoding or the order of the two parts and hashes stored earlier
 * no longer match.
 */
#include "Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace lbserver {
namespace {

std::string ToHex(const unsigned char* data, size_t size) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

// Expects the lower-case digits ToHex writes, high one first: "2f" gives 2 << 4 | 15 = 47.
std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> out;
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<unsigned char>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return out;
}

}  // namespace

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // Unchecked, a failure could pass off the zero-filled buffer as random.
    if (RAND_bytes(buffer.data(), int(bytes)) != 1) throw std::runtime_error("no random bytes from the system");
    return ToHex(buffer.data(), bytes);
}

std::string HashSecret(const std::string& saltHex, const std::string& secret) {
    std::vector<unsigned char> input = FromHex(saltHex);
    input.insert(input.end(), secret.begin(), secret.end());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    // The buffer holds the plain secret; unlike a memset, this wipe is not optimised away.
    OPENSSL_cleanse(input.data(), input.size());
    return ToHex(digest, size);
}

bool SameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace lbserver
