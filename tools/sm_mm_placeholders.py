#!/usr/bin/env python3
"""Placeholder pictures and clips for the Sound Manipulation and Mega Match sample content.

Reads the games' documents under content/Assets and writes, for every picture and clip key they
name, a 1x1 PNG or a short silent WAV (0.6 s, so clip lengths are known in headless runs), and
the Sound Manipulation play scene's backgrounds, guide lines (1 s) and tutorial film.
Files that already exist are left alone, so real pictures and recordings can replace them.

    tools/sm_mm_placeholders.py            # write the missing placeholders
    tools/sm_mm_placeholders.py --check    # list missing assets, exit 1 if there are any
"""
import argparse
import json
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the shared module leaves no cache in the work tree
import placeholders  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
SM_DOCS = "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles"
MM_DOCS = "Assets/Submodules/QDL_MM/JSONFiles"
CLIP_SECONDS = 0.6
SAMPLE_RATE = 4000


def keys_from_documents():
    pictures, clips = set(), set()
    for path in sorted((ROOT / SM_DOCS).glob("words_stage*.json")):
        for word in json.loads(path.read_text())["words"]:
            pictures.add(word["image_file"])
            clips.add(word["sound_file"])
    for path in sorted((ROOT / MM_DOCS).glob("stage*_act*.json")):
        if path.stem.endswith("_scoring"):
            continue
        for level in json.loads(path.read_text())["levels"]:
            sets = [s.get("questions") or [] for s in level.get("sounds") or []] + [level.get("questions") or []]
            for questions in sets:
                for question in questions:
                    if question.get("image"):
                        pictures.add(question["image"])
                    if question.get("audio"):
                        clips.add(question["audio"])
                    if level.get("answer_type") == "image":
                        pictures.update(a["value"] for a in question.get("answers", []))
    return pictures, clips


SM_RESOURCES = "Assets/Submodules/QDL_SM/Addressable_Resources"
GUIDE_SECONDS = 1.0
TUTORIAL_FILM = SM_RESOURCES + "/Videos/SMTutorial.mp4"
TUTORIAL_SECONDS = 4


def mp4_placeholder():
    return b"\x00\x00\x00\x18ftypisom\x00\x00\x02\x00isomiso2"  # a file-type box and nothing to play


def sm_scene_assets():
    """The Sound Manipulation play scene's own assets: a background per level (a stage's
    backgrounds are one folder of pictures), the guide's instruction and reaction lines, and the
    tutorial film with its length."""
    wanted = []
    for path in sorted((ROOT / SM_DOCS).glob("questions_stage*.json")):
        document = json.loads(path.read_text())
        stage = document["stage"]
        for level in sorted({entry["level"] for entry in document["levels"]}):
            key = f"{SM_RESOURCES}/Sprites/Stage{stage}/SMStage{stage}Backgrounds/soundman_bg_{level}.png"
            wanted.append((key, placeholders.png_1x1))
    lines = ["instructions/change.wav", "instructions/to.wav"] + [f"mistake/zov_reaction_mistake_{n}" for n in (1, 2, 3)]
    wanted += [(key, lambda: placeholders.silent_wav(GUIDE_SECONDS, SAMPLE_RATE)) for key in lines]
    wanted.append((TUTORIAL_FILM, mp4_placeholder))
    wanted.append((TUTORIAL_FILM + ".length", lambda: f"{TUTORIAL_SECONDS}\n".encode()))
    return wanted


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report missing assets")
    args = parser.parse_args()
    pictures, clips = keys_from_documents()
    wanted = [(key, placeholders.png_1x1) for key in sorted(pictures)]
    wanted += [(key, lambda: placeholders.silent_wav(CLIP_SECONDS, SAMPLE_RATE)) for key in sorted(clips)]
    wanted += sm_scene_assets()
    return placeholders.report(placeholders.write_missing(ROOT, wanted, args.check), args.check)


if __name__ == "__main__":
    sys.exit(main())
