#!/usr/bin/env python3
"""Writes the scripted session of Word Builder alone for a level (by default the first of stage
1; on stage 2 one of its sounds, by default its first), from the level's words and the stage's
keyboard in the content: the stage, level (and sound) picked, then each word counted, coded and
spelled as a child who knows the word does it (beyond stage 1 its claps, the counting and coding buttons of each sound,
each letter key dragged onto its sound box, a vowel tab or a consonant pop-up opened first),
the reward scene's first sticker, and back at a menu. Prints the script.

    app/tests/wordbuilder_session.py CONTENT_DIR [STAGE LEVEL [SOUND]]
"""
import json
import pathlib
import sys

TABS = {"short": "ShortTab", "long": "LongTab", "extra": "ExtraTab"}


def main():
    content = pathlib.Path(sys.argv[1])
    stage, level_number = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (1, 1)
    folder = content / "Assets/Submodules/QDL_WB/Resources_moved"
    words_doc = json.loads((folder / f"stage{stage}.json").read_text(encoding="utf-8"))
    keyboard = json.loads((folder / f"keyboard_stage{stage}.json").read_text(encoding="utf-8"))
    level = next(l for l in words_doc["levels"] if l["level"] == level_number)
    words = level["word_list"]
    sound = None
    if stage == 2:
        # The sound picker offers the level's sounds; the sound's words are played in turn.
        sound = sys.argv[4] if len(sys.argv) > 4 else words[0]["sound_type"]
        words = [w for w in words if w["sound_type"] == sound]
        if not words:
            sys.exit(f"level {level_number} of stage 2 has no words of the sound {sound}")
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

    picked = f"stage {stage}, level {level_number}" + (f", sound {sound}" if sound else "")
    out = [f"# Word Builder alone: {picked}, every word spelled, to the reward scene and back.",
           "wait-scene Stage_Selector 5", "wait 0.5"]
    out += ["click-when right"] * (stage - 1)
    out += ["click-when stageImage", "wait-scene Stage_LevelSelector 5", "wait 0.5"]
    out += ["click-when right"] * (level_number - 1)
    out += ["click-when LevelObject"]
    if sound:
        out += ["wait-scene Sound_Selector 5", f"click-when {sound} 5"]
    out += ["wait-scene Stage1_scene 10"]
    for word in words:
        claps = word["sounding"].split(",")
        out.append(f"# {word['word']}")
        if word["claps"] > 1:
            sys.exit("the session plays words of one clap only")
        if stage > 1:
            # Beyond stage 1 the word's claps are counted first.
            out.append(f"click-when ClapButton_{word['claps']} 60")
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
    # A sticker leads to the stage picker once every word of the level is done, else (stage 2)
    # to the sound picker for the level's other sounds.
    after = "Sound_Selector" if len(words) < len(level["word_list"]) else "Stage_Selector"
    out += ["wait-scene RewardScene 60", "wait 0.5", "click-when reward1 10", f"wait-scene {after} 10", "quit"]
    print("\n".join(out))


if __name__ == "__main__":
    main()
