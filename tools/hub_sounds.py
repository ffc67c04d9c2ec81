#!/usr/bin/env python3
"""The hub's short sounds: the tap every hub button makes, the reveal of a reward's stickers,
a sticker flying into the book, and the right-answer jingle the games share. Written under
content/Assets/_PROJECT/Audio/ as 16-bit mono WAV (tools/scene_media.py). Files that already
exist are left alone.

    tools/hub_sounds.py            # write the missing sounds
    tools/hub_sounds.py --check    # list missing sounds, exit 1 if there are any
"""
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
FOLDER = "Assets/_PROJECT/Audio/"


def wanted():
    return [
        # A soft, quick pop: a press was taken.
        (FOLDER + "button_tap.wav", lambda: scene_media.tone(520, 900, 0.09, loudness=0.45)),
        # A rising sparkle while the stickers turn up.
        (FOLDER + "reward_reveal.wav", lambda: scene_media.melody([(659, 0.12), (784, 0.12), (988, 0.12), (1319, 0.35)])),
        # The picked sticker lands in the book.
        (FOLDER + "sticker_into_book.wav", lambda: scene_media.melody([(1047, 0.1), (784, 0.1), (1568, 0.4)])),
        # Well done: a right answer.
        (FOLDER + "right_answer.wav", lambda: scene_media.melody([(523, 0.12), (659, 0.12), (784, 0.3)])),
    ]


if __name__ == "__main__":
    scene_media.run(__doc__, ROOT, wanted, "Assets/_PROJECT/")
