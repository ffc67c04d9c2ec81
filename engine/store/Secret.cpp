#include "engine/store/Secret.h"

#include <sodium.h>

namespace Engine::Store {

void Secret::Wipe() noexcept {
    // The whole buffer, not only the used part: earlier, longer contents may linger there.
    bytes_.resize(bytes_.capacity());
    sodium_memzero(bytes_.data(), bytes_.size());
    bytes_.clear();
}

}  // namespace Engine::Store
