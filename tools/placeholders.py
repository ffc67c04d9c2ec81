"""Placeholder media for the sample content: a 1x1 PNG for every picture and a short silent WAV
for every clip that the games' documents name and that has no file yet, so real pictures and
recordings can replace them. Used by the games' content tools beside this file."""
import struct
import sys
import zlib


def png_1x1(rgba=(255, 255, 255, 255)):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)  # 1x1, 8-bit RGBA
    pixels = zlib.compress(b"\x00" + bytes(rgba), 9)       # filter byte, one pixel (white unless told)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def silent_wav(seconds, sample_rate):
    data = b"\x80" * int(sample_rate * seconds)  # 8-bit unsigned mono: 0x80 is silence
    fmt = struct.pack("<HHIIHH", 1, 1, sample_rate, sample_rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def jpeg(rgb, size=(32, 18)):
    """A small JPEG picture of one colour, made with ffmpeg (a content tool dependency); its sides
    are even, as the encoder needs, so a 16:9 backdrop keeps its shape."""
    import subprocess
    colour = "0x%02x%02x%02x" % tuple(rgb)
    made = subprocess.run(
        ["ffmpeg", "-v", "error", "-f", "lavfi", "-i", f"color=c={colour}:s={size[0]}x{size[1]}",
         "-frames:v", "1", "-f", "image2", "-c:v", "mjpeg", "-"],
        check=True, capture_output=True)
    return made.stdout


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
