#!/usr/bin/env python3
"""Writes the scripted session of Word Builder alone for its first stage-1 level, from the level's
words and the stage's keyboard in the content: the stage and level picked, then each word
counted, coded and spelled as a child who knows the word does it (the counting and coding
buttons of each sound, each letter key dragged onto its sound box, a vowel tab or a consonant
pop-up opened first), the reward scene's first sticker, and back
at a menu. Prints the script.

    app/tests/wordbuilder_session.py CONTENT_DIR
"""
import json
import pathlib
import sys

STAGE, LEVEL = 1, 1
TABS = {"short": "ShortTab", "long": "LongTab", "extra": "ExtraTab"}


def main():
    content = pathlib.Path(sys.argv[1])
    folder = content / "Assets/Submodules/QDL_WB/Resources_moved"
    words_doc = json.loads((folder / f"stage{STAGE}.json").read_text(encoding="utf-8"))
    keyboard = json.loads((folder / f"keyboard_stage{STAGE}.json").read_text(encoding="utf-8"))
    level = next(l for l in words_doc["levels"] if l["level"] == LEVEL)
    active = set(level["active_keys"])
    vowels = {v["key"]: v for v in keyboard["vowels"]}
    consonants = keyboard["consonants"]

    # The consonant keyboard shows per group its first key, and the group's other active keys
    # behind one pop-up key when there are any (named after the keys it holds).
    groups = {}
    for key in consonants:
        groups.setdefault(key["group"], []).append(key)
    consonant_keys = {}
    for group, keys in groups.items():
        shown = [keys[0]] + [k for k in keys[1:] if k["key"] in active]
        if len(shown) >= 2:
            start = next((i for i, k in enumerate(keys) if k["key"] in active), None)
            if start is None:
                continue
            held = keys[start:start + len(shown)]
            popup = "ExpansionKey_{0}_{1}".format(group, "_".join(k["key"] for k in held))
            for k in held:
                consonant_keys[k["key"]] = (popup, f"SubKey_{group}_{k['key']}")
        else:
            for k in keys:
                if k["key"] in active:
                    consonant_keys[k["key"]] = (None, f"Key_{group}_{k['key']}")

    out = [f"# Word Builder alone: stage {STAGE}, level {LEVEL}, every word spelled, to the reward scene and back.",
           "wait-scene Stage_Selector 5", "wait 0.5"]
    out += ["click-when right"] * (STAGE - 1)
    out += ["click-when stageImage", "wait-scene Stage_LevelSelector 5", "wait 0.5"]
    out += ["click-when right"] * (LEVEL - 1)
    out += ["click-when LevelObject", "wait-scene Stage1_scene 10"]
    for word in level["word_list"]:
        claps = word["sounding"].split(",")
        out.append(f"# {word['word']}")
        if word["claps"] > 1 or STAGE > 1:
            sys.exit("the session plays stage-1 words of one clap only")
        for group in claps:
            out.append(f"click-when SoundButton_{len(group)} 60")
        for code in "".join(claps):
            if code == "3":
                sys.exit(f"the session does not spell split vowels ({word['word']})")
            out.append(f"click-when SoundCode_{code} 60")
        keys = iter(word["word_building"])
        for c, group in enumerate(claps, start=1):
            for b in range(1, len(group) + 1):
                key = next(keys)
                box = f"ClapBarContainer/ClapBar_{c}/SoundBoxes_{len(group)}(Clone)/SoundBox_{b}"
                if key in vowels:
                    v = vowels[key]
                    # The vowel tab opens the layout of its vowels, which closes again as a key goes;
                    # a press while Zov speaks is not taken, so it is pressed again until it opens.
                    vowel_key = f"Key_{v['group']}_{key}"
                    out.append(f"click-until {TABS[v['type']]} {vowel_key} 60")
                    out.append(f"drop {vowel_key} {box} 60")
                elif key in consonant_keys:
                    popup, name = consonant_keys[key]
                    if popup:
                        out.append(f"click-until {popup} {name} 60")
                    out.append(f"drop {name} {box} 60")
                else:
                    sys.exit(f"no key on the keyboard for {key} of {word['word']}")
    out += ["wait-scene RewardScene 60", "wait 0.5", "click-when reward1 10", "wait-scene Stage_Selector 10", "quit"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
