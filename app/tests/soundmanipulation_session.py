#!/usr/bin/env python3
"""Writes the scripted session of Sound Manipulation alone for its first stage-1 level, from the
level's word chain and the stage's sounds in the content: the stage and level picked, then each
word of the chain made from the one before as a child who hears the instruction does it (each
reel swiped until it shows the word's letters, then the submit button), the reward scene's first
sticker, and back at the level picker. Prints the script.

    app/tests/soundmanipulation_session.py CONTENT_DIR
"""
import json
import pathlib
import sys

STAGE, LEVEL = 1, 1


def main():
    folder = pathlib.Path(sys.argv[1]) / "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles"
    read = lambda name: json.loads((folder / f"{name}_stage{STAGE}.json").read_text(encoding="utf-8"))
    level = next(l for l in read("questions")["levels"] if l["level"] == LEVEL)
    letters = {k["key"]: k["character"] for k in read("sounds")["keys"]}
    words = {w["word"]: w for w in read("words")["words"]}

    out = [f"# Sound Manipulation alone: stage {STAGE}, level {LEVEL}, every word of the chain made, to the reward scene and back.",
           "wait-scene StageSelectorScene 5", "wait 0.5"]
    out += ["click-when right"] * (STAGE - 1)
    out += ["click-when stageImage", "wait-scene LevelSelectorScene 5", "wait 0.5"]
    out += ["click-when right"] * (LEVEL - 1)
    out += ["click-when levelImage", "wait-scene SMMainScene 10"]
    for question in level["questions"][1:]:
        word = words.get(question["word"])
        if word is None or question["empty_columns"]:
            sys.exit(f"the session makes whole words only ({question['word']})")
        out.append(f"# {word['word']}")
        for reel, code in enumerate(word["word_building"], start=1):
            if code not in letters:
                sys.exit(f"no sound {code} for {word['word']}")
            out.append(f"swipe-until Slot{reel} {letters[code]} 60")
        out.append("click-when SubmitButton 60")
    out += ["wait-scene RewardScene 60", "click-when reward1 30", "wait-scene LevelSelectorScene 10", "quit"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
