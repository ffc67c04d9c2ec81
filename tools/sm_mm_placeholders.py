#!/usr/bin/env python3
"""Placeholder pictures and clips for the Sound Manipulation and Mega Match sample content.

Reads the games' documents under content/Assets and writes, for every picture and clip key they
name, a 1x1 PNG or a short silent WAV (0.6 s, so clip lengths are known in headless runs).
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


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report missing assets")
    args = parser.parse_args()
    pictures, clips = keys_from_documents()
    wanted = [(key, placeholders.png_1x1) for key in sorted(pictures)]
    wanted += [(key, lambda: placeholders.silent_wav(CLIP_SECONDS, SAMPLE_RATE)) for key in sorted(clips)]
    return placeholders.report(placeholders.write_missing(ROOT, wanted, args.check), args.check)


if __name__ == "__main__":
    sys.exit(main())
