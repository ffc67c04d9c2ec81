#!/usr/bin/env python3
"""The films of the sample content, drawn frame by frame from the content itself and spoken by
the content's voice:

- every level intro and outro of stages 1 and 2 and the stage-1 introduction
  (content/Assets/_PROJECT/Videos/Levels/<name>.mp4, named as the program's video links are:
  "s1l1a" intro, "s1l1b" outro, "s1_intro"); the back-end serves them over HTTP;
- the games' tutorial films, each showing its game played by a drawn hand with its own pictures,
  while Zov explains; the start-up splash and Sound Manipulation's reward film.

A level's film shows and says what the level teaches: its sounds (stage 1: the level's letters
in the Handwriting document with their sound clips; stage 2: the sound picker's sounds, each with
a word of Word Builder's stage-2 document that has it), words of the level with their pictures
and clips (Word Builder's documents); its outro praises the level's words. Zov is drawn from her
frames (tools/zov_content.py), talking while she speaks.

Films are small: 320 x 180 at 10 frames a second, H.264 and mono AAC, a few seconds each. Each
carries the mark FILM_MARK in its metadata, by which tools/check_content.py tells a drawn film
from a test pattern. A film is made again when it is missing, lacks its length file or the mark
(delete a film, or name it with --only, to have it drawn again). Needs ffmpeg, espeak-ng, sox, python3-pil and the fonts the README lists.

    tools/make_films.py            # make the missing films
    tools/make_films.py --check    # list missing films, exit 1 if there are any
    tools/make_films.py --only s1l1a   # make the films whose file names hold the text, again
"""
import argparse
import json
import math
import pathlib
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import media  # noqa: E402
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
HUB = "Assets/_PROJECT/"
WB = "Assets/Submodules/QDL_WB/Resources_moved/"
SNS = "Assets/Submodules/QDL_SnS/Addressable_Resources/"
SM = "Assets/Submodules/QDL_SM/Addressable_Resources/"
LEVEL_FILMS = HUB + "Videos/Levels/"
FILM_MARK = "quendle film drawn by tools/make_films.py"
W, H, FPS = 320, 180, 10
FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
NUMBERS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
           "thirteen", "fourteen"]
STAGE_SKY = {1: ((150, 215, 250), (210, 240, 190)), 2: ((255, 214, 150), (255, 240, 210))}


def load(key):
    return json.loads((ROOT / key).read_text(encoding="utf-8"))


# ---------------------------------------------------------------- sound


class Track:
    """The film's sound: spoken lines and content clips one after another, each given the time
    it starts at, so the pictures can follow what is said."""

    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.parts = []
        self.at = 0.0

    def _add(self, data):
        path = self.folder / f"part{len(self.parts)}.wav"
        path.write_bytes(data)
        # Every part to one rate and one channel, so sox can join them.
        even = self.folder / f"even{len(self.parts)}.wav"
        subprocess.run(["sox", "-R", str(path), "-r", "16000", "-c", "1", "-b", "16", str(even)], check=True)
        seconds = media.wav_seconds(even.read_bytes())
        start = self.at
        self.parts.append(even)
        self.at += seconds
        return start, self.at

    def say(self, text):
        return self._add(media.speak(text))

    def clip(self, key):
        path = ROOT / key
        data = path.read_bytes() if path.is_file() else media.speak(pathlib.Path(key).stem)
        return self._add(data)

    def pause(self, seconds):
        rate = 16000
        count = int(seconds * rate)
        import struct
        body = b"\0\0" * count
        fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
        data = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVEfmt " + struct.pack("<I", 16) + fmt + b"data" + \
            struct.pack("<I", len(body)) + body
        return self._add(data)

    def write(self, path):
        subprocess.run(["sox", "-R", *map(str, self.parts), str(path)], check=True)


# ---------------------------------------------------------------- pictures


class Look:
    """Pictures used by the films, loaded once."""

    def __init__(self):
        from PIL import ImageFont
        self.cache = {}
        self.fonts = {}
        self.ImageFont = ImageFont

    def font(self, size):
        if size not in self.fonts:
            self.fonts[size] = self.ImageFont.truetype(FONT, size)
        return self.fonts[size]

    def picture(self, key, size):
        from PIL import Image
        if (key, size) not in self.cache:
            path = ROOT / key
            image = Image.open(path).convert("RGBA") if path.is_file() else Image.new("RGBA", (8, 8), (0, 0, 0, 0))
            scale = min(size[0] / image.width, size[1] / image.height)
            self.cache[(key, size)] = image.resize((max(1, round(image.width * scale)), max(1, round(image.height * scale))),
                                                   Image.LANCZOS)
        return self.cache[(key, size)]

    def hand(self):
        if "hand" not in self.cache:
            glyph = media.emoji_image("\U0001F446")
            self.cache["hand"] = glyph.resize((34, round(34 * glyph.height / glyph.width))) if glyph else None
        return self.cache["hand"]


LOOK = None


def zov_frame(pose, t):
    frames = {"idle": 4, "talk": 4, "explain": 4, "sorry": 4, "pleased": 4, "clap": 4}
    rate = 2.5 if pose == "idle" else 7
    n = int(t * rate) % frames.get(pose, 4) + 1
    return HUB + f"Sprites/Zov/zov_{pose}_{n}.png"


class Film:
    """A film as items that appear at moments, Zov's poses over time and a hand's moves; drawn
    frame by frame."""

    def __init__(self, sky):
        self.sky = sky
        self.items = []     # (start, end, draw(image, draw, t))
        self.poses = []     # (start, end, pose)
        self.hand = []      # (start, end, from (x, y), to (x, y), press)
        self.zov_at = (8, 70, 84, 105)   # x, y, w, h

    def add(self, start, end, painter):
        self.items.append((start, end, painter))

    def pose(self, start, end, pose):
        self.poses.append((start, end, pose))

    def move_hand(self, start, end, source, target, press=True):
        self.hand.append((start, end, source, target, press))

    def frame(self, t):
        from PIL import Image, ImageDraw
        image = Image.new("RGBA", (W, H))
        top, bottom = self.sky
        draw = ImageDraw.Draw(image)
        for y in range(H):
            k = y / (H - 1)
            draw.line(((0, y), (W, y)), fill=tuple(int(a + (b - a) * k) for a, b in zip(top, bottom)) + (255,))
        for start, end, painter in self.items:
            if start <= t < end:
                painter(image, draw, t - start)
        if self.zov_at:
            pose = "idle"
            for start, end, p in self.poses:
                if start <= t < end:
                    pose = p
            x, y, w, h = self.zov_at
            zov = LOOK.picture(zov_frame(pose, t), (w, h))
            image.alpha_composite(zov, (x + (w - zov.width) // 2, y + (h - zov.height)))
        hand = LOOK.hand()
        for start, end, source, target, press in self.hand:
            if start <= t < end and hand is not None:
                k = min(1.0, (t - start) / max(0.01, (end - start) * 0.6))
                k = k * k * (3 - 2 * k)
                x = source[0] + (target[0] - source[0]) * k
                y = source[1] + (target[1] - source[1]) * k
                pressed = press and k >= 1 and int((t - start) * 4) % 2 == 0
                if pressed:
                    draw.ellipse((target[0] - 14, target[1] - 14, target[0] + 14, target[1] + 14), outline=(255, 255, 255, 230),
                                 width=3)
                image.alpha_composite(hand, (int(x - hand.width * 0.35), int(y + (2 if pressed else 6))))
        return image.convert("RGB")

    def encode(self, track, out):
        with tempfile.TemporaryDirectory() as folder:
            sound = pathlib.Path(folder) / "sound.wav"
            track.write(sound)
            seconds = track.at + 0.4
            count = int(math.ceil(seconds * FPS))
            # The pictures go to a file first: from a pipe, ffmpeg would end the film at its last
            # picture before it has read all of the sound.
            pictures = pathlib.Path(folder) / "pictures.rgb"
            with pictures.open("wb") as out_pictures:
                for i in range(count):
                    out_pictures.write(self.frame(i / FPS).tobytes())
            result = subprocess.run(
                ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                 "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{W}x{H}", "-r", str(FPS), "-i", str(pictures),
                 "-i", str(sound), "-map", "0:v", "-map", "1:a", "-af", "apad",
                 "-c:v", "libx264", "-profile:v", "baseline", "-preset", "veryslow", "-crf", "30", "-maxrate", "160k",
                 "-bufsize", "320k", "-g", str(FPS * 4), "-bf", "0", "-refs", "1", "-pix_fmt", "yuv420p",
                 "-c:a", "aac", "-b:a", "32k", "-ac", "2", "-ar", "44100", "-t", f"{count / FPS:.3f}",
                 "-metadata", f"comment={FILM_MARK}", "-movflags", "+faststart", str(out)])
            if result.returncode != 0:
                sys.exit(f"ffmpeg could not make {out}")
            return count / FPS


# ---------------------------------------------------------------- drawing helpers


def text(words, at, size, ink=(45, 40, 70), anchor="mm", outline=(255, 255, 255)):
    def paint(image, draw, t):
        draw.text(at, words, font=LOOK.font(size), fill=ink + (255,), anchor=anchor, stroke_width=max(1, size // 12),
                  stroke_fill=outline + (255,))
    return paint


def tile(words, centre, size=(44, 40), fill=(255, 250, 235), ink=(45, 40, 70), pop=True):
    def paint(image, draw, t):
        grow = min(1.0, t / 0.25) if pop else 1.0
        w, h = size[0] * (0.6 + 0.4 * grow), size[1] * (0.6 + 0.4 * grow)
        x, y = centre
        draw.rounded_rectangle((x - w / 2 + 2, y - h / 2 + 3, x + w / 2 + 2, y + h / 2 + 3), radius=9, fill=(0, 0, 0, 60))
        draw.rounded_rectangle((x - w / 2, y - h / 2, x + w / 2, y + h / 2), radius=9, fill=fill + (255,),
                               outline=(90, 70, 140, 255), width=2)
        draw.text((x, y), words, font=LOOK.font(int(h * 0.6)), fill=ink + (255,), anchor="mm")
    return paint


def picture(key, centre, size, caption=None, card=True):
    def paint(image, draw, t):
        grow = min(1.0, t / 0.3)
        x, y = centre
        if card:
            w, h = size[0] + 10, size[1] + (26 if caption else 10)
            draw.rounded_rectangle((x - w / 2, y - size[1] / 2 - 5, x + w / 2, y - size[1] / 2 - 5 + h), radius=8,
                                   fill=(255, 255, 255, 235), outline=(90, 70, 140, 255), width=2)
        shown = LOOK.picture(key, (max(1, int(size[0] * (0.5 + 0.5 * grow))), max(1, int(size[1] * (0.5 + 0.5 * grow)))))
        image.alpha_composite(shown, (int(x - shown.width / 2), int(y - shown.height / 2)))
        if caption:
            draw.text((x, y + size[1] / 2 + 8), caption, font=LOOK.font(14), fill=(45, 40, 70, 255), anchor="mm")
    return paint


def stars(centre, count=3):
    def paint(image, draw, t):
        for i in range(count):
            k = min(1.0, max(0.0, (t - 0.25 * i) / 0.3))
            if k <= 0:
                continue
            cx, cy = centre[0] + (i - (count - 1) / 2) * 40, centre[1] - (8 if i == 1 else 0)
            r = 16 * k
            points = []
            for j in range(10):
                a = math.pi / 2 + j * math.pi / 5
                rr = r if j % 2 == 0 else r * 0.45
                points.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
            draw.polygon(points, fill=(255, 205, 50, 255), outline=(190, 120, 20, 255))
    return paint


def button(key, centre, size, label=None):
    def paint(image, draw, t):
        shown = LOOK.picture(key, size)
        image.alpha_composite(shown, (int(centre[0] - shown.width / 2), int(centre[1] - shown.height / 2)))
        if label:
            draw.text(centre, label, font=LOOK.font(int(size[1] * 0.45)), fill=(45, 40, 70, 255), anchor="mm")
    return paint


# ---------------------------------------------------------------- what the levels teach


def stage1_level(level):
    letters = next(l["letters"] for l in load("Letters")["levels"] if l["level"] == level)
    clips = {"A": "a_short", "E": "e_short", "I": "i_short", "O": "o_short", "U": "u_short", "K": "c1", "Q": "qu1"}
    sounds = [(letter.lower(), clips.get(letter, letter.lower() + "1")) for letter in letters]
    words = next(l["word_list"] for l in load(WB + "stage1.json")["levels"] if l["level"] == level)
    return sounds, words


def stage2_level(level):
    sounds = next(e["sounds"] for e in load(HUB + "Data/SoundSelectMap.json")["levels"] if e["level"] == level)
    words = next(l["word_list"] for l in load(WB + "stage2.json")["levels"] if l["level"] == level)
    return sounds, words


def shown_sound(sound):
    return {"oioy": "oi oy", "irer": "ir er", "allaw": "al aw"}.get(sound, sound)


def spoken_sound(sound):
    return {"oioy": "oi and oy", "irer": "ir and er", "allaw": "al and aw", "a-e": "a e", "i-e": "i e", "o-e": "o e",
            "u-e": "u e"}.get(sound, sound)


def example_words(words, count):
    out, seen = [], set()
    for w in words:
        if w.get("image_file") and w.get("sound_file") and w["word"] not in seen and (ROOT / w["image_file"]).is_file():
            out.append(w)
            seen.add(w["word"])
        if len(out) == count:
            break
    return out


def level_intro(stage, level, out, folder):
    film = Film(STAGE_SKY[stage])
    track = Track(folder)
    a, b = track.say(f"Level {NUMBERS[level]}!")
    film.add(0, 99, text(f"Level {level}", (200, 22), 22))
    film.pose(a, b, "talk")
    if stage == 1:
        sounds, words = stage1_level(level)
        a, b = track.say("Listen to the new sounds.")
        film.pose(a, b, "explain")
        for i, (letter, clip) in enumerate(sounds):
            x = 125 + (i % 6) * 36
            s, e = track.clip(clip)
            film.add(s, 99, tile(letter, (x, 62), (32, 34)))
            film.pose(s, e, "talk")
    else:
        sounds, words = stage2_level(level)
        a, b = track.say("Listen to the new sounds.")
        film.pose(a, b, "explain")
        for i, sound in enumerate(sounds):
            x = 200 + (i - (len(sounds) - 1) / 2) * 56
            s, e = track.say(spoken_sound(sound))
            film.add(s, 99, tile(shown_sound(sound), (x, 62), (52, 34)))
            film.pose(s, e, "talk")
            match = next((w for w in words if w.get("sound_type") == sound), None)
            if match and (ROOT / match.get("sound_file", "")).is_file():
                track.clip(match["sound_file"])
    examples = example_words(words, 3)
    track.pause(0.15)
    a, b = track.say("Like in")
    film.pose(a, b, "talk")
    for i, word in enumerate(examples):
        s, e = track.clip(word["sound_file"])
        film.add(s, 99, picture(word["image_file"], (145 + i * 62, 122), (46, 46), word["word"]))
        film.pose(s, e, "talk")
    a, b = track.say("Let's play!")
    film.pose(a, b, "pleased")
    film.pose(b, b + 1, "pleased")
    return film.encode(track, out)


def level_outro(stage, level, out, folder):
    film = Film(STAGE_SKY[stage])
    track = Track(folder)
    sounds, words = stage1_level(level) if stage == 1 else stage2_level(level)
    a, b = track.say("Well done!")
    film.add(0, 99, text("Well done!", (200, 24), 24))
    film.pose(0, b + 0.5, "pleased")
    film.add(a, 99, stars((200, 60)))
    a, b = track.say(f"You finished level {NUMBERS[level]}. You can read")
    film.pose(a, b, "talk")
    for i, word in enumerate(example_words(words, 3)):
        s, e = track.clip(word["sound_file"])
        film.add(s, 99, picture(word["image_file"], (145 + i * 62, 125), (46, 46), word["word"]))
        film.pose(s, e, "talk")
    a, b = track.say("See you soon!")
    film.pose(a, b + 1, "clap")
    return film.encode(track, out)


def stage1_intro(out, folder):
    film = Film(STAGE_SKY[1])
    film.zov_at = (118, 40, 84, 105)
    track = Track(folder)
    a, b = track.say("Hello! I am Zov.")
    film.add(0, 99, text("Hello!", (200, 22), 22))
    film.pose(a, b, "pleased")
    a, b = track.say("Welcome to the farm. Each bubble on the map is a level.")
    film.pose(a, b, "explain")
    bubbles = [(40 + i * 60, 160) for i in range(5)]
    for i, at in enumerate(bubbles):
        film.add(a + i * 0.3, 99, tile(str(i + 1), at, (30, 30), fill=(120, 200, 255)))
    a, b = track.say("Tap a bubble to learn new sounds, and play five games!")
    film.pose(a, b, "talk")
    film.move_hand(a, b + 0.6, (250, 120), (40, 155))
    a, b = track.say("Let's go!")
    film.pose(a, b + 1, "clap")
    return film.encode(track, out)


# ---------------------------------------------------------------- the games' own films


def wb_tutorial(kind, out, folder):
    film = Film(((170, 225, 160), (235, 245, 215)))
    track = Track(folder)
    words = load(WB + ("stage2.json" if kind == 2 else "stage1.json"))["levels"][0]["word_list"]
    word = next((w for w in words if (kind != 2 or w.get("claps", 1) > 1) and (ROOT / w["image_file"]).is_file()), words[0])
    film.add(0, 99, picture(word["image_file"], (200, 52), (60, 60)))
    sounds = word["word_building"]
    if kind == 1:  # count the sounds
        a, b = track.say("Listen to the word.")
        film.pose(a, b, "explain")
        track.clip(word["sound_file"])
        a, b = track.say("How many sounds can you hear?")
        film.pose(a, b, "talk")
        for i in range(1, 6):
            film.add(a, 99, button(WB + f"QDLSprites/Sounds/wordbuildling_sound_blocks_{i}_inactive.png",
                                   (110 + i * 30, 140), (28, 28), str(i)))
        target = (110 + len(sounds) * 30, 140)
        for i, sound in enumerate(sounds):
            s, e = track.say(sound)
            film.add(s, 99, tile(sound, (150 + i * 34, 102), (30, 26)))
        a, b = track.say(f"{NUMBERS[len(sounds)].capitalize()} sounds. Tap {NUMBERS[len(sounds)]}!")
        film.pose(a, b, "talk")
        film.move_hand(a, b + 0.6, (300, 175), target)
        film.add(b, 99, button(WB + f"QDLSprites/Sounds/wordbuildling_sound_blocks_{len(sounds)}_active.png", target, (28, 28),
                               str(len(sounds))))
    elif kind == 2:  # clap the word
        a, b = track.say("Clap the word.")
        film.pose(a, b, "explain")
        track.clip(word["sound_file"])
        claps = word.get("claps", 2)
        for i in range(claps):
            s, e = track.say("clap")
            film.pose(s, e, "clap")
        for i in range(1, 3):
            film.add(a, 99, button(WB + f"QDLSprites/Sounds/wordbuilding_clap_button_{i}_inactive.png", (170 + i * 40, 140),
                                   (34, 34)))
        a, b = track.say(f"{NUMBERS[claps].capitalize()} claps. Tap {NUMBERS[claps]}!")
        film.pose(a, b, "talk")
        target = (170 + min(claps, 2) * 40, 140)
        film.move_hand(a, b + 0.6, (300, 175), target)
        film.add(b, 99, button(WB + f"QDLSprites/Sounds/wordbuilding_clap_button_{min(claps, 2)}_active.png", target, (34, 34)))
    elif kind == 3:  # code the sounds
        a, b = track.say("Say each sound, and tap its button.")
        film.pose(a, b, "explain")
        for i in range(len(sounds)):
            film.add(a, 99, button(WB + "QDLSprites/Sounds/wordbuildling_coding_button_inactive.png", (160 + i * 40, 140),
                                   (34, 34)))
        for i, sound in enumerate(sounds):
            s, e = track.say(sound)
            film.pose(s, e, "talk")
            film.move_hand(s, e + 0.2, (300, 175) if i == 0 else (160 + (i - 1) * 40, 140), (160 + i * 40, 140))
            film.add(e, 99, button(WB + "QDLSprites/Sounds/wordbuildling_coding_button_active.png", (160 + i * 40, 140),
                                   (34, 34)))
    else:  # spell the word
        a, b = track.say("Drag a letter into each box, to spell the word.")
        film.pose(a, b, "explain")
        for i in range(len(sounds)):
            film.add(a, 99, button(WB + "QDLSprites/Keyboard/textbox.png", (160 + i * 40, 108), (34, 34)))
        keys = sorted(set(sounds + ["m", "p", "n"]))[:6]
        for i, key in enumerate(keys):
            film.add(a, 99, tile(key, (120 + i * 34, 158), (28, 26), pop=False))
        for i, sound in enumerate(sounds):
            s, e = track.say(sound)
            film.pose(s, e, "talk")
            source = (120 + keys.index(sound) * 34, 158) if sound in keys else (120, 158)
            film.move_hand(s, e + 0.3, source, (160 + i * 40, 108), press=False)
            film.add(e + 0.2, 99, tile(sound, (160 + i * 40, 108), (30, 30)))
    a, b = track.say("Now you try!")
    film.pose(a, b + 1, "pleased")
    return film.encode(track, out)


def sns_tutorial(out, folder):
    film = Film(((140, 200, 240), (200, 230, 250)))
    track = Track(folder)
    field = [("s", "consonants", (150, 120)), ("a", "short_vowels_yellow", (195, 140)), ("t", "consonants", (240, 118)),
             ("p", "consonants", (175, 160)), ("i", "short_vowels_red", (225, 162))]
    popped = {"at": None}
    film.add(0, 99, button(SNS + "Sprites/gumball.png", (60, 130) if False else (290, 120), (40, 60)))
    a, b = track.say("Pop the bubble with this sound:")
    film.pose(a, b, "explain")
    s, e = track.clip("s1")
    film.pose(s, e, "talk")
    pop = e + 0.3
    for letter, colour, at in field:
        end = pop if letter == "s" else 99
        film.add(0, end, button(SNS + f"Sprites/Bubbles/soundsym_{colour}.png", at, (38, 38), letter))
    film.move_hand(a, pop, (300, 175), field[0][2])
    track.clip("bubblepop.wav")

    def burst(image, draw, t):
        r = 8 + t * 40
        x, y = field[0][2]
        for k in range(8):
            ang = k * math.pi / 4
            draw.line(((x + math.cos(ang) * r * 0.5, y + math.sin(ang) * r * 0.5), (x + math.cos(ang) * r, y + math.sin(ang) * r)),
                      fill=(255, 255, 255, max(0, int(255 - t * 400))), width=3)
    film.add(pop, pop + 0.6, burst)
    film.pose(pop, pop + 2, "pleased")
    track.pause(max(0.0, 3.6 - track.at))  # four seconds in all
    popped["at"] = pop
    return film.encode(track, out)


def sm_tutorial(out, folder):
    film = Film(((200, 225, 250), (235, 240, 250)))
    track = Track(folder)
    a, b = track.say("Change one sound, to make a new word.")
    film.pose(a, b, "explain")
    reels = ["c", "a", "t"]
    change_at = {"t": None}

    def reel(i):
        def paint(image, draw, t):
            x = 150 + i * 50
            draw.rounded_rectangle((x - 20, 70, x + 20, 150), radius=8, fill=(255, 255, 255, 255), outline=(90, 70, 140, 255),
                                   width=2)
            letter = reels[i]
            if i == 0 and change_at["t"] is not None and t >= change_at["t"]:
                letter = "h"
            draw.text((x, 110), letter, font=LOOK.font(28), fill=(45, 40, 70, 255), anchor="mm")
        return paint
    for i in range(3):
        film.add(0, 99, reel(i))
    s, e = track.say("cat")
    film.pose(s, e, "talk")
    a, b = track.say("Swipe the first sound, to make hat.")
    film.pose(a, b, "talk")
    film.move_hand(a, b, (150, 150), (150, 80), press=False)
    change_at["t"] = b - 0.3
    s, e = track.say("hat!")
    film.pose(s, e + 1, "pleased")
    return film.encode(track, out)


def splash(out, folder):
    film = Film(((143, 211, 254), (255, 209, 102)))
    film.zov_at = (118, 60, 84, 105)
    track = Track(folder)
    film.add(0, 99, text("Quendle", (160, 30), 30))
    a, b = track.say("Quendle!")
    film.pose(0, 3, "pleased")
    # A tune to the end: three seconds in all, as the splash has always lasted.
    notes = [(523, 0.3), (659, 0.3), (784, 0.3), (1047, 0.6)]
    rest = 2.6 - track.at
    track._add(scene_media.melody([(hz, seconds * rest / 1.5) for hz, seconds in notes]))
    return film.encode(track, out)


def sm_reward(out, folder):
    film = Film(((155, 231, 160), (124, 198, 254)))
    film.zov_at = (118, 70, 84, 105)
    track = Track(folder)
    film.add(0, 99, text("Well done!", (160, 26), 26))
    film.add(0.3, 99, stars((160, 62)))
    a, b = track.say("Well done! You made new words!")
    film.pose(a, b + 1, "pleased")
    return film.encode(track, out)


# ---------------------------------------------------------------- the list


def films():
    """(asset key, maker) of every film, in order."""
    out = [(LEVEL_FILMS + "s1_intro.mp4", stage1_intro)]
    for stage, count in ((1, 11), (2, 14)):
        for level in range(1, count + 1):
            out.append((LEVEL_FILMS + f"s{stage}l{level}a.mp4", lambda o, f, s=stage, l=level: level_intro(s, l, o, f)))
            out.append((LEVEL_FILMS + f"s{stage}l{level}b.mp4", lambda o, f, s=stage, l=level: level_outro(s, l, o, f)))
    videos = WB + "Videos/"
    for kind in (1, 2, 3, 4):
        out.append((videos + f"wordbuilding_tutorial{kind}.mp4", lambda o, f, k=kind: wb_tutorial(k, o, f)))
    out.append((SNS + "Videos/sns_tutorial.mp4", sns_tutorial))
    out.append((SM + "Videos/SMTutorial.mp4", sm_tutorial))
    out.append((SM + "Videos/SMReward.mp4", sm_reward))
    out.append((HUB + "Videos/SplashVideo.mp4", splash))
    return out


def up_to_date(path):
    """A film that exists with its length and the tool's mark is kept (--only makes it again)."""
    if not path.is_file() or not (path.parent / (path.name + ".length")).is_file():
        return False
    return FILM_MARK.encode() in path.read_bytes()


def main():
    global LOOK
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report missing films")
    parser.add_argument("--only", help="make again the films whose names hold this text")
    args = parser.parse_args()
    missing = []
    for key, make in films():
        path = ROOT / key
        if args.only is not None:
            if args.only not in path.name:
                continue
        elif up_to_date(path):
            continue
        missing.append(key)
        if args.check:
            print("missing: " + key)
            continue
        if LOOK is None:
            absent = [t for t in media.missing_tools() if t != "fonts-noto-color-emoji"]
            if absent:
                sys.exit("missing Debian packages: " + " ".join(absent))
            LOOK = Look()
        path.parent.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory() as folder:
            seconds = make(path, folder)
        (path.parent / (path.name + ".length")).write_text(f"{seconds:.3f}\n")
        print(f"wrote: {key} ({path.stat().st_size} bytes, {seconds:.1f} s)")
    return 1 if args.check and missing else 0


if __name__ == "__main__":
    sys.exit(main())
