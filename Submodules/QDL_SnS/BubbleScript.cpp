/*
 * Runs one bubble that the learner presses: holding it for half a second pops it, letting go
 * sooner plays its sound. OnPointerDown arms the press, Update times it and swells the bubble, and
 * then either Update hands it to the main scene's bubblePopped or TouchUp plays the clip. The
 * pressed and popped flags decide which path may still run. While the main scene takes no presses,
 * a short nod may answer instead.
 */
#include "Submodules/QDL_SnS/BubbleScript.h"

#include <algorithm>

#include "Submodules/QDL_SnS/GlobalData.h"
#include "Submodules/QDL_SnS/JSONReader.h"
#include "Submodules/QDL_SnS/MainSceneScript.h"
#include "Submodules/QDL_SnS/SaveScoreScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace Quendle::SoundsAndSymbols {

using namespace Engine;

void BubbleScript::Start() {
    pressed = false;
    pressTimer = 0;
    holdTime = 0.5f;
    incorrectAnswer = false;
    originalScale = transform().localScale();
    popped = false;
    mainSceneScript = FindObjectOfType<MainSceneScript>();
    saveScore = FindObjectOfType<SaveScoreScript>();
    started_ = true;
}

void BubbleScript::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    const float t = std::clamp(dt * 10, 0.0f, 1.0f);
    Transform& tr = transform();
    if (pressed && !popped) {
        if (pressTimer >= holdTime) {
            incorrectAnswer = false;
            if (auto* main = mainSceneScript.Get()) StartRoutine(main->bubblePopped(Ref<BubbleScript>(this)));
            // Clearing the flag keeps the next frame from popping the bubble again, and makes the
            // later TouchUp leave early without playing the sound.
            pressed = false;
        } else {
            Vector3 s = tr.localScale();
            // Growth follows frame time: at 0.02 s, t is 0.2 and the scale rises by 0.6 percent in
            // that frame.
            tr.SetLocalScale(s + (s * 1.03f - s) * t);
            pressTimer += dt;
        }
    }
    if (!pressed && !popped) {
        if (tr.localScale().x > originalScale.x) {
            originalScale.z = 1;
            tr.SetLocalScale(Vector3::Lerp(tr.localScale(), originalScale, t));
        }
        if (incorrectAnswer) {
            StartRoutine(Shake());
            // The flag is a one-time request; left set, it would start another shake every frame.
            incorrectAnswer = false;
        }
    }
    Vector3 p = tr.localPosition();
    // Depth is put back to 1 each frame, which also undoes the z part of Shake's offsets.
    tr.SetLocalPosition({p.x, p.y, 1});
}

void BubbleScript::OnPointerDown(PointerEventData&) {
    auto* main = mainSceneScript.Get();
    // Before Start has run, the original scale and the scene references are not set.
    if (!started_ || !main) return;
    if (!main->BubblesTakePresses()) {
        // Under a held play (pause, film, the level's end) nothing moves; otherwise the press
        // is shown to have been felt.
        if (!main->PlayHeld() && !pressed && !popped && !nodding_) {
            ++nods_;
            StartRoutine(Nod());
        }
        return;
    }
    // A press during a nod restores full size first, so the swelling doesn't start from the
    // shrunken scale; Nod then sees the press and leaves the scale alone.
    if (nodding_) transform().SetLocalScale(nodScale_);
    pressTimer = 0;
    pressed = true;
    main->bubbleActive = true;
}

void BubbleScript::OnPointerUp(PointerEventData&) { StartRoutine(TouchUp()); }

Routine BubbleScript::TouchUp() {
    if (!pressed || popped) {
        pressed = false;
        co_return;
    }
    // Let go before the hold popped it: the learner hears the bubble's sound.
    pressed = false;
    std::string code = MainSceneScript::CodeOf(gameObject());
    answerCode = code;
    if (auto* s = saveScore.Get()) s->SoundPlayed(code);
    auto clip = JSONReader::GetSoundString(code);
    if (clip && !clip->empty())
        if (auto* main = mainSceneScript.Get()) {
            std::vector<std::string> clips{*clip};
            co_await main->playAudio(std::move(clips));
        }
    // The reference is fetched again because the scene object may have gone while the clip played.
    auto* main = mainSceneScript.Get();
    if (!main) co_return;
    if (auto* s = saveScore.Get())
        main->SetDebugText(code + Format("\nNumber of sounds played: {0}", static_cast<int>(s->levelScore.sounds_played.size())));
    main->bubbleActive = false;
    pressed = false;
}

Routine BubbleScript::Nod() {
    nodding_ = true;
    nodScale_ = transform().localScale();
    transform().SetLocalScale({nodScale_.x * 0.85f, nodScale_.y * 0.85f, nodScale_.z});
    co_await Seconds(0.15);
    nodding_ = false;
    // A press taken meanwhile has put the scale back already.
    if (!pressed && !popped) transform().SetLocalScale(nodScale_);
}

Routine BubbleScript::Shake() {
    float intensity = 5;
    if (GlobalData::vibrateOnIncorrectBubble) ++Runtime::Current().device().vibrations;
    // The noise is sampled once, so the sideways and vertical offsets keep one ratio throughout
    // the shake.
    const float p = Random::PerlinNoise(1, 2);
    for (int i = 0; i < 5; ++i) {
        transform().SetLocalPosition(transform().localPosition() + Vector3{intensity, intensity * p, intensity});
        // Flipping the sign makes the offsets alternate, +5 then -5, every 0.05 s.
        intensity = -intensity;
        co_await Seconds(0.05);
    }
}

}  // namespace Quendle::SoundsAndSymbols
