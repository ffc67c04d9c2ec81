#!/usr/bin/env python3
"""Sample content of the hub's maps, menus, rewards and sticker book.

Writes, under content/Assets/_PROJECT, the shipped level-score model of the four stages
(the settings assets LevelScoreForStage{n} and LevelSetForStage{n}), the sprite atlases the
menus read (small JSON tables of sprite names and picture keys), the stage-2 sound map and the
game-menu layout document, and a drawn picture for every picture those name (plain shapes with
their names written in Andika, through tools/media.py; needs python3-pil and fonts-sil-andika).
Files that already exist are left alone, so real pictures can replace them.

    tools/hub_content.py            # write the missing files
    tools/hub_content.py --check    # list missing files, exit 1 if there are any
"""
import argparse
import json
import math
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the shared modules leaves no cache in the work tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import media  # noqa: E402
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
HUB = "Assets/_PROJECT/"
LEVELS = {1: 11, 2: 14, 3: 20, 4: 23}
STAGE2_SOUNDS = [["sh", "ch", "th", "ng"], ["oo", "ai"], ["ou", "ow"], ["ai", "ay", "a-e"], ["ar", "or"], ["ee", "ea"],
                 ["ll", "le", "y"], ["nk"], ["i-e", "y", "igh"], ["o-e", "oa", "ow"], ["u-e", "ue", "ew"],
                 ["oioy", "ck"], ["irer", "ur"], ["allaw"]]

def broken(pieces):
    """The unfinished pieces of a level's landscape: each piece but the travel map's path lines."""
    return ["Broke" + name for name in pieces if not name.startswith("MapLine")]


# The landscape pictures of each level: (switched off by a score, switched on by it).
MAP_PICTURES = {
    1: [(["BrokeHouse"], ["House"]), (["BrokeBarn"], ["Barn"]), (["BrokeHorse"], ["Horse"]),
        (["BrokeGreenHouse"], ["GreenHouse"]), (["BrokePond"], ["Pond"]), ([], ["Cow"]), (["BrokeTractor"], ["Tractor"]),
        ([], ["Bunnies"]), ([], ["Carrots"]), (["BrokeSheep"], ["Sheep"]), ([], ["TreeHouse"])],
    2: [([n], [n + "Complete"] + extra) for n, extra in
        [("Sweets", []), ("Candy", []), ("Burger", []), ("Pizza", []), ("Bowling", []), ("Dunk", []), ("Wheel", []),
         ("Donkey", []), ("Merry", []), ("Coaster", []), ("Drop", ["BridgeComplete"]), ("Pig", []), ("Craft", []),
         ("Ticket", ["CannonComplete"])]],
    # Stages 3 and 4: each level's pieces stand greyed and cracked ("Broke...") until it is done.
    3: [(broken(on), on) for on in [["Tent"], ["Breakfast"], ["GameDrive"], ["Lion"], ["Owls"], ["Giraffe"], ["Eagle"], ["Shield"],
                            ["Hippo1", "Hippo2"], ["Croc1", "Croc2"], ["Baboon1", "Baboon2"], ["Picnic"], ["Buck1", "Buck2"],
                            ["Elephant1", "Elephant2"], ["TreeHouse"], ["Hyena"], ["Tea"], ["Cheetah"], ["Dungbeetle"],
                            ["Rhino"]]],
    4: [(broken(on), on) for on in [["Planning1", "MapLine0"], ["Planning2", "MapLine1"], ["Passport", "MapLine2"],
                            ["Plane", "MapLine3"], ["Zanzibar"], ["Masiahut", "MapLine5"], ["Train", "MapLine6"], ["Camel"],
                            ["Egypt"], ["Boat", "MapLine7"], ["Polar"], ["Whale", "MapLine8"], ["Panama"], ["Machapichu"],
                            ["Amazon", "Rain", "MapLine9"], ["NewMexico", "MapLine10"], ["Rodeo"], ["Tokyo"], ["Sushi"],
                            ["Luggage", "MapLine11"], ["Austria"], ["Advental", "Plane1", "MapLine12"],
                            ["DiaryHome", "Plane2"]]],
}

# ---------------------------------------------------------------- pictures


def hue(i, saturation=0.55, value=0.92):
    h = (i * 0.618034) % 1.0
    k = lambda n: (n + h * 6) % 6  # noqa: E731
    f = lambda n: value - value * saturation * max(0, min(k(n), 4 - k(n), 1))  # noqa: E731
    return (int(f(5) * 255), int(f(3) * 255), int(f(1) * 255), 255)


INK = (30, 30, 40, 255)
WHITE = (255, 255, 255, 255)
GREY = (150, 150, 155, 255)


def darker(colour, by=0.7):
    return tuple(int(c * by) for c in colour[:3]) + (255,)


def card(width, height, colour, words, shape="rect", ink=INK, cracked=False):
    """A picture drawn with Pillow: a plain shape (a rounded card with a darker edge, a disc, a
    diamond, or nothing) with its words written large in Andika; a cracked card has a jagged
    line across it, for the map's broken things."""
    def make():
        from PIL import Image, ImageDraw
        canvas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        draw = ImageDraw.Draw(canvas)
        edge = max(3, min(width, height) // 25)
        box = (1, 1, width - 2, height - 2)
        if shape == "rect":
            draw.rounded_rectangle(box, radius=min(width, height) // 6, fill=colour, outline=darker(colour), width=edge)
        elif shape == "ellipse":
            draw.ellipse(box, fill=colour, outline=darker(colour), width=edge)
        elif shape == "diamond":
            draw.polygon([(width / 2, 0), (width - 1, height / 2), (width / 2, height - 1), (0, height / 2)],
                         fill=colour, outline=darker(colour))
        if cracked:
            steps = 6
            points = [(width * (0.1 + 0.8 * i / steps), height * (0.3 if i % 2 else 0.15)) for i in range(steps + 1)]
            draw.line(points, fill=darker(colour, 0.45), width=edge, joint="curve")
        if words:
            inset = 0.7 if shape in ("ellipse", "diamond") else 0.84
            tall = 0.7 if shape == "none" else 0.45
            font = media.fitted_font(draw, words, width * inset, height * tall, largest=max(12, int(height * tall)))
            draw.text((width / 2, height / 2), words, font=font, fill=ink, anchor="mm")
        return media.png_bytes(canvas)
    return make


def star_picture(size=128):
    """A five-pointed star, white with a soft grey edge: the scenes tint it (gold for a star)."""
    def make():
        from PIL import Image, ImageDraw
        canvas = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        draw = ImageDraw.Draw(canvas)
        c, outer, inner = size / 2, size * 0.48, size * 0.2
        points = [(c + (outer if i % 2 == 0 else inner) * math.sin(math.pi * i / 5),
                   c + 0.04 * size - (outer if i % 2 == 0 else inner) * math.cos(math.pi * i / 5)) for i in range(10)]
        draw.polygon(points, fill=WHITE, outline=(200, 200, 200, 255), width=max(2, size // 24))
        return media.png_bytes(canvas)
    return make


def padlock_picture(width=96, height=108):
    """A closed padlock, white with a soft grey edge, for the levels not yet open (tinted grey)."""
    def make():
        from PIL import Image, ImageDraw
        canvas = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        draw = ImageDraw.Draw(canvas)
        edge = max(3, width // 14)
        draw.arc((width * 0.22, height * 0.04, width * 0.78, height * 0.6), 180, 360, fill=WHITE, width=edge * 2)
        draw.line((width * 0.22 + edge, height * 0.32, width * 0.22 + edge, height * 0.46), fill=WHITE, width=edge * 2)
        draw.line((width * 0.78 - edge, height * 0.32, width * 0.78 - edge, height * 0.46), fill=WHITE, width=edge * 2)
        draw.rounded_rectangle((2, height * 0.42, width - 3, height - 3), radius=width // 8, fill=WHITE,
                               outline=(200, 200, 200, 255), width=edge // 2 + 1)
        draw.ellipse((width * 0.42, height * 0.6, width * 0.58, height * 0.74), fill=(90, 90, 95, 255))
        draw.rectangle((width * 0.47, height * 0.7, width * 0.53, height * 0.85), fill=(90, 90, 95, 255))
        return media.png_bytes(canvas)
    return make


# What the stickers show: animals, fruit, toys and things that go, one after another.
STICKER_EMOJI = ["🐶", "🐱", "🐰", "🦊", "🐻", "🐼", "🐨", "🐯", "🦁", "🐮", "🐷", "🐸", "🐵", "🐔", "🐧", "🐢",
                 "🐙", "🦋", "🐝", "🐞", "🐳", "🐬", "🦄", "🐴", "🍎", "🍌", "🍓", "🍉", "🍒", "🍍", "🚗", "🚌",
                 "🚂", "🚀", "🚲", "⛵", "🎈", "🎁", "⚽", "🌈", "🌻", "🌟", "🍦", "🧁", "🪁", "🦕", "🦒", "🦓"]


def sticker_picture(size, colour, number):
    """A round sticker: a coloured disc with a lighter middle and one picture on it."""
    def make():
        from PIL import Image, ImageDraw
        canvas = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        draw = ImageDraw.Draw(canvas)
        edge = max(3, size // 25)
        draw.ellipse((1, 1, size - 2, size - 2), fill=colour, outline=darker(colour), width=edge)
        light = tuple(int(c + (255 - c) * 0.65) for c in colour[:3]) + (255,)
        draw.ellipse((size * 0.12, size * 0.12, size * 0.88, size * 0.88), fill=light)
        media.paste_fit(canvas, media.emoji_image(STICKER_EMOJI[number % len(STICKER_EMOJI)]), (0.2, 0.2, 0.8, 0.8))
        return media.png_bytes(canvas)
    return make


# The map's landscape pictures by name (without "Broke", "Complete" or a number); a name
# without one here is drawn as a card with its name.
MAP_EMOJI = {
    "House": "🏠", "Barn": "🛖", "Horse": "🐴", "GreenHouse": "🪴", "Pond": "🦆", "Cow": "🐄", "Tractor": "🚜",
    "Bunnies": "🐰", "Carrots": "🥕", "Sheep": "🐑", "TreeHouse": "🌳",
    "Sweets": "🍬", "Candy": "🍭", "Burger": "🍔", "Pizza": "🍕", "Bowling": "🎳", "Dunk": "💦", "Wheel": "🎡",
    "Donkey": "🫏", "Merry": "🎠", "Coaster": "🎢", "Drop": "🪂", "Pig": "🐷", "Craft": "🎨", "Ticket": "🎟",
    "Bridge": "🌉", "Cannon": "🎆",
    "Tent": "⛺", "Breakfast": "🥞", "GameDrive": "🚙", "Lion": "🦁", "Owls": "🦉", "Giraffe": "🦒", "Eagle": "🦅",
    "Shield": "🛡", "Hippo": "🦛", "Croc": "🐊", "Baboon": "🐒", "Picnic": "🧺", "Buck": "🦌", "Elephant": "🐘",
    "Hyena": "🐕", "Tea": "🍵", "Cheetah": "🐆", "Dungbeetle": "🪲", "Rhino": "🦏",
    "Planning": "🗺", "Passport": "🛂", "Plane": "✈", "Zanzibar": "🏝", "Masiahut": "🛖", "Train": "🚆", "Camel": "🐫",
    "Egypt": "🐪", "Boat": "🚢", "Polar": "🧊", "Whale": "🐋", "Panama": "🌴", "Machapichu": "⛰", "Amazon": "🦜",
    "Rain": "🌧", "NewMexico": "🌵", "Rodeo": "🤠", "Tokyo": "🗼", "Sushi": "🍣", "Luggage": "🧳", "Austria": "🏔",
    "Advental": "🎄", "DiaryHome": "🏡",
}


def map_base(name):
    base = name.rstrip("0123456789")
    if base.startswith("Broke"):
        base = base[len("Broke"):]
    if base.endswith("Complete"):
        base = base[:-len("Complete")]
    return base


def map_picture(name, colour, unfinished):
    """A landscape piece of a map: its picture from the colour emoji font, greyed inside a dashed
    outline while the level that mends or finishes it is not done; a dashed path for the travel
    map's lines; else a card with its name."""
    base = map_base(name)
    if base == "MapLine":
        def line():
            from PIL import Image, ImageDraw
            canvas = Image.new("RGBA", (200, 150), (0, 0, 0, 0))
            draw = ImageDraw.Draw(canvas)
            points = [(10 + 180 * t / 12, 75 - 40 * math.sin(math.pi * t / 12)) for t in range(13)]
            for a, b in zip(points[::2], points[1::2]):
                draw.line((a, b), fill=(200, 60, 60, 255), width=8)
            return media.png_bytes(canvas)
        return line
    emoji = MAP_EMOJI.get(base)
    if emoji is None:
        return card(200, 150, (150, 130, 115, 255) if unfinished else colour, label(name),
                    ink=(70, 55, 45, 255) if unfinished else INK)

    def make():
        from PIL import Image, ImageDraw, ImageOps
        glyph = media.emoji_image(emoji)
        if glyph is None:
            return card(200, 150, colour, label(name))()
        if unfinished:
            alpha = glyph.getchannel("A")
            grey = ImageOps.grayscale(glyph.convert("RGB")).point(lambda v: 90 + v * 0.5)
            glyph = Image.merge("RGBA", (grey, grey, grey, alpha.point(lambda a: a * 0.8)))
        canvas = Image.new("RGBA", (200, 150), (0, 0, 0, 0))
        media.paste_fit(canvas, glyph, (0.12, 0.04, 0.88, 0.96))
        if unfinished:
            # A dashed outline around the greyed piece: a place waiting for its level.
            draw = ImageDraw.Draw(canvas)
            x0, y0, x1, y1 = 8, 6, 192, 144
            dash, gap = 14, 9
            for a, b in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))):
                length = math.hypot(b[0] - a[0], b[1] - a[1])
                at = 0.0
                while at < length:
                    end = min(length, at + dash)
                    draw.line(((a[0] + (b[0] - a[0]) * at / length, a[1] + (b[1] - a[1]) * at / length),
                               (a[0] + (b[0] - a[0]) * end / length, a[1] + (b[1] - a[1]) * end / length)),
                              fill=(255, 255, 255, 200), width=4)
                    at = end + gap
        return media.png_bytes(canvas)
    return make


def label(name):
    """A picture's name as words: "GreenHouse" -> "green house", "BrokeBarn" -> "broken barn",
    "Hippo1" -> "hippo"."""
    words, word = [], ""
    for ch in name.rstrip("0123456789"):
        if ch.isupper() and word:
            words.append(word)
            word = ""
        word += ch
    words.append(word)
    if words[0] == "Broke":
        words[0] = "broken"
    return " ".join(words).lower()


def text_file(value):
    return lambda: (json.dumps(value, indent=2) + "\n").encode()


# ---------------------------------------------------------------- content


def bubble_position(stage, level):
    count = LEVELS[stage]
    return ((level - 1 - (count - 1) / 2) * 260, 150 * math.sin(level * 0.9) - 40)


def level_set(stage):
    v3 = lambda x, y, z=0.0: {"x": round(x, 3), "y": round(y, 3), "z": z}  # noqa: E731
    levels = {"levelBlobTransforms": [], "levelTypes": [], "starRatings": [], "levelLockedStatuses": [], "associatedSprites": []}
    for level in range(1, LEVELS[stage] + 1):
        x, y = bubble_position(stage, level)
        off, on = MAP_PICTURES[stage][level - 1]
        count = max(len(off), len(on), 1)
        side = -230 if y > 0 else 230
        levels["levelBlobTransforms"].append(v3(x, y))
        levels["levelTypes"].append(0)
        levels["starRatings"].append(0)
        levels["levelLockedStatuses"].append(level != 1)
        levels["associatedSprites"].append({
            "incompleteSprite": off, "completeSprite": on,
            "position": [v3((i - (count - 1) / 2) * 130, side) for i in range(count)],
            "scale": [v3(1, 1, 1) for _ in range(count)]})
    return levels


def picture_code(sound, level):
    if sound in ("sh", "th", "ch", "ng", "ll", "le", "ck", "nk", "oo"):
        return sound
    if sound in ("ea", "ee", "ew", "ay", "ue", "oa", "igh"):
        return sound + "_long"
    if sound in ("er", "ur", "oy", "aw", "ou", "ar", "or"):
        return sound + "_extra"
    if sound in ("a-e", "i-e", "o-e", "u-e"):
        return sound[0] + "_" + sound[-1] + "_long"
    if sound == "ai":
        return "ai_long" if level == 4 else "ai"
    if sound == "y":
        return "y_long" if level == 9 else "y"
    if sound == "ow":
        return "ow_long" if level == 10 else "ow_extra"
    return {"irer": "ir_extra", "oioy": "oi_extra", "allaw": "al_extra"}.get(sound)


def sticker_sound(sound):
    return {"oioy": "oy", "irer": "ir"}.get(sound, sound)


def book_sound(sound):
    return {"le": "ie", "oioy": "oy", "irer": "ir"}.get(sound, sound)


def stickers():
    """(stage, level, sound or None, number) of every sticker of the four books."""
    for stage in (1, 3, 4):
        for level in range(1, LEVELS[stage] + 1):
            for n in (1, 2, 3):
                yield stage, level, None, n
    for level, sounds in enumerate(STAGE2_SOUNDS, 1):
        for sound in sounds:
            for n in (1, 2, 3):
                yield 2, level, sound, n


def wanted():
    files = []
    add = lambda key, make: files.append((HUB + key, make))  # noqa: E731

    for stage in LEVELS:
        add(f"ScriptableObjects/LevelSetForStage{stage}", text_file(level_set(stage)))
        add(f"ScriptableObjects/LevelScoreForStage{stage}", text_file({"Stage": stage, "Scores": []}))
        for level, (off, on) in enumerate(MAP_PICTURES[stage], 1):
            for name in off:
                add(f"Sprites/stage {stage}/{name}.png", map_picture(name, hue(stage * 40 + level * 3), True))
            for i, name in enumerate(on):
                add(f"Sprites/stage {stage}/{name}.png", map_picture(name, hue(stage * 40 + level * 3 + i), False))

    icons = {}
    for stage in LEVELS:
        key = f"Sprites/Icons/map_avatar_stage{stage}.png"
        # Drawn at the sign-out screen's size (260 x 260), so its edge stays smooth.
        add(key, card(288, 288, hue(stage * 7), f"G{stage - 1}" if stage > 1 else "GR", shape="ellipse"))
        icons[f"map_avatar_stage{stage}"] = HUB + key
    add("Sprites/Icons/IconAtlas", text_file({"sprites": icons}))
    add("Sprites/Icons/map_icon_diamond.png", card(150, 150, (64, 217, 242, 255), "", shape="diamond"))
    add("Sprites/Icons/map_star.png", star_picture())
    add("Sprites/Icons/map_lock.png", padlock_picture())
    for level in range(1, 24):
        add(f"Sprites/Icons/map_number_{level}.png", card(100, 100, (0, 0, 0, 0), str(level), shape="none", ink=WHITE))

    backgrounds = {}
    for stage in LEVELS:
        key = f"Sprites/Backgrounds/map{stage}_bg.png"
        # Full screen behind the sign-out screen: drawn at the screen's size.
        add(key, card(1920, 1080, hue(stage * 11, 0.35, 0.95), "", ink=hue(stage * 11, 0.5, 0.7)))
        backgrounds[f"map{stage}_bg"] = HUB + key
    add("Sprites/Backgrounds/BackgroundAtlas", text_file({"sprites": backgrounds}))

    titles = {}
    for stage in LEVELS:
        key = f"Sprites/gameSelect/pick_text_pickagame_stage{stage}.png"
        add(key, card(600, 100, hue(stage * 5, 0.4), "Pick a game"))
        titles[f"pick_text_pickagame_stage{stage}"] = HUB + key
    add("Sprites/gameSelect/TitleAtlas", text_file({"sprites": titles}))

    sound_buttons = {}
    for level, sounds in enumerate(STAGE2_SOUNDS, 1):
        for sound in sounds:
            code = picture_code(sound, level)
            key = f"Sprites/SoundSelect/sounds_buttons/sound_button_selection_{code}.png"
            if f"sound_button_selection_{code}" not in sound_buttons:
                words = code.replace("_long", "").replace("_extra", "").replace("_", "-")
                add(key, card(300, 300, hue(len(sound_buttons) * 3 + 1), words, shape="ellipse"))  # shown at 300
            sound_buttons[f"sound_button_selection_{code}"] = HUB + key
    add("Sprites/SoundSelect/SoundSelectAtlas", text_file({"sprites": sound_buttons}))
    add("Data/SoundSelectMap.json", text_file({"levels": [{"level": l, "sounds": s} for l, s in enumerate(STAGE2_SOUNDS, 1)]}))
    add("Data/GameSelectLayout.json", text_file({"stages": [
        {"stage": s, "levels": [{"level": l, "games": ["WordBuilder", "SoundsAndSymbols", "SoundManipulation", "MegaMatch"]
                                 + (["HandWriting"] if s == 1 else [])} for l in range(1, LEVELS[s] + 1)]}
        for s in LEVELS]}))

    coloured = {s: {} for s in LEVELS}
    greyed = {s: {} for s in LEVELS}
    add("Sprites/StickerBook/sticker_greyed.png", card(160, 160, (200, 200, 205, 255), "?", shape="ellipse", ink=GREY))
    for stage, level, sound, n in stickers():
        if sound is None:
            picture = f"stage{stage}_level{level}_{n}"
            book = picture
        else:
            picture = f"stage{stage}_level{level}_{sticker_sound(sound)}_{n}"
            book = f"stage{stage}_level{level}_{book_sound(sound)}_{n}"
        key = f"Sprites/Rewards/Stage{stage}/{picture}.png"
        # Drawn at the size the reward scene shows them (340 x 340), so their edges stay smooth.
        add(key, sticker_picture(344, hue(stage * 31 + level * 3 + n), len(coloured[stage]) + stage * 7))
        coloured[stage][book] = HUB + key
        greyed[stage][book] = HUB + "Sprites/StickerBook/sticker_greyed.png"
    for stage in LEVELS:
        add(f"Sprites/StickerBook/Colored/Stage{stage}Atlas", text_file({"sprites": coloured[stage]}))
        add(f"Sprites/StickerBook/Greyed/Stage{stage}Atlas", text_file({"sprites": greyed[stage]}))

    for n in range(1, 5):
        # The no-reward screen grows its icon to five times its 100-unit rect: drawn at 512.
        add(f"Sprites/NoRewardsScreen/icon-{n}.png", card(512, 512, hue(n * 13), "Well done!" if n % 2 else "Great!", shape="ellipse"))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report missing files")
    args = parser.parse_args()
    missing_tools = [t for t in media.missing_tools() if t in ("python3-pil", "fonts-sil-andika")]
    if not args.check and missing_tools:
        sys.exit("missing Debian packages: " + " ".join(missing_tools))
    return scene_media.report(scene_media.write_missing(ROOT, wanted(), args.check, HUB), args.check)


if __name__ == "__main__":
    sys.exit(main())
