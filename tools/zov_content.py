#!/usr/bin/env python3
"""Zov, the games' guide, drawn in each pose her animators play: a picture for every frame of
every state (idle, talking, explaining, sorry, pleased, clapping), written under
content/Assets/_PROJECT/Sprites/Zov/ as "zov_<pose>_<n>.png". The games' scenes name the same
files (Submodules/QDL_MM/shared/Guide.cpp), and the film tool draws her from them too.

Drawn with Pillow at twice the size and scaled down, so her edges are smooth at the size the
largest scene shows her (240 x 300). Files that already exist are left alone.

    tools/zov_content.py            # write the missing frames
    tools/zov_content.py --check    # list missing frames, exit 1 if there are any
"""
import math
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
FOLDER = "Assets/_PROJECT/Sprites/Zov/"
SIZE = (240, 300)   # the largest size a scene shows her at, in canvas units
SCALE = 2           # drawn this many times larger, then scaled down

BODY = (142, 98, 214, 255)
BELLY = (204, 182, 243, 255)
EDGE = (76, 44, 128, 255)
CHEEK = (255, 150, 190, 170)
GOLD = (255, 204, 64, 255)
WHITE = (255, 255, 255, 255)
INK = (40, 30, 60, 255)
MOUTH = (150, 40, 70, 255)

# Each pose's frames: (bob in pixels, eyes "open" | "closed" | "happy" | "sad", mouth "smile" |
# "small" | "open" | "wide" | "o" | "grin", arms "down" | "point" | "up" | "apart" | "together").
POSES = {
    "idle": [(0, "open", "smile", "down"), (-3, "open", "smile", "down"), (-4, "open", "smile", "down"),
             (-2, "closed", "smile", "down")],
    "talk": [(0, "open", "small", "down"), (-2, "open", "open", "down"), (-3, "open", "wide", "down"),
             (-1, "open", "open", "down")],
    "explain": [(0, "open", "open", "point"), (-2, "open", "wide", "point"), (-3, "open", "small", "point"),
                (-1, "open", "open", "point")],
    "sorry": [(0, "sad", "o", "down"), (1, "sad", "small", "down"), (2, "sad", "o", "down"), (1, "sad", "small", "down")],
    "pleased": [(0, "happy", "grin", "up"), (-8, "happy", "grin", "up"), (-12, "happy", "wide", "up"),
                (-6, "happy", "grin", "up")],
    "clap": [(0, "happy", "open", "apart"), (-4, "happy", "grin", "together"), (0, "happy", "open", "apart"),
             (-4, "happy", "grin", "together")],
}


def frame_keys():
    return {pose: [f"{FOLDER}zov_{pose}_{n}.png" for n in range(1, len(frames) + 1)] for pose, frames in POSES.items()}


def draw(bob, eyes, mouth, arms):
    """One frame of Zov as a Pillow picture of SIZE."""
    from PIL import Image, ImageDraw
    w, h = SIZE[0] * SCALE, SIZE[1] * SCALE
    s = SCALE
    canvas = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(canvas)
    cx = w / 2
    top = (58 + bob) * s          # the top of her head
    bottom = (276 + bob) * s      # where her body meets her feet
    body = (cx - 76 * s, top, cx + 76 * s, bottom)

    # feet (they stay on the ground: a jump lifts only the body)
    foot_y = 272 * s
    for side in (-1, 1):
        d.ellipse((cx + side * 40 * s - 28 * s, foot_y, cx + side * 40 * s + 28 * s, foot_y + 24 * s), fill=EDGE)

    # antennae with gold tips
    for side in (-1, 1):
        base = (cx + side * 32 * s, top + 20 * s)
        tip = (cx + side * 52 * s, top - 32 * s)
        d.line((base, tip), fill=EDGE, width=7 * s)
        d.ellipse((tip[0] - 13 * s, tip[1] - 13 * s, tip[0] + 13 * s, tip[1] + 13 * s), fill=GOLD, outline=EDGE, width=3 * s)

    # arms behind the body when down or apart, in front when pointing, raised or clapping
    def arm(side, angle_deg, length=44):
        shoulder = (cx + side * 64 * s, top + 120 * s)
        a = math.radians(angle_deg)
        hand = (shoulder[0] + side * math.cos(a) * length * s, shoulder[1] - math.sin(a) * length * s)
        d.line((shoulder, hand), fill=EDGE, width=26 * s)
        d.line((shoulder, hand), fill=BODY, width=18 * s)
        d.ellipse((hand[0] - 16 * s, hand[1] - 16 * s, hand[0] + 16 * s, hand[1] + 16 * s), fill=BODY, outline=EDGE,
                  width=4 * s)

    poses = {"down": ((-1, -60), (1, -60)), "point": ((-1, -60), (1, 50)), "up": ((-1, 60), (1, 60)),
             "apart": ((-1, 20), (1, 20)), "together": None}
    if arms != "together":
        for side, angle in poses[arms]:
            arm(side, angle)

    d.ellipse(body, fill=BODY, outline=EDGE, width=5 * s)
    d.ellipse((cx - 50 * s, top + 110 * s, cx + 50 * s, bottom - 12 * s), fill=BELLY)

    if arms == "together":  # both hands meet in front of her belly
        for side in (-1, 1):
            shoulder = (cx + side * 64 * s, top + 140 * s)
            hand = (cx + side * 12 * s, top + 178 * s)
            d.line((shoulder, hand), fill=EDGE, width=26 * s)
            d.line((shoulder, hand), fill=BODY, width=18 * s)
        d.ellipse((cx - 26 * s, top + 162 * s, cx + 26 * s, top + 194 * s), fill=BODY, outline=EDGE, width=4 * s)
        for k in range(3):  # a little burst: the clap is heard
            a = math.radians(60 + 30 * k)
            for side in (-1, 1):
                x0, y0 = cx + side * math.cos(a) * 40 * s, top + 178 * s - math.sin(a) * 40 * s
                x1, y1 = cx + side * math.cos(a) * 58 * s, top + 178 * s - math.sin(a) * 58 * s
                d.line(((x0, y0), (x1, y1)), fill=GOLD, width=5 * s)

    # eyes
    eye_y = top + 72 * s
    for side in (-1, 1):
        ex = cx + side * 32 * s
        if eyes == "closed":
            d.arc((ex - 22 * s, eye_y - 6 * s, ex + 22 * s, eye_y + 18 * s), 200, 340, fill=INK, width=5 * s)
        elif eyes == "happy":
            d.arc((ex - 22 * s, eye_y - 4 * s, ex + 22 * s, eye_y + 30 * s), 200, 340, fill=INK, width=6 * s)
        else:
            d.ellipse((ex - 24 * s, eye_y - 26 * s, ex + 24 * s, eye_y + 26 * s), fill=WHITE, outline=EDGE, width=3 * s)
            look = 4 * s if eyes == "open" else 0
            pupil_y = eye_y + (8 * s if eyes == "sad" else 2 * s)
            d.ellipse((ex - 12 * s + look, pupil_y - 13 * s, ex + 12 * s + look, pupil_y + 13 * s), fill=INK)
            d.ellipse((ex - 5 * s + look, pupil_y - 9 * s, ex + 1 * s + look, pupil_y - 3 * s), fill=WHITE)
            if eyes == "sad":  # brows lifted in the middle
                d.line(((ex - side * 4 * s, eye_y - 40 * s), (ex + side * 24 * s, eye_y - 30 * s)), fill=INK, width=5 * s)
    # cheeks
    for side in (-1, 1):
        d.ellipse((cx + side * 54 * s - 14 * s, eye_y + 30 * s, cx + side * 54 * s + 14 * s, eye_y + 44 * s), fill=CHEEK)

    # mouth
    my = top + 128 * s
    if mouth == "smile":
        d.arc((cx - 28 * s, my - 20 * s, cx + 28 * s, my + 14 * s), 20, 160, fill=INK, width=5 * s)
    elif mouth == "grin":
        d.chord((cx - 34 * s, my - 22 * s, cx + 34 * s, my + 26 * s), 0, 180, fill=MOUTH, outline=INK, width=4 * s)
    elif mouth == "o":
        d.ellipse((cx - 11 * s, my - 8 * s, cx + 11 * s, my + 16 * s), fill=MOUTH, outline=INK, width=4 * s)
    else:
        height = {"small": 10, "open": 20, "wide": 30}[mouth]
        width = {"small": 18, "open": 24, "wide": 28}[mouth]
        d.ellipse((cx - width * s, my - height / 2 * s, cx + width * s, my + height / 2 * s + 6 * s), fill=MOUTH,
                  outline=INK, width=4 * s)
        if height >= 20:  # a tongue
            d.chord((cx - 12 * s, my + 2 * s, cx + 12 * s, my + height / 2 * s + 4 * s), 180, 360, fill=(240, 110, 130, 255))
    return canvas.resize(SIZE, Image.LANCZOS)


def picture(pose, n):
    import io
    image = draw(*POSES[pose][n])
    buffer = io.BytesIO()
    image.quantize(colors=96, method=2).save(buffer, format="PNG", optimize=True)
    return buffer.getvalue()


def wanted():
    return [(key, (lambda pose=pose, n=n: picture(pose, n)))
            for pose, keys in frame_keys().items() for n, key in enumerate(keys)]


if __name__ == "__main__":
    scene_media.run(__doc__, ROOT, wanted, "Assets/_PROJECT/")
