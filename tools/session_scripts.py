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


def read(path):
    return json.loads((CONTENT / path).read_text(encoding="utf-8"))


# ---------------------------------------------------------------- the hub


def sign_in(account, lands_on, first_time=False):
    """The sign-in form filled and sent, up to the scene it leads to (a stage-1 learner's first
    sign-in plays the stage's introduction film first)."""
    user, password = account
    out = ["wait-scene LoginScene 10", f"type UsernameField {user}", f"type PasswordField {password}", "click LoginButton"]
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


def open_level(stage, level, intro, sound=None):
    """A level bubble of the map pressed, its intro film skipped when it plays, on stage 2 the
    sound picked, up to the level's game menu."""
    out = [f"click-when LevelBubble{level} 10"]
    if intro:
        out += ["wait-scene IntroCutScene 10", "wait 0.5", "click SkipButton"]
    if stage == 2:
        out += ["wait-scene SoundSelectScene 10", "wait 0.5", f"click-when {sound_button(stage, level, sound)} 10"]
    out += [f"wait-scene GameSelectStage{stage} 10", "wait 0.5"]
    return out


def launch(button, scene):
    """A game started from the game menu, through the loading screen."""
    return [f"click-when {button} 10", "wait-scene LoadingAssetScene 5", f"wait-scene {scene} 15"]


def reward(sticker, stage):
    """A sticker picked in the reward scene, back at the game menu."""
    return ["wait-scene RewardScene 60", "wait 0.5", f"click-when Reward{sticker} 10", f"wait-scene GameSelectStage{stage} 10",
            "wait 0.5"]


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
    kind = "Image" if entry["answer_type"] == "image" else "Text"
    out = []
    for q in questions:
        right = next(a for a in q["answers"] if a["correct"])
        shown = right["value"] if kind == "Text" else pathlib.PurePosixPath(right["value"]).stem
        out.append(f"# {q['question_text'] or shown}")
        if kind == "Text":
            out.append(f"click-when Answer{right['answer']}Text 30")
        else:
            out.append(f"click-when Answer{right['answer']}Image 30")
    return out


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


SESSIONS = {
    "stage2-session.script": stage2_learner,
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
