#!/usr/bin/env python3
"""Placeholder pictures and clips for the Sound Manipulation and Mega Match sample content.

Reads the games' documents under content/Assets and writes, for every picture and clip key they
name, a 1x1 PNG or a short silent WAV (0.6 s, so clip lengths are known in headless runs).
Files that already exist are left alone, so real pictures and recordings can replace them.

    tools/sm_mm_placeholders.py            # write the missing placeholders
    tools/sm_mm_placeholders.py --check    # list missing assets, exit 1 if there are any
"""
import argparse
import json
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
SM_DOCS = "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles"
MM_DOCS = "Assets/Submodules/QDL_MM/JSONFiles"
CLIP_SECONDS = 0.6
SAMPLE_RATE = 4000


def png_1x1():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)  # 1x1, 8-bit RGBA
    pixels = zlib.compress(b"\x00\xff\xff\xff\xff", 9)    # filter byte, one white pixel
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def silent_wav(seconds):
    frames = int(SAMPLE_RATE * seconds)
    data = b"\x80" * frames  # 8-bit unsigned mono: 0x80 is silence
    fmt = struct.pack("<HHIIHH", 1, 1, SAMPLE_RATE, SAMPLE_RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def keys_from_documents():
    pictures, clips = set(), set()
    for path in sorted((ROOT / SM_DOCS).glob("words_stage*.json")):
        for word in json.loads(path.read_text())["words"]:
            pictures.add(word["image_file"])
            clips.add(word["sound_file"])
    for path in sorted((ROOT / MM_DOCS).glob("stage*_act*.json")):
        if path.stem.endswith("_scoring"):
            continue
        for level in json.loads(path.read_text())["levels"]:
            sets = [s.get("questions") or [] for s in level.get("sounds") or []] + [level.get("questions") or []]
            for questions in sets:
                for question in questions:
                    if question.get("image"):
                        pictures.add(question["image"])
                    if question.get("audio"):
                        clips.add(question["audio"])
                    if level.get("answer_type") == "image":
                        pictures.update(a["value"] for a in question.get("answers", []))
    return pictures, clips


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only report missing assets")
    args = parser.parse_args()
    pictures, clips = keys_from_documents()
    wanted = [(key, png_1x1) for key in sorted(pictures)] + [(key, lambda: silent_wav(CLIP_SECONDS)) for key in sorted(clips)]
    missing = []
    for key, make in wanted:
        if ".." in key or key.startswith("/"):
            sys.exit(f"refusing an asset key outside the content folder: {key}")
        target = ROOT / key
        if target.exists():
            continue
        missing.append(key)
        if not args.check:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(make())
    for key in missing:
        print(("missing: " if args.check else "wrote: ") + key)
    return 1 if args.check and missing else 0


if __name__ == "__main__":
    sys.exit(main())
