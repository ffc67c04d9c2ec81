#!/usr/bin/env python3
"""Writes the scripted session of Word Builder alone for its first stage-1 level, from the level's
words and the stage's keyboard in the content: the stage and level picked, then each word
counted, coded and spelled as a child who knows the word does it (tools/session_scripts.py),
the reward scene's first sticker, and back at a menu. Prints the script.

    app/tests/wordbuilder_session.py CONTENT_DIR
"""
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import session_scripts  # noqa: E402

STAGE, LEVEL = 1, 1


def main():
    session_scripts.CONTENT = pathlib.Path(sys.argv[1])
    out = [f"# Word Builder alone: stage {STAGE}, level {LEVEL}, every word spelled, to the reward scene and back.",
           "wait-scene Stage_Selector 5", "wait 0.5"]
    out += ["click-when right"] * (STAGE - 1)
    out += ["click-when stageImage", "wait-scene Stage_LevelSelector 5", "wait 0.5"]
    out += ["click-when right"] * (LEVEL - 1)
    out += ["click-when LevelObject", "wait-scene Stage1_scene 10"]
    out += session_scripts.word_builder(STAGE, LEVEL)
    out += ["wait-scene RewardScene 60", "wait 0.5", "click-when reward1 10", "wait-scene Stage_Selector 10", "quit"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
