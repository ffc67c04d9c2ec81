// libsodium, initialised once for the secret features (secret store, key store, password
// verifiers). When initialisation fails they refuse to work, after one error line.
#pragma once

namespace Engine::Store::Sodium {

bool Ready();
// Makes Ready() report a failed initialisation, to test the refusals; false undoes it.
void SimulateFailureForTests(bool failed);

}  // namespace Engine::Store::Sodium
