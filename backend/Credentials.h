// Password hashes (Argon2id) and bearer tokens. The store keeps only hashes and token
// digests; the clear texts exist in memory for the length of one request.
#pragma once
#include <string>
#include <string_view>

namespace Quendle::Backend {

// Interactive is libsodium's interactive Argon2id cost (the program); Minimal is its
// smallest cost, for in-process test back-ends that hash fixture passwords many times.
enum class PasswordCost { Interactive, Minimal };

// Initialises libsodium once; throws when it cannot be initialised.
void EnsureSodium();

// An Argon2id string with its own salt and cost; throws when hashing fails (out of memory).
std::string HashPassword(std::string_view password, PasswordCost cost);
bool VerifyPassword(const std::string& hash, std::string_view password);

// 32 random bytes as URL-safe base64 without padding (43 characters).
std::string NewToken();
// The SHA-256 of a token as lower-case hex: what the store keeps instead of the token.
std::string TokenDigest(std::string_view token);

}  // namespace Quendle::Backend
