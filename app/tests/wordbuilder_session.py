#!/usr/bin/env python3
"""Writes the scripted session of Word Builder alone for a level (by default the first of stage
1; on stage 2 one of its sounds, by default its first), from the level's words and the stage's
keyboard in the content: the stage, level (and sound) picked, then each word clapped, counted,
coded and spelled as a child who knows the word does it (tools/session_scripts.py), the reward
scene's first sticker, and back at a menu. Prints the script.

    app/tests/wordbuilder_session.py CONTENT_DIR [STAGE LEVEL [SOUND]]
"""
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import session_scripts  # noqa: E402


def main():
    session_scripts.CONTENT = pathlib.Path(sys.argv[1])
    stage, level = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (1, 1)
    sound = None
    if stage == 2:
        entry, _ = session_scripts.word_builder_words(stage, level)
        sound = sys.argv[4] if len(sys.argv) > 4 else entry["word_list"][0]["sound_type"]
    entry, played = session_scripts.word_builder_words(stage, level, sound)

    picked = f"stage {stage}, level {level}" + (f", sound {sound}" if sound else "")
    out = [f"# Word Builder alone: {picked}, every word spelled, to the reward scene and back.",
           "wait-scene Stage_Selector 5", "wait 0.5"]
    out += ["click-when right"] * (stage - 1)
    out += ["click-when stageImage", "wait-scene Stage_LevelSelector 5", "wait 0.5"]
    out += ["click-when right"] * (level - 1)
    out += ["click-when LevelObject"]
    if sound:
        out += ["wait-scene Sound_Selector 5", f"click-when {sound} 5"]
    out += ["wait-scene Stage1_scene 10"]
    out += session_scripts.word_builder(stage, level, sound)
    # A sticker leads to the stage picker once every word of the level is done, else (stage 2)
    # to the sound picker for the level's other sounds.
    after = "Sound_Selector" if len(played) < len(entry["word_list"]) else "Stage_Selector"
    out += ["wait-scene RewardScene 60", "wait 0.5", "click-when reward1 10", f"wait-scene {after} 10", "quit"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
