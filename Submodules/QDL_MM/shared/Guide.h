// Zov, the games' guide, as a drawn figure: the pictures of her poses, a controller's states
// given the frames of the pose each plays, and a component that keeps her figure in step with
// her voice, so that she talks while a line of hers plays.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioSource.h"

namespace Quendle::Shared {

// The picture keys of one of her poses: "idle", "talk", "explain", "sorry", "pleased", "clap";
// an unknown pose gets the idle frames.
std::vector<std::string> GuideFrames(const std::string& pose);
// The pose a state of hers shows, from its name: "Idle"/"idle" idle, "Talk" talk, an
// "instruction..." explain, a "mistake..." sorry, a "clap..." clap, a "correct..", "success..",
// "pleased.." or "celebrate.." pleased; any other name idle.
std::string GuidePose(const std::string& stateName);
// The controller with every state given the frames of its pose.
std::shared_ptr<const Engine::AnimatorController> WithGuideFrames(Engine::AnimatorController controller);

// On Zov's figure, beside her animator: when her voice begins while she rests in `restState`
// she plays `talkState`; when it ends she goes back to `restState` (whatever state a scene
// played for the line). Without a voice or an animator it does nothing.
class GuideVoice final : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Media::AudioSource> voice;
    Engine::Ref<Engine::Animator> animator;
    std::string restState = "Idle";
    std::string talkState = "Talk";

    void Update() override;

private:
    bool speaking_ = false;
};

// Zov's figure for a game whose scene has only her voice: a picture under `parent` at the
// canvas position and size, with an animator of the states "Idle" and "Talk" and a GuideVoice
// on `voice`. Not a hit target: presses go through her.
Engine::Animator& AddGuideFigure(Engine::GameObject& parent, const std::string& name, Engine::Vector2 position,
                                 Engine::Vector2 size, Engine::Media::AudioSource& voice);

}  // namespace Quendle::Shared
