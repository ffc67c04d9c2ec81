"""Spoken clips (espeak-ng, then sox) and pictures (Noto Color Emoji, small scenes of them, or a
neutral "listen" picture for a word nothing shows, drawn with Pillow) for the sample content. Needs the Debian packages espeak-ng, sox, python3-pil,
fonts-noto-color-emoji and fonts-sil-andika; `missing_tools()` names those that are absent.
"""
import io
import pathlib
import shutil
import struct
import subprocess
import tempfile

from wordlists import WORDS, lines_of

SAMPLE_RATE = 16000            # 16-bit mono: clear speech at a third of a CD's data rate
# The clips of stages 3 and 4 (some two thousand words and claps): 11 kHz 8-bit mono, still
# clear speech at a third of the data, so the content stays small.
SMALL_CLIP = (11025, 8)
VOICE = "en-gb+f3"             # a British English voice, a woman's variant, for the guide's lines
WORD_SPEED = 125               # words a minute: slow and clear for young learners
PICTURE = 128                  # pictures are square, this many pixels a side
EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
CARD_FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
EMOJI_SIZE = 109               # the one size the colour emoji font's bitmaps come in


def missing_tools():
    missing = []
    if not shutil.which("espeak-ng"):
        missing.append("espeak-ng")
    if not shutil.which("sox"):
        missing.append("sox")
    try:
        import PIL  # noqa: F401
    except ImportError:
        missing.append("python3-pil")
    for path, package in ((EMOJI_FONT, "fonts-noto-color-emoji"), (CARD_FONT, "fonts-sil-andika")):
        if not pathlib.Path(path).is_file():
            missing.append(package)
    return missing


# ---------------------------------------------------------------------------------------------
# Speech


def table(name):
    """A two-column list: first word of the line, then the rest."""
    out = {}
    for _, text in lines_of(name):
        if "=" in text:
            key, _, value = (p.strip() for p in text.partition("="))
        else:
            key, _, value = text.partition(" ")
        out[key.strip()] = value.strip()
    return out


class Speech:
    def __init__(self):
        self.sounds = table("sounds.txt")
        self.overrides = {}
        self.claps = {}
        for word, value in table("speech.txt").items():
            parts = [p.strip() for p in value.split("|")]
            self.overrides[word.lower()] = parts[0]
            if len(parts) > 1:
                self.claps[word.lower()] = parts[1:]

    def word_text(self, word):
        return self.overrides.get(word.lower(), word)

    def clap_texts(self, word, default):
        return self.claps.get(word.lower(), default)

    def sound_text(self, key):
        if key not in self.sounds:
            raise KeyError(f'no sound for the key "{key}" in tools/words/sounds.txt')
        return self.sounds[key]


def speak(text, speed=WORD_SPEED, voice=VOICE, rate=SAMPLE_RATE, bits=16):
    """The WAV bytes of `text` said by espeak-ng, at the sample rate and size given (the
    content's own by default), with the silence around it trimmed and the level raised to just
    under full scale."""
    with tempfile.TemporaryDirectory() as folder:
        raw = pathlib.Path(folder) / "raw.wav"
        out = pathlib.Path(folder) / "out.wav"
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-w", str(raw), text], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # -R: sox's dither starts from a fixed seed, so the same text always gives the same file.
        subprocess.run(["sox", "-R", str(raw), "-r", str(rate), "-b", str(bits), "-c", "1", str(out),
                        "silence", "1", "0.01", "0.2%", "reverse", "silence", "1", "0.01", "0.2%", "reverse",
                        "norm", "-1", "pad", "0.05", "0.1"], check=True, stderr=subprocess.PIPE)
        return out.read_bytes()


def wav_seconds(data):
    """Length of a PCM WAV in seconds, from its header."""
    at, rate = 12, 0
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"fmt ":
            rate = struct.unpack("<I", data[at + 16:at + 20])[0]
        if kind == b"data":
            return size / rate if rate else 0.0
        at += 8 + size + (size & 1)
    return 0.0


# ---------------------------------------------------------------------------------------------
# Pictures

PROPS = {  # scenes' plain shapes: (kind, box as fractions of the picture, fill colour)
    "mat": ("rect", (0.05, 0.72, 0.95, 0.92), (200, 40, 40, 255)),
    "rug": ("rect", (0.05, 0.72, 0.95, 0.92), (60, 110, 200, 255)),
    "mud": ("ellipse", (0.0, 0.6, 1.0, 1.0), (120, 80, 40, 255)),
    "sky": ("rect", (0.0, 0.0, 1.0, 1.0), (170, 215, 255, 255)),
    "tank": ("rect", (0.05, 0.12, 0.95, 0.95), (150, 205, 240, 255)),
}


class Pictures:
    def __init__(self):
        from PIL import ImageFont
        self.emoji = {}
        self.scenes = {}
        import upper_stages
        listed = {**upper_stages.extra_pictures(), **table("pictures.txt")}
        for name, value in listed.items():
            if "+" in value:
                self.scenes[name] = ("and", *[p.strip() for p in value.split("+")])
            elif " on " in value:
                self.scenes[name] = ("on", *[p.strip() for p in value.split(" on ")])
            else:
                self.emoji[name] = value
        self.emoji_font = ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)

    def kind(self, name):
        """How a picture is drawn: "emoji", "scene" or "listen". A word's picture never spells
        the word (the child is to read or spell it), so a name the list does not know is refused."""
        if self.emoji.get(name) == LISTEN:
            return "listen"
        if name in self.scenes or self.split(name):
            return "scene"
        if name in self.emoji or is_emoji(name):
            return "emoji"
        raise KeyError(f'no picture for "{name}" in tools/words/pictures.txt (an emoji, a scene of two, or "listen")')

    def recipe(self, name, label=None):
        """What a picture is drawn from, for the manifest: an emoji, the "listen" picture, or a
        scene's way of joining its two parts and their recipes."""
        if name in PROPS:
            return ["shape", name]
        kind = self.kind(name)
        if kind == "emoji":
            return ["emoji", self.emoji.get(name, name)]
        if kind == "listen":
            return ["listen"]
        joint, first, second = self.scenes.get(name) or self.split(name)
        return ["scene", joint, self.recipe(first), self.recipe(second)]

    @staticmethod
    def split(name):
        for joint in ("_on_", "_in_", "_and_"):
            if joint in name:
                first, second = name.split(joint, 1)
                return joint.strip("_"), first, second
        return None

    def glyph(self, name):
        """The emoji of a word, cropped to its drawing; None when the word has none."""
        text = self.emoji.get(name) or (name if is_emoji(name) else None)
        if not text or text == LISTEN:
            return None
        image = emoji_image(text, self.emoji_font)
        if image is None:
            raise ValueError(f'the emoji of "{name}" draws nothing')
        return image

    def render(self, name, label=None):
        from PIL import Image
        canvas = Image.new("RGBA", (PICTURE, PICTURE), (0, 0, 0, 0))
        if name in PROPS:
            draw_prop(canvas, name)
            return png_bytes(canvas)
        kind = self.kind(name)
        if kind == "emoji":
            paste_fit(canvas, self.glyph(name), (0.04, 0.04, 0.96, 0.96))
        elif kind == "scene":
            self.draw_scene(canvas, name)
        else:
            draw_listen(canvas, self.emoji_font)
        return png_bytes(canvas)

    def part(self, canvas, name, box):
        """Draws one part of a scene into box: a plain shape or an emoji."""
        if name in PROPS:
            draw_prop(canvas, name)
            return
        glyph = self.glyph(name)
        if glyph is None:
            raise KeyError(f'no emoji for "{name}", a part of a scene, in tools/words/pictures.txt')
        paste_fit(canvas, glyph, box)

    def draw_scene(self, canvas, name):
        joint, first, second = self.scenes.get(name) or self.split(name)
        if joint == "and":
            self.part(canvas, first, (0.0, 0.15, 0.52, 0.85))
            self.part(canvas, second, (0.48, 0.15, 1.0, 0.85))
        elif joint == "on":
            if second in PROPS:
                draw_prop(canvas, second)
                self.part(canvas, first, (0.15, 0.05, 0.85, 0.78))
            else:
                self.part(canvas, second, (0.05, 0.40, 0.95, 1.0))
                self.part(canvas, first, (0.25, 0.0, 0.75, 0.5))
        else:  # in: the first sits inside the second, drawn over its middle
            if second in PROPS:
                draw_prop(canvas, second)
                self.part(canvas, first, (0.15, 0.1, 0.85, 0.8))
            else:
                self.part(canvas, second, (0.0, 0.0, 1.0, 1.0))
                self.part(canvas, first, (0.28, 0.3, 0.72, 0.74))


LISTEN = "listen"  # the picture of a word that nothing shows: an ear on a soft disc, the same for every such word


def is_emoji(text):
    """A scene's part may be an emoji itself rather than the name of one."""
    return bool(text) and any(not c.isascii() for c in text)


def draw_listen(canvas, font):
    """The neutral picture of a word that cannot be pictured: it says "listen", never the word."""
    from PIL import ImageDraw
    w, h = canvas.size
    ImageDraw.Draw(canvas).ellipse((6, 6, w - 7, h - 7), fill=(225, 235, 250, 255), outline=(120, 150, 210, 255), width=4)
    paste_fit(canvas, emoji_image("👂", font), (0.24, 0.22, 0.76, 0.78))


def emoji_image(text, font=None):
    """An emoji drawn from the colour emoji font, cropped to its drawing; None when the font
    draws nothing for it."""
    from PIL import Image, ImageDraw, ImageFont
    font = font or ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)
    image = Image.new("RGBA", (EMOJI_SIZE * 3, EMOJI_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(image).text((EMOJI_SIZE // 2, EMOJI_SIZE // 3), text, font=font, embedded_color=True)
    box = image.getbbox()
    return image.crop(box) if box else None


def paste_fit(canvas, image, box):
    """Scales image to fit box (fractions of the canvas), keeping its shape, and draws it centred."""
    from PIL import Image
    w, h = canvas.size
    left, top, right, bottom = box[0] * w, box[1] * h, box[2] * w, box[3] * h
    scale = min((right - left) / image.width, (bottom - top) / image.height)
    size = (max(1, round(image.width * scale)), max(1, round(image.height * scale)))
    scaled = image.resize(size, Image.LANCZOS)
    at = (round(left + (right - left - size[0]) / 2), round(top + (bottom - top - size[1]) / 2))
    canvas.alpha_composite(scaled, at)


def draw_prop(canvas, name):
    from PIL import ImageDraw
    kind, box, colour = PROPS[name]
    w, h = canvas.size
    xy = (box[0] * w, box[1] * h, box[2] * w, box[3] * h)
    draw = ImageDraw.Draw(canvas)
    if kind == "rect":
        draw.rounded_rectangle(xy, radius=6, fill=colour)
    else:
        draw.ellipse(xy, fill=colour)


def fitted_font(draw, text, width, height, path=CARD_FONT, largest=72):
    from PIL import ImageFont
    size = largest
    while size > 10:
        font = ImageFont.truetype(path, size)
        left, top, right, bottom = draw.textbbox((0, 0), text, font=font)
        if right - left <= width and bottom - top <= height:
            return font
        size -= 2
    return ImageFont.truetype(path, size)


def png_bytes(image):
    """The picture as a PNG with at most 128 colours: a small file that still looks the same."""
    buffer = io.BytesIO()
    image.quantize(colors=128, method=2).save(buffer, format="PNG", optimize=True)
    return buffer.getvalue()


def plain_picture(size, background, text, ink=(255, 255, 255, 255), shape="rounded"):
    """A drawn picture for the hub's screens: a coloured shape with a title on it."""
    from PIL import Image, ImageDraw
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(canvas)
    w, h = size
    if shape == "rounded":
        draw.rounded_rectangle((2, 2, w - 3, h - 3), radius=min(w, h) // 5, fill=background,
                               outline=(255, 255, 255, 255), width=6)
    else:
        draw.rectangle((0, 0, w, h), fill=background)
        for i, colour in enumerate(((255, 200, 60, 255), (120, 200, 120, 255), (250, 130, 130, 255))):
            r = h // 5
            cx, cy = w * (0.2 + 0.3 * i), h * 0.78
            draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)
    font = fitted_font(draw, text, w * 0.8, h * 0.45, largest=160)
    draw.text((w / 2, h * (0.5 if shape == "rounded" else 0.38)), text, font=font, fill=ink, anchor="mm")
    return png_bytes(canvas)
