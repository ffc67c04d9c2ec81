#!/usr/bin/env python3
"""Placeholder pictures and clips for the Sound Manipulation and Mega Match sample content.

Reads the games' documents under content/Assets and writes, for every picture and clip key they
name, a 1x1 PNG or a short silent WAV (0.6 s, so clip lengths are known in headless runs), and
the Mega Match scene's own assets: its answer frames (coloured 1x1 PNGs), a background per stage
and activity of the documents (a one-colour JPEG, made with ffmpeg), the spoken instructions and
the mistake reactions. Files that already exist are left alone, so real pictures and recordings
can replace them.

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


MM_SPRITES = "Assets/Submodules/QDL_MM/Sprites/"
# The answer frames: one colour per picture slot, a pale one for the word rectangle.
MM_FRAMES = {
    MM_SPRITES + "wordmatch-image1.png": (255, 214, 153, 255),
    MM_SPRITES + "wordmatch-image2.png": (186, 230, 170, 255),
    MM_SPRITES + "wordmatch-image3.png": (190, 215, 255, 255),
    MM_SPRITES + "wordmatch-image4.png": (245, 190, 230, 255),
    MM_SPRITES + "shape_text_rectangular.png": (255, 250, 235, 255),
}
MM_BACKGROUND_RGB = (191, 227, 255)
MM_CLIPS = ["select_the_correct_answer", "read_the_sentence_and_then_find_the_correct_picture"] + [
    f"mistake/zov_reaction_mistake_{n}" for n in (1, 2, 3)]


def mm_scene_keys():
    """The backgrounds and the level instructions (activity 2 of stages 3 and 4) the documents need."""
    backgrounds, clips = set(), set()
    for path in sorted((ROOT / MM_DOCS).glob("stage*_act*.json")):
        if path.stem.endswith("_scoring"):
            continue
        document = json.loads(path.read_text())
        stage, activity = document["stage"], document["activity"]
        suffix = f"_{activity}" if stage == 3 else ""
        backgrounds.add(f"{MM_SPRITES}Backgrounds/wordmatch_bg{stage}{suffix}.jpg")
        if activity == 2 and stage in (3, 4):
            clips.update(level["instruction"] for level in document["levels"]
                         if level.get("instruction") and "MISSING" not in level["instruction"])
    return backgrounds, clips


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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report missing assets")
    args = parser.parse_args()
    pictures, clips = keys_from_documents()
    wanted = [(key, placeholders.png_1x1) for key in sorted(pictures)]
    backgrounds, instructions = mm_scene_keys()
    clips |= instructions | set(MM_CLIPS)
    wanted += [(key, lambda: placeholders.silent_wav(CLIP_SECONDS, SAMPLE_RATE)) for key in sorted(clips)]
    wanted += [(key, lambda rgba=rgba: placeholders.png_1x1(rgba)) for key, rgba in sorted(MM_FRAMES.items())]
    wanted += [(key, lambda: placeholders.jpeg(MM_BACKGROUND_RGB)) for key in sorted(backgrounds)]
    return placeholders.report(placeholders.write_missing(ROOT, wanted, args.check), args.check)


if __name__ == "__main__":
    sys.exit(main())
