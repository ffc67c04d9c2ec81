#!/usr/bin/env python3
"""Pictures and clips that Sounds and Symbols' play scene loads, for the sample content: level
backgrounds (drawn landscapes, JPEG, as their keys say; a see-through foreground each), one
round bubble picture per colour name and its tube picture, the tube and the gumball
machine, the pop and wrong-pop sounds, the spoken prompt tails (MP3, as their keys say, with
their lengths beside them; the tutorial film is drawn by tools/make_films.py), and the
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


def tube(width=128, height=760):
    def pixel(x, y):
        edge = x < 4 or x >= width - 4 or y >= height - 4
        return (235, 245, 255, 230) if edge else (200, 230, 255, 70)
    return lambda: scene_media.png(width, height, pixel)


def gumball(width=260, height=380):
    """The gumball machine beside the field, at the size the scene shows it: a glass globe of
    gumballs on a red stand with its coin turn and the chute the gumballs roll out of."""
    def make():
        import io
        import math
        import random
        from PIL import Image, ImageDraw
        s = 2
        image = Image.new("RGBA", (width * s, height * s), (0, 0, 0, 0))
        d = ImageDraw.Draw(image)
        ink = (70, 30, 40, 255)
        cx, cy, r = width * s / 2, 120 * s, 108 * s
        # the stand: a red body on a wider foot, with its chute
        d.rounded_rectangle((cx - 118 * s, 350 * s, cx + 118 * s, 378 * s), radius=10 * s, fill=(170, 30, 45, 255), outline=ink,
                            width=4 * s)
        d.polygon([(cx - 78 * s, 215 * s), (cx + 78 * s, 215 * s), (cx + 100 * s, 352 * s), (cx - 100 * s, 352 * s)],
                  fill=(220, 45, 60, 255), outline=ink)
        d.rounded_rectangle((cx - 34 * s, 262 * s, cx + 34 * s, 318 * s), radius=10 * s, fill=(250, 205, 70, 255), outline=ink,
                            width=4 * s)  # the coin turn
        d.ellipse((cx - 16 * s, 274 * s, cx + 16 * s, 306 * s), fill=(200, 200, 210, 255), outline=ink, width=3 * s)
        d.rectangle((cx - 4 * s, 278 * s, cx + 4 * s, 302 * s), fill=ink)
        d.rounded_rectangle((cx + 40 * s, 318 * s, cx + 92 * s, 346 * s), radius=8 * s, fill=(120, 20, 30, 255), outline=ink,
                            width=3 * s)  # the chute
        d.rounded_rectangle((cx - 70 * s, 200 * s, cx + 70 * s, 226 * s), radius=8 * s, fill=(190, 35, 50, 255), outline=ink,
                            width=4 * s)  # the collar under the globe
        # the globe, full of gumballs, with a shine
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(225, 240, 255, 200), outline=ink, width=5 * s)
        rng = random.Random(7)
        colours = [(250, 90, 120), (255, 200, 60), (90, 190, 110), (80, 150, 240), (170, 110, 230), (255, 140, 60)]
        for _ in range(60):
            a = rng.uniform(0, 6.283)
            dist = rng.uniform(0, r - 22 * s) ** 0.8 * (r - 22 * s) ** 0.2
            x, y = cx + dist * math.cos(a), cy + 30 * s + dist * 0.75 * math.sin(a)
            if (x - cx) ** 2 + (y - cy) ** 2 > (r - 20 * s) ** 2:
                continue
            g = 17 * s
            colour = rng.choice(colours)
            d.ellipse((x - g, y - g, x + g, y + g), fill=colour + (255,), outline=(60, 40, 50, 255), width=2 * s)
            d.ellipse((x - g * 0.55, y - g * 0.6, x - g * 0.1, y - g * 0.2), fill=(255, 255, 255, 150))
        d.chord((cx - r + 18 * s, cy - r + 18 * s, cx + r - 18 * s, cy + r - 18 * s), 200, 250, fill=(255, 255, 255, 120))
        d.ellipse((cx - 22 * s, cy - r - 14 * s, cx + 22 * s, cy - r + 14 * s), fill=(220, 45, 60, 255), outline=ink, width=4 * s)
        buffer = io.BytesIO()
        image.resize((width, height), Image.LANCZOS).quantize(colors=128, method=2).save(buffer, format="PNG", optimize=True)
        return buffer.getvalue()
    return make


def field_frame(width=1920, height=1080):
    """The level's foreground, drawn over the bubbles over the whole screen, at the screen's
    size: see-through but for the rim of the field the bubbles rise in (x within 270 of the
    middle, y from 380 below to 340 above it, on a 1920 x 1080 screen)."""
    from PIL import Image, ImageDraw
    sx, sy = width / 1920, height / 1080
    left, right = width / 2 - 270 * sx, width / 2 + 270 * sx
    top, bottom = height / 2 - 340 * sy, height / 2 + 380 * sy
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    ImageDraw.Draw(image).rectangle((left - 3, top - 3, right + 3, bottom + 3), outline=(120, 170, 220, 200), width=6)
    return scene_media.png_image(image)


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
