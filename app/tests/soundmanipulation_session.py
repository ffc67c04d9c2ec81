#!/usr/bin/env python3
"""Writes the scripted session of Sound Manipulation alone for its first stage-1 level, from the
level's word chain and the stage's sounds in the content: the stage and level picked, then each
word of the chain made from the one before as a child who hears the instruction does it
(tools/session_scripts.py), the reward scene's first sticker, and back at the level picker.
Prints the script.

    app/tests/soundmanipulation_session.py CONTENT_DIR
"""
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import session_scripts  # noqa: E402

STAGE, LEVEL = 1, 1


def main():
    session_scripts.CONTENT = pathlib.Path(sys.argv[1])
    out = [f"# Sound Manipulation alone: stage {STAGE}, level {LEVEL}, every word of the chain made, to the reward scene and back.",
           "wait-scene StageSelectorScene 5", "wait 0.5"]
    out += ["click-when right"] * (STAGE - 1)
    out += ["click-when stageImage", "wait-scene LevelSelectorScene 5", "wait 0.5"]
    out += ["click-when right"] * (LEVEL - 1)
    out += ["click-when levelImage", "wait-scene SMMainScene 10"]
    out += session_scripts.sound_manipulation(STAGE, LEVEL)
    out += ["wait-scene RewardScene 60", "click-when reward1 30", "wait-scene LevelSelectorScene 10", "quit"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
