/*
 * Makes and checks Argon2id password hashes with libsodium, at a cost kept in one setting for the
 * whole process. Each verifier string carries its own salt and cost, so Check still accepts those
 * made under an earlier setting. NeedsRehash compares the stored cost with the current one, so
 * changing the setting affects it and Make, but not Check.
 */
#include "engine/store/PasswordVerifier.h"

#include "engine/core/Log.h"
#include "engine/store/Sodium.h"

#include <sodium.h>

namespace Engine::Store {

namespace {

PasswordCost& CurrentCost() {
    static PasswordCost cost = PasswordCost::Interactive();
    return cost;
}

// The verifier as the NUL-terminated buffer libsodium reads; none when it cannot be one.
std::optional<std::string> Terminated(std::string_view verifier) {
    // The length must leave room for the closing NUL: with a 128-byte buffer, 127 characters at
    // most. An inner NUL would make libsodium read a shorter string than the one stored.
    if (verifier.empty() || verifier.size() >= crypto_pwhash_STRBYTES ||
        verifier.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string buffer(crypto_pwhash_STRBYTES, '\0');
    buffer.replace(0, verifier.size(), verifier);
    return buffer;
}

}  // namespace

PasswordCost PasswordCost::Interactive() {
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Minimum() {
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

std::optional<std::string> PasswordVerifier::Make(std::string_view password) {
    if (!Sodium::Ready()) return std::nullopt;
    char out[crypto_pwhash_STRBYTES] = {};
    PasswordCost cost = CurrentCost();
    // The salt is random, so the same password gives a different string each time; compare through
    // Check, not by equality.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost.operations, cost.memoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        Log::Error("A password verifier could not be made (out of memory?); none stored");
        return std::nullopt;
    }
    return std::string(out);
}

bool PasswordVerifier::Check(std::string_view verifier, std::string_view password) {
    if (!Sodium::Ready()) return false;
    auto buffer = Terminated(verifier);
    return buffer && crypto_pwhash_str_verify(buffer->c_str(), password.data(), password.size()) == 0;
}

bool PasswordVerifier::NeedsRehash(std::string_view verifier) {
    if (!Sodium::Ready()) return false;
    auto buffer = Terminated(verifier);
    // A verifier that libsodium could not even read counts as due for replacement.
    if (!buffer) return true;
    PasswordCost cost = CurrentCost();
    // Nonzero covers both a different cost and a string that cannot be parsed.
    return crypto_pwhash_str_needs_rehash(buffer->c_str(), cost.operations, cost.memoryBytes) != 0;
}

PasswordCost PasswordVerifier::Cost() { return CurrentCost(); }
void PasswordVerifier::SetCost(PasswordCost cost) { CurrentCost() = cost; }
void PasswordVerifier::ResetCost() { CurrentCost() = PasswordCost::Interactive(); }

}  // namespace Engine::Store
