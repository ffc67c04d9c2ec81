"""Media that the games' play scenes load and no content document names (feedback sounds, frames,
tubes, prompt tails, buttons, backgrounds): small helpers shared by the scene tools beside this
file. Every sound has sound in it, every picture is at least 64 x 64, and every file is of the
format its key's ending names (a ".jpg" a JPEG picture, a ".mp3" an MP3 clip), as
tools/check_content.py asks. The drawn pictures need python3-pil and the MP3 clips ffmpeg."""
import io
import math
import random
import struct
import subprocess
import sys
import zlib

SAMPLE_RATE = 16000


def png(width, height, pixel):
    """An RGBA picture whose pixel (x, y) (y down) is pixel(x, y) -> (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def backdrop(rgb, width=1920, height=1080):
    """A full-screen background at the screen's size: a soft vertical blend from the colour to
    white (drawn a line at a time with Pillow)."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        draw.line(((0, y), (width, y)), fill=tuple(int(c + (255 - c) * y / height * 0.6) for c in rgb))
    return png_image(image)


def wav(samples, sample_rate=SAMPLE_RATE):
    """16-bit mono PCM from samples in -1..1."""
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, sample_rate, sample_rate * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def tone(start_hz, end_hz, seconds, loudness=0.6, sample_rate=SAMPLE_RATE):
    """A gliding tone that fades out: a pop when it rises quickly, a buzz when it falls slowly."""
    count = int(seconds * sample_rate)
    phase, out = 0.0, []
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / sample_rate
        out.append(loudness * (1 - t) ** 2 * math.sin(phase))
    return wav(out, sample_rate)


def melody(notes, loudness=0.5, sample_rate=SAMPLE_RATE):
    """A short tune: (frequency in Hz, seconds) notes one after another, each a soft bell-like
    tone (a quick rise, then a fade) with a little of its octave, for feedback jingles."""
    out = []
    for hz, seconds in notes:
        count = int(seconds * sample_rate)
        for i in range(count):
            t = i / sample_rate
            envelope = min(1.0, t / 0.01) * math.exp(-3.0 * t / seconds)
            wave = math.sin(2 * math.pi * hz * t) + 0.3 * math.sin(4 * math.pi * hz * t)
            out.append(loudness * envelope * wave / 1.3)
    return wav(out, sample_rate)


_SPOKEN = {}


def said(text):
    """The text spoken by the content's voice (espeak-ng, through media.py), made once a run."""
    if text not in _SPOKEN:
        import media
        _SPOKEN[text] = media.speak(text)
    return _SPOKEN[text]


def wav_seconds(data):
    rate = struct.unpack("<I", data[24:28])[0]
    block = struct.unpack("<H", data[32:34])[0]
    size = struct.unpack("<I", data[40:44])[0]
    return size / (rate * block)


# ---------------------------------------------------------------- drawn pictures (Pillow)


def jpeg(image, quality=80):
    """A picture as a baseline JPEG (no alpha), the same bytes on every run."""
    buffer = io.BytesIO()
    image.convert("RGB").save(buffer, format="JPEG", quality=quality, optimize=True)
    return buffer.getvalue()


def png_image(image):
    """A Pillow picture with its alpha as PNG bytes, the very same pixels: a picture of at most
    256 colours (with their alpha) is written as a palette picture, which makes a smaller file
    that the program decodes several times faster than one of whole pixels."""
    from PIL import Image
    buffer = io.BytesIO()
    rgba = image.convert("RGBA")
    colours = rgba.getcolors(256)
    if colours is None:
        image.save(buffer, format="PNG", optimize=True)
        return buffer.getvalue()
    palette = sorted(colour for _, colour in colours)
    index = {colour: i for i, colour in enumerate(palette)}
    raw = rgba.tobytes()
    indexed = Image.frombytes("P", rgba.size, bytes(index[tuple(raw[i:i + 4])] for i in range(0, len(raw), 4)))
    indexed.putpalette([channel for colour in palette for channel in colour[:3]])
    extra = {}
    if any(colour[3] != 255 for colour in palette):
        extra["transparency"] = bytes(colour[3] for colour in palette)
    indexed.save(buffer, format="PNG", optimize=True, **extra)
    return buffer.getvalue()


def landscape(sky, ground, seed, width=640, height=360):
    """A level's full-screen background, 16:9, in plain shapes: a sky that pales towards the
    horizon, a sun, a few clouds and two rolling hills in the ground colour. The seed places
    them, so each level has its own and a rebuild draws the same."""
    from PIL import Image, ImageDraw
    rng = random.Random(seed)
    w, h = width * 2, height * 2  # drawn at twice the size, then shrunk: smooth edges
    image = Image.new("RGB", (w, h))
    draw = ImageDraw.Draw(image)
    for y in range(h):
        draw.line([(0, y), (w, y)], fill=tuple(int(c + (255 - c) * 0.65 * y / h) for c in sky))
    sx, sy, r = rng.uniform(0.1, 0.9) * w, rng.uniform(0.12, 0.3) * h, h * 0.09
    draw.ellipse((sx - r, sy - r, sx + r, sy + r), fill=(255, 221, 87))
    for _ in range(3):
        cx, cy, size = rng.uniform(0.05, 0.95) * w, rng.uniform(0.08, 0.26) * h, rng.uniform(0.06, 0.11) * w
        for dx, dy, k in ((-0.5, 0.1, 0.55), (0, -0.15, 0.7), (0.5, 0.1, 0.55)):
            rx, ry = size * k, size * k * 0.6
            draw.ellipse((cx + dx * size - rx, cy + dy * size - ry, cx + dx * size + rx, cy + dy * size + ry),
                         fill=(255, 255, 255))
    far = tuple(int(c + (255 - c) * 0.35) for c in ground)
    for colour, top, spread in ((far, 0.62, 0.9), (ground, 0.74, 0.7)):
        cx = rng.uniform(0.2, 0.8) * w
        draw.ellipse((cx - w * spread, h * top, cx + w * spread, h * (top + 1.2)), fill=colour)
    draw.rectangle((0, h * 0.86, w, h), fill=ground)
    return image.resize((width, height), Image.LANCZOS)


# The sky and ground of each stage's backgrounds, so a learner sees which stage she is in.
STAGE_LOOKS = {1: ((110, 180, 240), (100, 190, 90)), 2: ((250, 170, 120), (120, 200, 150)),
               3: ((240, 200, 110), (200, 160, 80)), 4: ((120, 200, 230), (80, 160, 200))}


def stage_background(stage, key):
    """A JPEG landscape in the stage's colours, its shapes placed by the asset key."""
    def make():
        sky, ground = STAGE_LOOKS.get(stage, STAGE_LOOKS[1])
        return jpeg(landscape(sky, ground, key))
    return make


def face(width, height, fill=(255, 255, 255), edge=(150, 150, 160), ring=None, radius=None):
    """A button or box face: a rounded shape with a soft darker band along its bottom (its
    edge as seen from above) and an outline; `ring` draws a bold ring inside the outline, the
    pressed look. Mostly white, so the scene's tint gives it its colour."""
    from PIL import Image, ImageDraw
    scale = 4  # drawn large, then shrunk: smooth edges
    w, h = width * scale, height * scale
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    r = (radius if radius is not None else min(width, height) // 5) * scale
    band = tuple(int(c * 0.82) for c in fill)
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=r, fill=edge + (255,))
    draw.rounded_rectangle((2 * scale, 2 * scale, w - 1 - 2 * scale, h - 1 - 2 * scale), radius=r, fill=band + (255,))
    draw.rounded_rectangle((2 * scale, 2 * scale, w - 1 - 2 * scale, h - 1 - 8 * scale), radius=r, fill=fill + (255,))
    if ring:
        inset = 6 * scale
        draw.rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset - 4 * scale), radius=max(0, r - inset),
                               outline=ring + (255,), width=5 * scale)
    return image.resize((width, height), Image.LANCZOS)


# ---------------------------------------------------------------- clips


def mp3(wav_bytes):
    """A WAV clip as a mono MP3 (ffmpeg's LAME encoder, 48 kbit/s; no tags that name the
    encoder's version, so a rebuild gives the same bytes)."""
    done = subprocess.run(
        ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "wav", "-i", "pipe:0",
         "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:a", "+bitexact", "-ac", "1",
         "-c:a", "libmp3lame", "-b:a", "48k", "-f", "mp3", "pipe:1"],
        input=wav_bytes, capture_output=True, check=True)
    return done.stdout


# ---------------------------------------------------------------- files


def usable(key, data):
    """Whether a media file is one the content check takes: of the format its key's ending
    names (a key without one holding a WAV is a clip), a picture large enough, a clip with
    sound in it. Other files pass. Its length beside it is checked by the check alone."""
    import check_content
    ending = check_content.ending_of(key)
    if ending in ("mp3", "mp4"):
        seconds = check_content.mp3_seconds(data) if ending == "mp3" else check_content.mp4_seconds(data)
        return seconds is not None
    if ending in check_content.MEDIA_ENDINGS:
        return check_content.file_problem(key, data) is None
    if not ending and data[:4] == b"RIFF":
        return check_content.wav_problem(data, None) is None
    return True


def write_missing(root, wanted, check, prefix=""):
    """Goes through `wanted`, pairs of an asset key and a function making the file's bytes, and
    writes each file missing under root (none with check); a file the content check would
    refuse (not of the format its key names, too small, silent) counts as missing and is made
    again. Returns the missing keys, in order. Stops the program at a key that would leave the
    content folder or lacks the prefix."""
    missing = []
    for key, make in wanted:
        if ".." in key or key.startswith("/") or not key.startswith(prefix):
            sys.exit(f"refusing an asset key outside the content folder: {key}")
        target = root / key
        if target.is_file() and usable(key, target.read_bytes()):
            continue
        missing.append(key)
        if not check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(make())
    return missing


def run(doc, root, wanted, prefix=""):
    """A scene tool's command line: writes what is missing (--check: only lists it, exit 1 if
    anything is). `wanted` is the tool's function listing its files."""
    import argparse
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only list what is missing")
    args = parser.parse_args()
    sys.exit(report(write_missing(root, wanted(), args.check, prefix), args.check))


def report(missing, check):
    """Prints each missing key as missing (check) or written; the exit code: 1 when a check
    found any."""
    for key in missing:
        print(("missing: " if check else "wrote: ") + key)
    return 1 if check and missing else 0
