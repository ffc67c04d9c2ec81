#!/usr/bin/env python3
"""Writes the scripted whole sessions of the program (app/tests/*-session.script) from the sample
content, so that the answers a child gives follow the documents: the right word or picture of
each Mega Match question, the sounds of each Word Builder word counted, coded and spelled key by
key, each Sound Manipulation word made on its reels, each Handwriting letter traced along its
strokes. Each script is a person at the screen: typing, clicks, drags, and checks of what the
screen shows.

    /usr/bin/python3 tools/session_scripts.py           # (re)write the scripts
    /usr/bin/python3 tools/session_scripts.py --check   # exit 1 when one is missing or out of date
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
OUT = ROOT / "app" / "tests"

ANN = ("ann", "ann-pass-1")
BEN = ("ben", "ben-pass-2")
TESS = ("tess@school.test", "tess-pass-3")
CAT = ("cat", "cat-pass-4")
DAN = ("dan", "dan-pass-5")


def read(path):
    return json.loads((CONTENT / path).read_text(encoding="utf-8"))


# ---------------------------------------------------------------- the hub


def sign_in(account, lands_on, first_time=False, offline=False):
    """The sign-in form filled and sent, up to the scene it leads to (a stage-1 learner's first
    sign-in plays the stage's introduction film first; without the back-end a warning says the
    device's own records are used, and is dismissed)."""
    user, password = account
    out = ["wait-scene LoginScene 10", f"type UsernameField {user}", f"type PasswordField {password}", "click LoginButton"]
    if offline:
        out += ["wait-shown ErrorDialog 30", "expect-text ErrorDialog/Message Unable to connect to the server. Local data "
                "will be used until a connection can be established.", "click-when DismissButton 10"]
    if first_time:
        out.append("wait-scene LevelIntroScene 30")
    out += [f"wait-scene {lands_on} 60", "wait 0.5"]
    return out


def sound_button(stage, level, sound):
    """The sound picker's button of a stage-2 level's sound: the layouts hold one to four."""
    levels = read("Assets/_PROJECT/Data/SoundSelectMap.json")["levels"]
    sounds = next(l["sounds"] for l in levels if l["level"] == level)
    layout = {1: "OneRow", 2: "TwoRow", 3: "ThreeRow", 4: "GridLayout"}[len(sounds)]
    return f"{layout}Button{sounds.index(sound) + 1}"


def open_level(stage, level, intro, sound=None, watch=False):
    """A level bubble of the map pressed, its intro film skipped when it plays (watched to its
    end with watch), on stage 2 the sound picked, up to the level's game menu."""
    out = [f"click-when LevelBubble{level} 10"]
    if intro and watch:
        # The film is shorter than the scene's ten-second start check: the scene goes on at
        # the film's end.
        out += ["wait-scene IntroCutScene 10", f"wait-scene {'SoundSelectScene' if stage == 2 else f'GameSelectStage{stage}'} 10"]
    elif intro:
        out += ["wait-scene IntroCutScene 10", "wait 0.5", "click SkipButton"]
    if stage == 2:
        out += ["wait-scene SoundSelectScene 10", "wait 0.5", "expect-text Canvas/Title Choose a sound",
                f"click-when {sound_button(stage, level, sound)} 10"]
    out += [f"wait-scene GameSelectStage{stage} 10", "wait 0.5"]
    return out


def launch(button, scene):
    """A game started from the game menu, through the loading screen."""
    return [f"click-when {button} 10", "wait-scene LoadingAssetScene 5", f"wait-scene {scene} 15"]


def reward(sticker, stage):
    """A sticker picked in the reward scene (no way home while one is left to pick), back at the
    game menu."""
    return ["wait-scene RewardScene 60", "wait 0.5", "expect-hidden HomeButton", f"click-when Reward{sticker} 10",
            f"wait-scene GameSelectStage{stage} 10", "wait 0.5"]


def sign_out(stage):
    """From the level map: the sign-out screen and its button, back at the sign-in form."""
    return ["click-when LogOutButton 10", "wait-scene LogoutScene 10", "wait 0.5", "click-when LogOutButton 10",
            "wait-scene LoginScene 10"]


# ---------------------------------------------------------------- the games


def mega_match(stage, level, activity=1, sound=None):
    """Each question answered with its right word or picture, by its place, once the answers
    take presses."""
    document = read(f"Assets/Submodules/QDL_MM/JSONFiles/stage{stage}_act{activity}.json")
    entry = next(l for l in document["levels"] if l["level"] == level)
    questions = entry["questions"] if stage != 2 else next(s for s in entry["sounds"] if s["sound"] == sound)["questions"]
    out = []
    for q in questions:
        right = next(a for a in q["answers"] if a["correct"])
        if entry["answer_type"] == "image":
            # The sentence is read on its card, the picture that goes with it pressed.
            out += [f"wait-text QuestionText {q['question_text']}", f"click-when Answer{right['answer']}Image 30"]
        else:
            # The word heard is the word pressed, found by what the answer shows.
            out += [f"# {right['value']}", f"wait-text Answer{right['answer']}Text {right['value']}",
                    f"click-when Answer{right['answer']}Text 30"]
    return out


WB_TABS = {"short": "ShortTab", "long": "LongTab", "extra": "ExtraTab"}


def word_builder_words(stage, level, sound=None):
    """The level's entry and the words it plays: on stage 2 those of one of its sounds."""
    folder = "Assets/Submodules/QDL_WB/Resources_moved"
    entry = next(l for l in read(f"{folder}/stage{stage}.json")["levels"] if l["level"] == level)
    played = entry["word_list"]
    if sound is not None:
        played = [w for w in played if w["sound_type"] == sound]
        if not played:
            sys.exit(f"level {level} of stage {stage} has no words of the sound {sound}")
    return entry, played


def word_builder(stage, level, sound=None):
    """Each word of the level (on stage 2 of one of its sounds) clapped (beyond stage 1 its claps
    counted first), its sounds counted and coded, and spelled key by key onto its sound boxes (a
    vowel's tab or a consonant group's pop-up key opened first), as a child who knows the word
    does it."""
    folder = "Assets/Submodules/QDL_WB/Resources_moved"
    words, played = word_builder_words(stage, level, sound)
    keyboard = read(f"{folder}/keyboard_stage{stage}.json")
    active = set(words["active_keys"])
    vowels = {v["key"]: v for v in keyboard["vowels"]}

    # The consonant keyboard shows per group its first key, and the group's other active keys
    # behind one pop-up key when there are any (named after the keys it holds).
    groups = {}
    for key in keyboard["consonants"]:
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

    out = []
    for word in played:
        claps = word["sounding"].split(",")
        out.append(f"# {word['word']}")
        if stage > 1:
            out.append(f"click-when ClapButton_{word['claps']} 60")
        for group in claps:
            out.append(f"click-when SoundButton_{len(group)} 60")
        for code in "".join(claps):
            out.append(f"click-when SoundCode_{code} 60")
        keys = iter(word["word_building"])
        for c, group in enumerate(claps, start=1):
            # A clap with a split spelling has one box more: its end, two boxes after the split
            # spelling's own, which the keys pass over (the word's capital is the box's to make).
            split = group.find("3")
            boxes = len(group) + (split >= 0)
            for p in range(len(group)):
                key = next(keys)
                b = p + 1 + (split >= 0 and p > split + 1)
                box = f"ClapBarContainer/ClapBar_{c}/SoundBoxes_{boxes}(Clone)/SoundBox_{b}"
                if key in vowels:
                    v = vowels[key]
                    # The vowel tab opens the layout of its vowels, which closes again as a key goes;
                    # a press while Zov speaks is not taken, so it is pressed again until it opens.
                    vowel_key = f"Key_{v['group']}_{key}"
                    out.append(f"click-until {WB_TABS[v['type']]} {vowel_key} 60")
                    out.append(f"drop {vowel_key} {box} 60")
                elif key in consonant_keys:
                    popup, name = consonant_keys[key]
                    if popup:
                        out.append(f"click-until {popup} {name} 60")
                    out.append(f"drop {name} {box} 60")
                else:
                    sys.exit(f"no key on the keyboard for {key} of {word['word']}")
    return out


def sound_manipulation(stage, level, sound=None):
    """Each word of the level's chain made from the one before: every reel swiped until it
    shows the word's letter, then the submit button."""
    folder = "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles"
    doc = lambda name: read(f"{folder}/{name}_stage{stage}.json")
    chain = next(l for l in doc("questions")["levels"] if l["level"] == level and (sound is None or l["sound_type"] == sound))
    letters = {k["key"]: k["character"] for k in doc("sounds")["keys"]}
    # A chain's word may be one of an earlier stage's words document (its "stage" says which).
    words = {k: {w["word"]: w for w in read(f"{folder}/words_stage{k}.json")["words"]} for k in range(1, stage + 1)}
    out = []
    for question in chain["questions"][1:]:
        word = words.get(question.get("stage", stage), {}).get(question["word"])
        if word is None:
            sys.exit(f"no word {question['word']} in the words documents")
        out.append(f"# {word['word']}")
        cells = list(word["word_building"])
        for column in sorted(question["empty_columns"]):
            cells.insert(column, "empty")
        # A split spelling shows its second letter on the reel two to its right, which the
        # answer leaves out; an empty cell shows no letters.
        ends = {i + 2 for i, code in enumerate(cells) if "-" in code}
        for reel, code in enumerate(cells, start=1):
            if reel - 1 in ends:
                continue
            if code == "empty":
                out.append(f'swipe-until Slot{reel} "" 60')
                continue
            if code not in letters:
                sys.exit(f"no sound {code} for {word['word']}")
            out.append(f"swipe-until Slot{reel} {letters[code]} 60")
        out.append("click-when SubmitButton 60")
    return out


def point(p):
    return "{0:g},{1:g}".format(*p)


def handwriting(level):
    """Each of the level's letters (its first six) traced three times: for each copy, the
    finger put on the marker where it rests and drawn along the stroke to its end, the second
    stroke from the second marker, a dot tapped."""
    letters = json.loads((CONTENT / "Letters").read_text(encoding="utf-8"))
    shapes = {l["letter"]: l for l in read("Assets/Submodules/QDL_HW/LetterStrokes.json")["letters"]}
    out = []
    for letter in next(l for l in letters["levels"] if l["level"] == level)["letters"][:6]:
        shape = shapes[letter]
        out.append(f"# {letter}")
        for copy in (1, 2, 3):
            name = f"Letter{letter}{copy}"
            strokes = [s["points"] for s in shape["strokes"]] + ([[shape["dot"]]] if shape.get("dot") else [])
            for marker, stroke in enumerate(strokes, start=1):
                out.append(f"wait-shown {name}/Marker{marker} 30")
                out.append(f"trace {name} " + " ".join(point(p) for p in stroke))
    return out


def sounds_and_symbols(ends_in):
    """The bubbles popped, one after another and over again, as a child pops every bubble she
    sees, until the level ends."""
    return [f"hold-each Bubble_ 0.6 {ends_in} 900"]


# ---------------------------------------------------------------- the sessions


def stage2_learner():
    stage, level, sound = 2, 1, "sh"
    out = ["# The seeded stage-2 learner \"ben\": his map, level 1 (its intro skipped), the sound picker's",
           f"# \"{sound}\", Mega Match's pictures of that sound to the reward scene, a sticker, back through the",
           "# sound picker to his map, signed out."]
    out += sign_in(BEN, "Stage2LevelSelectScene")
    out += open_level(stage, level, intro=True, sound=sound)
    out += launch("MegaMatchWordsButton", "MMMainScene")
    out += mega_match(stage, level, 1, sound)
    out += reward(1, stage)
    out += ["click-when BackButton 10", "wait-scene SoundSelectScene 10", "wait 0.5", "click-when BackButton 10",
            "wait-scene Stage2LevelSelectScene 10", "wait 0.5"]
    out += sign_out(stage)
    out.append("quit")
    return out


def teacher():
    stage, level, sound = 2, 1, "ch"
    out = ["# The seeded teacher \"tess@school.test\" (her own stage is 1): the stage picker's stage 2, level 1",
           f"# (its intro skipped), the sound \"{sound}\", Sounds and Symbols played to the no-reward screen and",
           "# back to the game menu, then through the map's grades button to the stage picker, signed out",
           "# from the stage-1 map."]
    out += sign_in(TESS, "StageSelectScene")
    out += ["click-when Stage2Button 10", "wait-scene Stage2LevelSelectScene 30", "wait 0.5"]
    out += open_level(stage, level, intro=True, sound=sound)
    out += launch("SoundsAndSymbolsButton", "SnSMainScene")
    out += sounds_and_symbols("GameEndScreen")
    out += ["wait 0.5", "expect-text ReturnButton Back to the games", "click-when ReturnButton 10",
            f"wait-scene GameSelectStage{stage} 10", "wait 0.5"]
    out += ["click-when BackButton 10", "wait-scene SoundSelectScene 10", "wait 0.5", "click-when BackButton 10",
            f"wait-scene Stage{stage}LevelSelectScene 10", "wait 0.5", "click-when TeacherBackButton 10",
            "wait-scene StageSelectScene 10", "wait 0.5", "click-when Stage1Button 10", "wait-scene Stage1LevelSelectScene 30",
            "wait 0.5"]
    out += sign_out(1)
    out.append("quit")
    return out


def every_game(games, stage):
    """Each game of the menu in turn, (button, scene, play, stars prefix): launched, played, its
    reward taken (three stickers for the first three, then the home button), the level's outro
    after the last, and back on the menu with the game's first star shown."""
    out = []
    for n, (button, scene, play, stars) in enumerate(games, start=1):
        out += [f"# ---- {button[:-6]}"] + launch(button, scene) + play
        if n <= 3:
            out += reward(n, stage)[:-2]
        else:
            out += ["wait-scene RewardScene 60", "wait 0.5", "expect-shown HomeButton", "click-when HomeButton 10"]
        if n == len(games):
            out += ["wait-scene OutroCutScene 10"]
        out += [f"wait-scene GameSelectStage{stage} 60", "wait 0.5", f"expect-shown {stars}Star1"]
    return out


def stage1_learner():
    stage, level = 1, 1
    out = ["# The seeded stage-1 learner \"ann\", on her first sign-in: the stage's introduction film, her",
           "# map, level 1 (its intro film watched to its end), and from the level's game menu every game to its reward",
           "# scene: Word Builder's words clapped, counted, coded and spelled, Sounds and Symbols' bubbles,",
           "# Sound Manipulation's word chain, Mega Match's words, Handwriting's letters. The first three",
           "# rewards each give a sticker; then every sticker of the level is earned and the reward scene",
           "# offers its home button. The last game leads to the level's outro film. Her sticker book, the",
           "# level's score on the map, signed out."]
    out += sign_in(ANN, "Stage1LevelSelectScene", first_time=True)
    out += ["expect-hidden LevelBubble1/Stars/Star1", "expect-hidden LevelBubble1/DimondImage"]
    out += open_level(stage, level, intro=True, watch=True)
    games = [
        ("WordBuilderButton", "Stage1_scene", word_builder(stage, level), "wb"),
        ("SoundsAndSymbolsButton", "SnSMainScene", sounds_and_symbols("RewardScene"), "ss"),
        ("SoundManipulationButton", "SMMainScene", sound_manipulation(stage, level), "swap"),
        ("MegaMatchWordsButton", "MMMainScene", mega_match(stage, level, 1), "MegaWords"),
        ("HandWritingButton", "MainScene", handwriting(level), "hw"),
    ]
    out += every_game(games, stage)
    out += ["click-when BackButton 10", f"wait-scene Stage{stage}LevelSelectScene 10", "wait 0.5",
            # A finished Handwriting level of stage 1 is worth 4, whatever the other games gave: the diamond.
            "expect-shown LevelBubble1/DimondImage",
            "click-when StickerBookButton 10", "wait-scene StickerBookScene 10", "wait 0.5", "click-when HomeButton 10",
            f"wait-scene Stage{stage}LevelSelectScene 10", "wait 0.5"]
    out += sign_out(stage)
    out.append("quit")
    return out


def stopped_backend(part):
    """The stage-1 learner "ann" in three sittings, the back-end stopped between the first and
    the second and started again before the third."""
    stage, level = 1, 1
    if part == 1:
        out = ["# \"ann\" online: her first sign-in, level 1 (its intro skipped), Mega Match's words to the",
               "# reward scene and its first sticker, back at her map; then the program is closed (and the",
               "# back-end stops)."]
        out += sign_in(ANN, "Stage1LevelSelectScene", first_time=True)
        out += open_level(stage, level, intro=True)
        out += launch("MegaMatchWordsButton", "MMMainScene") + mega_match(stage, level, 1) + reward(1, stage)
        out += ["click-when BackButton 10", f"wait-scene Stage{stage}LevelSelectScene 10", "wait 2"]
    elif part == 2:
        out = ["# \"ann\" with the back-end stopped: signed in on this device without it, level 1 (no intro",
               "# without a connection), Sound Manipulation's chain and Handwriting's letters to their reward",
               "# scenes and two more stickers, the level's score on her map; then the program is closed."]
        out += sign_in(ANN, "Stage1LevelSelectScene", offline=True)
        out += open_level(stage, level, intro=False)
        out += launch("SoundManipulationButton", "SMMainScene") + sound_manipulation(stage, level) + reward(2, stage)
        out += launch("HandWritingButton", "MainScene") + handwriting(level) + reward(3, stage)
        out += ["expect-shown swapStar1", "expect-shown hwStar1", "click-when BackButton 10",
                f"wait-scene Stage{stage}LevelSelectScene 10", "wait 0.5"]
    else:
        out = ["# \"ann\" online again: her sign-in sends what waited, her map, signed out."]
        out += sign_in(ANN, "Stage1LevelSelectScene")
        out += ["wait 5"]
        out += sign_out(stage)
    out.append("quit")
    return out


def upper_stage_learner(stage):
    """The seeded learner of stage 3 ("cat") or 4 ("dan") on a first sign-in: her map, level 1
    (its intro skipped) and every game of its menu to the reward scene, both Mega Match
    activities among them: the first three rewards give a sticker, then the reward scene offers
    its home button, and the last game leads to the level's outro film."""
    account, name = (CAT, "cat") if stage == 3 else (DAN, "dan")
    level = 1
    out = [f"# The seeded stage-{stage} learner \"{name}\": her map, level 1 (its intro skipped), and from the",
           "# level's game menu every game to its reward scene: Word Builder's twenty words (claps",
           "# counted, sounds counted and coded, split spellings and capitals spelled), Sounds and",
           "# Symbols' bubbles, Sound Manipulation's chain, Mega Match's sentences and its spellings. Three",
           "# stickers, then the reward scene's home button; the level's outro; her map, signed out."]
    out += sign_in(account, f"Stage{stage}LevelSelectScene")
    out += open_level(stage, level, intro=True)
    games = [
        ("WordBuilderButton", "Stage1_scene", word_builder(stage, level), "wb"),
        ("SoundsAndSymbolsButton", "SnSMainScene", sounds_and_symbols("RewardScene"), "ss"),
        ("SoundManipulationButton", "SMMainScene", sound_manipulation(stage, level), "swap"),
        ("MegaMatchWordsButton", "MMMainScene", mega_match(stage, level, 1), "MegaWords"),
        ("MegaMatchSentencesButton", "MMMainScene", mega_match(stage, level, 2), "MegaSentences"),
    ]
    out += every_game(games, stage)
    out += ["click-when BackButton 10", f"wait-scene Stage{stage}LevelSelectScene 10", "wait 0.5"]
    out += sign_out(stage)
    out.append("quit")
    return out


def stage2_words():
    """Word Builder's stage-2 words of two claps and of split spellings, and Sound
    Manipulation's chain of them, by the teacher (who may open every level of another stage):
    level 4's "a-e"."""
    stage, level, sound = 2, 4, "a-e"
    out = ["# The seeded teacher \"tess@school.test\": the stage picker's stage 2, level 4 (its intro skipped),",
           f"# the sound \"{sound}\": Word Builder's words of it (split spellings, words of two claps, a name with",
           "# its capital) clapped, counted, coded and spelled, and Sound Manipulation's chain of it (split",
           "# spellings over two reels, empty cells), each to the no-reward screen and back to the game menu;",
           "# the stage-2 map, signed out from the stage-1 map."]
    out += sign_in(TESS, "StageSelectScene")
    out += ["click-when Stage2Button 10", "wait-scene Stage2LevelSelectScene 30", "wait 0.5"]
    out += open_level(stage, level, intro=True, sound=sound)
    for button, scene, play in (("WordBuilderButton", "Stage1_scene", word_builder(stage, level, sound)),
                                ("SoundManipulationButton", "SMMainScene", sound_manipulation(stage, level, sound))):
        out += [f"# ---- {button[:-6]}"] + launch(button, scene) + play
        out += ["wait-scene GameEndScreen 60", "wait 0.5", "expect-text ReturnButton Back to the games",
                "click-when ReturnButton 10", f"wait-scene GameSelectStage{stage} 10", "wait 0.5"]
    out += ["click-when BackButton 10", "wait-scene SoundSelectScene 10", "wait 0.5", "click-when BackButton 10",
            f"wait-scene Stage{stage}LevelSelectScene 10", "wait 0.5", "click-when TeacherBackButton 10",
            "wait-scene StageSelectScene 10", "wait 0.5", "click-when Stage1Button 10", "wait-scene Stage1LevelSelectScene 30",
            "wait 0.5"]
    out += sign_out(1)
    out.append("quit")
    return out


def map_shows(diamonds=(), open_levels=(), locked=()):
    """Checks of the level map: the levels shown with their diamond, those open (no lock) and
    those still locked."""
    out = []
    out += [f"expect-shown LevelBubble{level}/DimondImage" for level in diamonds]
    out += [f"expect-hidden LevelBubble{level}/LockImage" for level in open_levels]
    out += [f"expect-shown LevelBubble{level}/LockImage" for level in locked]
    return out


def taking_turns(part):
    """"ann" (stage 1) and "ben" (stage 2) taking turns on one device in three sittings: online
    while the back-end answers uploads with gateway time-outs for a while, then with the
    back-end stopped, then online again."""
    if part == 1:
        out = ["# \"ann\" and \"ben\" take turns online while the back-end answers uploads 504 for a while:",
               "# ann plays level 1's Mega Match words to a sticker and signs out while her uploads are",
               "# still being retried; ben plays level 1's \"sh\" pictures to a sticker and signs out."]
        out += sign_in(ANN, "Stage1LevelSelectScene", first_time=True)
        out += map_shows(open_levels=(1, 2, 3), locked=(4,))
        out += open_level(1, 1, intro=True)
        out += launch("MegaMatchWordsButton", "MMMainScene") + mega_match(1, 1, 1) + reward(1, 1)
        out += ["click-when BackButton 10", "wait-scene Stage1LevelSelectScene 10", "wait 0.5"]
        out += sign_out(1)
        out += sign_in(BEN, "Stage2LevelSelectScene")
        out += open_level(2, 1, intro=True, sound="sh")
        out += launch("MegaMatchWordsButton", "MMMainScene") + mega_match(2, 1, 1, "sh") + reward(1, 2)
        out += ["click-when BackButton 10", "wait-scene SoundSelectScene 10", "wait 0.5", "click-when BackButton 10",
                "wait-scene Stage2LevelSelectScene 10", "wait 0.5"]
        out += sign_out(2)
        out += ["wait 10"]
    elif part == 2:
        out = ["# The back-end stopped: ann, on this device alone, takes level 3 to its diamond with",
               "# Handwriting's letters (which opens level 4) and a sticker; then ben plays level 1's \"ch\"",
               "# pictures to a sticker."]
        out += sign_in(ANN, "Stage1LevelSelectScene", offline=True)
        out += open_level(1, 3, intro=False)
        out += launch("HandWritingButton", "MainScene") + handwriting(3) + reward(1, 1)
        out += ["click-when BackButton 10", "wait-scene Stage1LevelSelectScene 10", "wait 0.5"]
        out += map_shows(diamonds=(3,), open_levels=(4,), locked=(5,))
        out += sign_out(1)
        out += sign_in(BEN, "Stage2LevelSelectScene", offline=True)
        out += open_level(2, 1, intro=False, sound="ch")
        out += launch("MegaMatchWordsButton", "MMMainScene") + mega_match(2, 1, 1, "ch") + reward(1, 2)
        out += ["click-when BackButton 10", "wait-scene SoundSelectScene 10", "wait 0.5", "click-when BackButton 10",
                "wait-scene Stage2LevelSelectScene 10", "wait 0.5"]
        out += sign_out(2)
    else:
        out = ["# Online again: each signs in, what waited is sent, and each map shows her own diamond and",
               "# open levels."]
        out += sign_in(ANN, "Stage1LevelSelectScene")
        out += map_shows(diamonds=(3,), open_levels=(1, 2, 3, 4), locked=(5,))
        out += ["wait 5"]
        out += sign_out(1)
        out += sign_in(BEN, "Stage2LevelSelectScene")
        out += map_shows(open_levels=(1, 2), locked=(3, 4))
        out += ["expect-hidden LevelBubble3/DimondImage", "wait 5"]
        out += sign_out(2)
    out.append("quit")
    return out


SESSIONS = {
    "taking-turns-1.script": lambda: taking_turns(1),
    "taking-turns-2.script": lambda: taking_turns(2),
    "taking-turns-3.script": lambda: taking_turns(3),
    "stopped-backend-1.script": lambda: stopped_backend(1),
    "stopped-backend-2.script": lambda: stopped_backend(2),
    "stopped-backend-3.script": lambda: stopped_backend(3),
    "learner-session.script": stage1_learner,
    "teacher-session.script": teacher,
    "stage2-session.script": stage2_learner,
    "stage2-words-session.script": stage2_words,
    "stage3-session.script": lambda: upper_stage_learner(3),
    "stage4-session.script": lambda: upper_stage_learner(4),
}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for name, make in SESSIONS.items():
        text = "\n".join(make()) + "\n"
        path = OUT / name
        if path.exists() and path.read_text(encoding="utf-8") == text:
            continue
        stale.append(name)
        if not check:
            path.write_text(text, encoding="utf-8")
    if check and stale:
        print("out of date (run tools/session_scripts.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
