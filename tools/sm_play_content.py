#!/usr/bin/python3
"""Pictures and clips that Sound Manipulation's play scene loads and no document names, for the
sample content: a background per level of the questions documents, the sound picker's
background of each stage when the game runs alone (a drawn landscape, JPEG), the guide's
instruction lines ("Change ... to ...") and the mistake reactions (shared with Mega Match).
Files that exist are kept, unless the content check would refuse them.

    tools/sm_play_content.py           # write the missing files
    tools/sm_play_content.py --check   # list missing files, exit 1 if any
"""
import json
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
SM = "Assets/Submodules/QDL_SM/Addressable_Resources/"
# One soft colour per stage, so a learner sees which stage she is in.
STAGE_COLOURS = {1: (250, 200, 120), 2: (150, 210, 160), 3: (150, 190, 240), 4: (210, 170, 230)}
LINES = {
    "instructions/change.wav": "Change",
    "instructions/to.wav": "to",
    "mistake/zov_reaction_mistake_1": "Oops! Try again.",
    "mistake/zov_reaction_mistake_2": "Not quite. Have another go.",
    "mistake/zov_reaction_mistake_3": "Listen carefully, and try once more.",
}


def wanted():
    files = []
    for path in sorted((ROOT / SM / "JSONFiles").glob("questions_stage*.json")):
        document = json.loads(path.read_text(encoding="utf-8"))
        stage = document["stage"]
        for level in sorted({entry["level"] for entry in document["levels"]}):
            key = f"{SM}Sprites/Stage{stage}/SMStage{stage}Backgrounds/soundman_bg_{level}.png"
            files.append((key, lambda stage=stage: scene_media.backdrop(STAGE_COLOURS.get(stage, (200, 200, 200)))))
    for stage in scene_media.STAGE_LOOKS:
        # The sound picker's background when the game runs alone.
        key = f"{SM}Sprites/Stage{stage}/Backgrounds/soundman_bg_1.jpg"
        files.append((key, scene_media.stage_background(stage, key)))
    for key, text in LINES.items():
        files.append((key, lambda text=text: scene_media.said(text)))
    return files


if __name__ == "__main__":
    scene_media.run(__doc__, ROOT, wanted)
