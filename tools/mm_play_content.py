#!/usr/bin/python3
"""Pictures that Mega Match's play scene loads and no document names, for the sample content:
the background of each stage that has documents (a drawn landscape in the stage's colours,
JPEG, as the keys say; stage 3 has one per activity). The answer frames and the spoken
instructions are made by tools/build_content.py, the mistake reactions by
tools/sm_play_content.py. Files that exist are kept, unless they are not of the format their
key names. Needs python3-pil.

    tools/mm_play_content.py           # write the missing files
    tools/mm_play_content.py --check   # list missing files, exit 1 if any
"""
import pathlib
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
MM = "Assets/Submodules/QDL_MM/"


def background_key(stage, activity):
    part = f"_{activity}" if stage == 3 else ""
    return f"{MM}Sprites/Backgrounds/wordmatch_bg{stage}{part}.jpg"


def wanted():
    files = {}
    for path in sorted((ROOT / MM / "JSONFiles").glob("stage*_act*.json")):
        found = re.fullmatch(r"stage(\d+)_act(\d+)\.json", path.name)
        if found:
            stage, activity = int(found[1]), int(found[2])
            key = background_key(stage, activity)
            files.setdefault(key, scene_media.stage_background(stage, key))
    return list(files.items())


if __name__ == "__main__":
    scene_media.run(__doc__, ROOT, wanted, MM)
