#!/usr/bin/env python3
"""Pictures and clips that Sounds and Symbols' play scene loads, for the sample content: level
backgrounds (drawn landscapes, JPEG, as their keys say; a see-through foreground each), one
round bubble picture per colour name and its tube picture, the tube and the gumball
decoration, the pop and wrong-pop sounds, the spoken prompt tails (MP3, as their keys say, with
their lengths beside them; the tutorial film is made by tools/make_sample_clips.sh), and the
stickers of the reward screen the game shows when it runs alone.
Files that exist are kept, unless they are not of the format their key names. Needs
python3-pil, espeak-ng, sox and ffmpeg.

    tools/sns_play_content.py           # write the missing files
    tools/sns_play_content.py --check   # list missing files, exit 1 if any
"""
import pathlib
import sys

sys.dont_write_bytecode = True
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
SNS = "Assets/Submodules/QDL_SnS/Addressable_Resources/"
LEVELS = {1: 11, 2: 14, 3: 20, 4: 23}

# Colour names as the game makes them: consonants, then the vowel kinds by colour group.
COLOURS = {
    "consonants": (120, 200, 90),
    "yellow": (250, 215, 60), "green": (90, 200, 110), "red": (235, 80, 80), "orange": (250, 150, 50),
    "blue": (80, 150, 240), "grey": (160, 160, 170), "purple": (160, 100, 220), "brown": (170, 120, 80),
    "pink": (240, 130, 190),
}


def colour_names():
    names = [("consonants", COLOURS["consonants"])]
    for kind, colours in (("short", ["yellow", "green", "red", "orange", "blue"]),
                          ("long", ["yellow", "green", "red", "orange", "blue"]),
                          ("extra", ["blue", "grey", "purple", "brown", "pink"])):
        for colour in colours:
            names.append((f"{kind}_vowels_{colour}", COLOURS[colour]))
            if kind != "short":
                names.append((f"{kind}_vowels_{colour}_rare", COLOURS[colour]))
    return names


def bubble(rgb, size=96):
    r = size / 2

    def pixel(x, y):
        dx, dy = x + 0.5 - r, y + 0.5 - r
        d = (dx * dx + dy * dy) ** 0.5
        if d > r:
            return (0, 0, 0, 0)
        if d > r - 4:
            return (255, 255, 255, 230)  # the rim
        shine = max(0.0, 1 - ((dx + r / 3) ** 2 + (dy + r / 3) ** 2) ** 0.5 / (r / 2))
        return tuple(min(255, int(c + (255 - c) * 0.6 * shine)) for c in rgb) + (235,)
    return lambda: scene_media.png(size, size, pixel)


def tube(width=64, height=380):
    def pixel(x, y):
        edge = x < 3 or x >= width - 3 or y >= height - 3
        return (235, 245, 255, 230) if edge else (200, 230, 255, 70)
    return lambda: scene_media.png(width, height, pixel)


def gumball(width=130, height=190):
    def pixel(x, y):
        cx, cy, r = width / 2, 65, 60
        if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return (250, 120, 170, 255) if (x // 14 + y // 14) % 3 else (255, 230, 90, 255)
        if y >= 120 and abs(x - cx) <= 40:
            return (220, 50, 60, 255)
        return (0, 0, 0, 0)
    return lambda: scene_media.png(width, height, pixel)


def field_frame(width=480, height=270):
    """The level's foreground, drawn over the bubbles and stretched over the whole screen: see-
    through but for the rim of the field the bubbles rise in (x within 270 of the middle, y from
    380 below to 340 above it, on a 1920 x 1080 screen)."""
    sx, sy = width / 1920, height / 1080
    left, right = width / 2 - 270 * sx, width / 2 + 270 * sx
    top, bottom = height / 2 - 340 * sy, height / 2 + 380 * sy

    def pixel(x, y):
        near_side = (abs(x + 0.5 - left) < 1.5 or abs(x + 0.5 - right) < 1.5) and top - 1 <= y <= bottom + 1
        near_end = (abs(y + 0.5 - top) < 1.5 or abs(y + 0.5 - bottom) < 1.5) and left - 1 <= x <= right + 1
        return (120, 170, 220, 200) if near_side or near_end else (0, 0, 0, 0)
    return scene_media.png(width, height, pixel)


def sticker(rgb, size=160):
    """A reward sticker: a star on a white badge."""
    import math
    c = size / 2
    points = [(c + (c * 0.82 if i % 2 == 0 else c * 0.36) * math.sin(math.pi * i / 5),
               c - (c * 0.82 if i % 2 == 0 else c * 0.36) * math.cos(math.pi * i / 5)) for i in range(10)]

    def inside(x, y):
        hit = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        if inside(px, py):
            return tuple(rgb) + (255,)
        d = ((px - c) ** 2 + (py - c) ** 2) ** 0.5
        if d <= c - 1:
            return (255, 250, 235, 255) if d < c - 7 else (250, 200, 80, 255)
        return (0, 0, 0, 0)
    return lambda: scene_media.png(size, size, pixel)


STICKERS = [(250, 170, 40), (90, 190, 120), (230, 90, 130)]


def wanted():
    files = []
    for stage, levels in LEVELS.items():
        for level in range(1, levels + 1):
            base = f"{SNS}Sprites/Stage{stage}/soundsym_bg_{level}"
            files.append((base + ".jpg", scene_media.stage_background(stage, base)))
            files.append((base + "_front.png", field_frame))
    for name, rgb in colour_names():
        files.append((f"{SNS}Sprites/Bubbles/soundsym_{name}.png", bubble(rgb)))
        files.append((f"{SNS}Animations/tube_soundsym_{name}/tube_soundsym_{name}.png", bubble(rgb, 64)))
    for stage in LEVELS:
        for n, rgb in enumerate(STICKERS, start=1):
            files.append((f"{SNS}Sprites/Rewards/Stage{stage}/reward_{stage}.2.{n}.png", sticker(rgb)))
    files.append((SNS + "Sprites/tube.png", tube()))
    files.append((SNS + "Sprites/gumball.png", gumball()))
    files.append(("bubblepop.wav", lambda: scene_media.tone(300, 1200, 0.3)))
    files.append(("incorrect.wav", lambda: scene_media.tone(220, 140, 0.4, loudness=0.4)))
    for tail in ("at the end of a clap", "at the end of words", "in the middle of words",
                 "in the middle of words followed by t", "in"):
        # The prompt's spoken tail and its length beside it (the length an MP3 has no header for).
        key = f"question_sounds/{tail}.mp3"
        files.append((key, lambda tail=tail: scene_media.mp3(scene_media.said(tail))))
        files.append((key + ".length", lambda tail=tail: b"%.3f\n" % scene_media.wav_seconds(scene_media.said(tail))))
    return files


if __name__ == "__main__":
    scene_media.run(__doc__, ROOT, wanted)
