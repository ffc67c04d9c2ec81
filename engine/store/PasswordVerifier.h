// Password verifiers: Argon2id strings (salt and cost inside) that check a typed password in
// constant time without keeping the password. The cost is a setting so that tests can make
// it cheap; the default is libsodium's interactive limits.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Store {

struct PasswordCost {
    unsigned long long operations = 0;
    std::size_t memoryBytes = 0;
    static PasswordCost Interactive();
    static PasswordCost Minimum();  // for tests only
};

class PasswordVerifier {
public:
    // None, with an error line, when hashing fails (out of memory) or secrets are unavailable.
    static std::optional<std::string> Make(std::string_view password);
    static bool Check(std::string_view verifier, std::string_view password);
    // True when the verifier was made with a cost other than the current one.
    static bool NeedsRehash(std::string_view verifier);

    static PasswordCost Cost();
    static void SetCost(PasswordCost cost);
    static void ResetCost();  // back to Interactive (tests)
};

}  // namespace Engine::Store
