/*
 * Wraps libsodium for two kinds of secret: passwords get a slow, salted hash, while random tokens
 * get a plain digest. Each function that calls libsodium goes through EnsureSodium first, so
 * callers need no set-up step.
 */
#include "backend/Credentials.h"

#include <sodium.h>

#include <mutex>
#include <stdexcept>

namespace Quendle::Backend {

void EnsureSodium() {
    static std::once_flag once;
    static bool ready = false;
    // sodium_init gives 1 when the library was already initialised, so only a negative result is a
    // failure. A failure is not retried: the flag stays false and later calls throw too.
    std::call_once(once, [] { ready = sodium_init() >= 0; });
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

std::string HashPassword(std::string_view password, PasswordCost cost) {
    EnsureSodium();
    char out[crypto_pwhash_STRBYTES];
    auto ops = cost == PasswordCost::Minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    auto mem = cost == PasswordCost::Minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
        throw std::runtime_error("password hashing failed");
    return std::string(out);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    EnsureSodium();
    // The hash string carries its own salt and cost, so hashes of either PasswordCost verify here
    // without being told which.
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string NewToken() {
    EnsureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char text[sodium_base64_ENCODED_LEN(sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    sodium_memzero(bytes, sizeof bytes);
    return std::string(text);
}

// Unsalted, so the same token gives the same digest and can be matched by equality.
std::string TokenDigest(std::string_view token) {
    EnsureSodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return std::string(hex);
}

}  // namespace Quendle::Backend
