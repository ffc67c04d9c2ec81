// The program's file key: 32 random bytes made on first use and kept in the secret store.
#pragma once
#include "engine/store/Secret.h"
#include "engine/store/SecretStore.h"

#include <optional>
#include <string>

namespace Engine::Store {

class KeyStore {
public:
    explicit KeyStore(SecretStore& secrets, std::string entryName = "token-key");

    // The stored key; none when none was made yet or the entry is unusable (a warning).
    std::optional<Secret> Key() const;
    // The stored key, making and storing a new one when there is none usable.
    std::optional<Secret> KeyOrCreate();

private:
    SecretStore& secrets_;
    std::string entryName_;
};

}  // namespace Engine::Store
