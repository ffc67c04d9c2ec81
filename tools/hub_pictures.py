#!/usr/bin/env python3
"""Pictures of the hub's screens that tell things apart without reading: a picture for each
game's button on the game menus (under content/Assets/_PROJECT/Sprites/gameSelect/), the
sticker book the reward scene's picked sticker flies into. Drawn with Pillow (shapes, the SIL
Andika letters and the colour emoji font) at twice the size and scaled down, at least as large
as the scenes show them. Files that already exist are left alone.

    tools/hub_pictures.py            # write the missing pictures
    tools/hub_pictures.py --check    # list missing pictures, exit 1 if there are any
"""
import io
import math
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import media  # noqa: E402
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
HUB = "Assets/_PROJECT/"
GAME_PICTURE = (240, 160)   # a game button's picture (shown at 180 x 120)
BOOK = (256, 256)           # the sticker book (shown at 220 x 220)
INK = (45, 40, 70, 255)
SCALE = 2


def font(size):
    from PIL import ImageFont
    return ImageFont.truetype(media.CARD_FONT, size)


def canvas(size):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (size[0] * SCALE, size[1] * SCALE), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def finish(image, size):
    from PIL import Image
    buffer = io.BytesIO()
    image.resize(size, Image.LANCZOS).save(buffer, format="PNG", optimize=True)
    return buffer.getvalue()


def emoji(image, text, box):
    glyph = media.emoji_image(text)
    if glyph is not None:
        media.paste_fit(image, glyph, box)


def tile(draw, box, letter, fill, size):
    x0, y0, x1, y1 = box
    draw.rounded_rectangle((x0 + 6, y0 + 8, x1 + 6, y1 + 8), radius=22, fill=(0, 0, 0, 50))
    draw.rounded_rectangle(box, radius=22, fill=fill, outline=INK, width=5)
    draw.text(((x0 + x1) / 2, (y0 + y1) / 2), letter, font=font(size), fill=INK, anchor="mm")


def word_builder():
    image, draw = canvas(GAME_PICTURE)
    for i, (letter, fill) in enumerate((("c", (255, 196, 87, 255)), ("a", (129, 212, 250, 255)), ("t", (165, 214, 167, 255)))):
        x = 40 + i * 130
        tile(draw, (x, 80 + (i % 2) * 30, x + 110, 190 + (i % 2) * 30), letter, fill, 90)
    emoji(image, "\U0001F528", (0.72, 0.02, 0.98, 0.4))  # a hammer: words are built
    return finish(image, GAME_PICTURE)


def sounds_and_symbols():
    image, draw = canvas(GAME_PICTURE)
    bubbles = [(110, 120, 70, "s", (255, 138, 128)), (250, 200, 62, "a", (255, 213, 79)), (360, 105, 66, "t", (129, 199, 132)),
               (210, 70, 44, "p", (144, 202, 249))]
    for x, y, r, letter, colour in bubbles:
        draw.ellipse((x - r, y - r, x + r, y + r), fill=colour + (235,), outline=INK, width=5)
        draw.ellipse((x - r * 0.55, y - r * 0.7, x - r * 0.1, y - r * 0.35), fill=(255, 255, 255, 170))
        draw.text((x, y + 4), letter, font=font(int(r * 1.2)), fill=INK, anchor="mm")
    return finish(image, GAME_PICTURE)


def sound_swap():
    image, draw = canvas(GAME_PICTURE)
    for i, letter in enumerate(("h", "a", "t")):
        x = 70 + i * 120
        draw.rounded_rectangle((x, 60, x + 100, 260), radius=20, fill=(255, 255, 255, 255), outline=INK, width=5)
        draw.text((x + 50, 160), letter, font=font(96), fill=INK, anchor="mm")
    # The first reel turns: arrows up and down beside it.
    for y, d in ((40, -1), (280, 1)):
        draw.polygon([(120, y + d * 30), (95, y), (145, y)], fill=(233, 30, 99, 255))
    draw.text((60, 28), "c", font=font(44), fill=(150, 150, 160, 255), anchor="mm")
    return finish(image, GAME_PICTURE)


def match_words():
    image, draw = canvas(GAME_PICTURE)
    draw.rounded_rectangle((20, 30, 220, 290), radius=24, fill=(255, 255, 255, 255), outline=INK, width=5)
    emoji(image, "\U0001F431", (0.07, 0.14, 0.44, 0.86))  # a cat
    draw.rounded_rectangle((280, 110, 460, 210), radius=20, fill=(255, 236, 179, 255), outline=INK, width=5)
    draw.text((370, 160), "cat", font=font(64), fill=INK, anchor="mm")
    draw.line(((222, 160), (278, 160)), fill=(76, 175, 80, 255), width=10)
    draw.line(((330, 250), (360, 280), (420, 220)), fill=(76, 175, 80, 255), width=14, joint="curve")
    return finish(image, GAME_PICTURE)


def match_sentences():
    image, draw = canvas(GAME_PICTURE)
    draw.rounded_rectangle((20, 20, 460, 120), radius=20, fill=(255, 236, 179, 255), outline=INK, width=5)
    draw.text((240, 70), "The dog can run.", font=font(46), fill=INK, anchor="mm")
    for i, (text, chosen) in enumerate((("\U0001F415", True), ("\U0001F41F", False))):
        x = 70 + i * 200
        draw.rounded_rectangle((x, 145, x + 150, 300), radius=20, fill=(255, 255, 255, 255),
                               outline=(76, 175, 80, 255) if chosen else INK, width=9 if chosen else 5)
        emoji(image, text, ((x + 20) / 480, 160 / 320, (x + 130) / 480, 285 / 320))
    return finish(image, GAME_PICTURE)


def handwriting():
    image, draw = canvas(GAME_PICTURE)
    draw.rounded_rectangle((20, 20, 460, 300), radius=24, fill=(255, 255, 255, 255), outline=INK, width=5)
    for y in (90, 230):
        draw.line(((40, y), (440, y)), fill=(144, 202, 249, 255), width=4)
    # A letter "a" traced over its dotted guide.
    cx, cy, r = 200, 170, 56
    for k in range(0, 360, 20):
        a = math.radians(k)
        draw.ellipse((cx + r * math.cos(a) - 4, cy + r * math.sin(a) - 4, cx + r * math.cos(a) + 4, cy + r * math.sin(a) + 4),
                     fill=(180, 180, 190, 255))
    draw.arc((cx - r, cy - r, cx + r, cy + r), 300, 200, fill=(233, 30, 99, 255), width=14)
    draw.line(((cx + r, cy - r), (cx + r, cy + r)), fill=(233, 30, 99, 255), width=14)
    emoji(image, "\u270F\uFE0F", (0.55, 0.2, 0.95, 0.9))  # a pencil
    return finish(image, GAME_PICTURE)


def sticker_book():
    image, draw = canvas(BOOK)
    draw.rounded_rectangle((70, 50, 450, 470), radius=30, fill=(0, 0, 0, 50))
    draw.rounded_rectangle((60, 36, 440, 456), radius=30, fill=(126, 87, 194, 255), outline=INK, width=8)
    draw.rectangle((60, 36, 110, 456), fill=(94, 53, 177, 255))
    draw.line(((110, 40), (110, 452)), fill=INK, width=6)
    # A gold star sticker on the cover.
    cx, cy, r = 275, 220, 110
    points = []
    for j in range(10):
        a = math.pi / 2 + j * math.pi / 5
        rr = r if j % 2 == 0 else r * 0.45
        points.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    draw.polygon(points, fill=(255, 205, 50, 255), outline=INK)
    draw.text((275, 395), "my book", font=font(48), fill=(255, 255, 255, 255), anchor="mm")
    return finish(image, BOOK)


GAMES = {"wordbuilder": word_builder, "soundsandsymbols": sounds_and_symbols, "soundswap": sound_swap,
         "megamatch_words": match_words, "megamatch_sentences": match_sentences, "handwriting": handwriting}


def wanted():
    files = [(HUB + f"Sprites/gameSelect/game_{name}.png", make) for name, make in GAMES.items()]
    files.append((HUB + "Sprites/Rewards/sticker_book.png", sticker_book))
    return files


if __name__ == "__main__":
    scene_media.run(__doc__, ROOT, wanted, HUB)
