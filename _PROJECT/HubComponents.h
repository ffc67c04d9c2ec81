// Scene components of the hub that carry nothing and do nothing; scenes place them by name.
#pragma once
#include "engine/core/Behaviour.h"

namespace Quendle::Container {

class Api final : public Engine::Behaviour {};
class GameScores final : public Engine::Behaviour {};
class LevelScores final : public Engine::Behaviour {};

}  // namespace Quendle::Container
