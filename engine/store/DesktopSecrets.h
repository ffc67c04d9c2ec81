// The desktop's own keeper of secrets: the Secret Service (GNOME Keyring, KWallet and the
// like, over the session's D-Bus), which keeps them encrypted under the user's login. The
// secret store gives it the secrets that open something by themselves (the remembered
// password, the file key); an interface so that tests can stand in for the desktop.
#pragma once
#include "engine/json/Result.h"
#include "engine/store/Secret.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Store {

class DesktopSecrets {
public:
    virtual ~DesktopSecrets() = default;

    // Each fails (with why, never the secret) when no keeper answers: no session bus, no
    // Secret Service on it, a locked keyring whose unlocking was refused, or no answer in time.
    virtual Result<void> Store(std::string_view name, std::string_view secret) = 0;
    // None when the keeper holds no such entry.
    virtual Result<std::optional<Secret>> Lookup(std::string_view name) = 0;
    virtual Result<void> Clear(std::string_view name) = 0;

    // The Secret Service through libsecret. Entries are tagged with `scope` (the secret
    // folder), so two stores of one user never share an entry. A call waits at most
    // timeoutMs for the service (a keyring may ask the user to unlock it).
    static std::unique_ptr<DesktopSecrets> SecretService(std::string scope, int timeoutMs = 20000);
};

}  // namespace Engine::Store
