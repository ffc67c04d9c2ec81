"""Media that the games' play scenes load and no content document names (feedback sounds, frames,
tubes, prompt tails): small helpers shared by the scene tools beside this file. Every sound has
sound in it and every picture is at least 64 x 64, as tools/check_content.py asks."""
import math
import struct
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


def backdrop(rgb, width=128, height=72):
    """A full-screen background: a soft vertical blend from the colour to white, 16:9."""
    return png(width, height, lambda x, y: tuple(int(c + (255 - c) * y / height * 0.6) for c in rgb) + (255,))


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


def write_missing(root, wanted, check, prefix=""):
    """Goes through `wanted`, pairs of an asset key and a function making the file's bytes, and
    writes each file missing under root (none with check). Returns the missing keys, in order.
    Stops the program at a key that would leave the content folder or lacks the prefix."""
    missing = []
    for key, make in wanted:
        if ".." in key or key.startswith("/") or not key.startswith(prefix):
            sys.exit(f"refusing an asset key outside the content folder: {key}")
        target = root / key
        if target.exists():
            continue
        missing.append(key)
        if not check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(make())
    return missing


def report(missing, check):
    """Prints each missing key as missing (check) or written; the exit code: 1 when a check
    found any."""
    for key in missing:
        print(("missing: " if check else "wrote: ") + key)
    return 1 if check and missing else 0
