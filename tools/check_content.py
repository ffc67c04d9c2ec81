#!/usr/bin/env python3
"""Checks the sample content under content/ (standard library only, so CI needs nothing more):

- every picture, clip, syllable clip and voice line that a game document names exists;
- every WAV (each *.wav file and each clip of the media manifest) is PCM with sound in it, not
  all silence, and as long as content/media-manifest.json says;
- every PNG is at least 64 x 64 pixels;
- the media the manifest lists exist and stay under 40 MB in all.

Prints each problem and exits 1 when there is any; prints a summary otherwise.

    tools/check_content.py [CONTENT_FOLDER]
"""
import json
import pathlib
import struct
import sys

MIN_PICTURE = 64
MAX_MEDIA_BYTES = 40 * 1000 * 1000
LENGTH_TOLERANCE = 0.002      # seconds
SILENCE = 0.02                # a clip whose loudest sample stays below this share of full scale is silent

WB = "Assets/Submodules/QDL_WB/Resources_moved/"
SNS = "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/"
SM = "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles/"
MM = "Assets/Submodules/QDL_MM/JSONFiles/"


def named_keys(root):
    """(document key, asset key) for every asset the games' documents name."""
    def load(key):
        return json.loads((root / key).read_text(encoding="utf-8"))

    def documents(folder, pattern):
        return sorted(p.relative_to(root).as_posix() for p in (root / folder).glob(pattern))

    for doc_key in documents(WB, "stage*.json"):
        for level in load(doc_key).get("levels", []):
            for word in level.get("word_list", []):
                yield doc_key, word.get("image_file", "")
                if word.get("sound_file"):
                    yield doc_key, word["sound_file"]
                    # A word of several claps plays one clip per clap: its clip's key before the
                    # first "." followed by the clap's number.
                    if word.get("claps", 1) > 1:
                        for clap in range(1, word["claps"] + 1):
                            yield doc_key, word["sound_file"].split(".", 1)[0] + str(clap)
    for doc_key in documents(WB, "keyboard_stage*.json"):
        doc = load(doc_key)
        for key in doc.get("vowels", []) + doc.get("consonants", []):
            yield doc_key, key.get("sound", "")
    for doc_key in documents(SNS, "answers_stage*.json"):
        for key in load(doc_key).get("keys", []):
            yield doc_key, key.get("sound", "")
    for doc_key in documents(SM, "words_stage*.json"):
        for word in load(doc_key).get("words", []):
            yield doc_key, word.get("image_file", "")
            yield doc_key, word.get("sound_file", "")
    for doc_key in documents(MM, "stage*_act*.json"):
        if doc_key.endswith("_scoring.json"):
            continue
        for level in load(doc_key).get("levels", []):
            if level.get("instruction") and "MISSING" not in level["instruction"]:
                yield doc_key, level["instruction"]
            sets = [s.get("questions") or [] for s in level.get("sounds") or []] + [level.get("questions") or []]
            for question in (q for qs in sets for q in qs):
                if not question.get("question_text"):
                    yield doc_key, question.get("image", "")
                    yield doc_key, question.get("audio", "")
                if level.get("answer_type") == "image":
                    for answer in question.get("answers", []):
                        yield doc_key, answer.get("value", "")


def wav_problem(data, listed_seconds):
    """What is wrong with a clip's bytes, or None."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return "not a WAV file"
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"fmt ":
            fmt = struct.unpack("<HHIIHH", data[at + 8:at + 24])
        elif kind == b"data":
            samples = data[at + 8:at + 8 + size]
            break
        at += 8 + size + (size & 1)
    if fmt is None or samples is None:
        return "no format or no data chunk"
    encoding, channels, rate, byte_rate, _, bits = fmt
    if encoding != 1 or bits not in (8, 16) or not rate or not byte_rate:
        return f"not 8- or 16-bit PCM (format {encoding}, {bits} bits)"
    if bits == 8:
        peak = max((abs(b - 128) for b in samples), default=0) / 128
    else:
        values = struct.unpack(f"<{len(samples) // 2}h", samples[:len(samples) // 2 * 2])
        peak = max((abs(v) for v in values), default=0) / 32768
    if peak < SILENCE:
        return "silent (no sample above 2% of full scale)"
    seconds = len(samples) / byte_rate
    if listed_seconds is not None and abs(seconds - listed_seconds) > LENGTH_TOLERANCE:
        return f"{seconds:.3f} s long, the manifest says {listed_seconds:.3f} s"
    return None


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or len(data) < 24:
        return None
    return struct.unpack(">II", data[16:24])


def check(root):
    problems = []
    manifest_path = root / "media-manifest.json"
    manifest = json.loads(manifest_path.read_text(encoding="utf-8")) if manifest_path.exists() else {}
    if not manifest:
        problems.append("media-manifest.json: missing or empty")
    clips = {key: entry.get("seconds") for key, entry in manifest.get("clips", {}).items()}
    pictures = manifest.get("pictures", {})

    named = 0
    for doc_key, key in named_keys(root):
        named += 1
        if not key:
            problems.append(f"{doc_key}: an empty asset key")
        elif ".." in key or key.startswith("/") or "\\" in key:
            problems.append(f"{doc_key}: {key}: a key outside the content folder")
        elif not (root / key).is_file():
            problems.append(f"{doc_key}: {key}: missing")

    def present(files):
        """The files that exist, in order; each listed one that does not is a problem."""
        for key in sorted(files):
            if (root / key).is_file():
                yield key, root / key
            else:
                problems.append(f"{key}: listed in the manifest but missing")

    wavs = {p.relative_to(root).as_posix() for p in root.rglob("*.wav")} | set(clips)
    for key, path in present(wavs):
        problem = wav_problem(path.read_bytes(), clips.get(key))
        if problem:
            problems.append(f"{key}: {problem}")
        side = path.with_name(path.name + ".length")
        if side.is_file() and key in clips:
            try:
                if abs(float(side.read_text().strip()) - clips[key]) > LENGTH_TOLERANCE:
                    problems.append(f"{key}: its .length file disagrees with the manifest")
            except ValueError:
                problems.append(f"{key}: its .length file holds no number")

    pngs = {p.relative_to(root).as_posix() for p in root.rglob("*.png")} | set(pictures)
    for key, path in present(pngs):
        size = png_size(path.read_bytes()[:24])
        if size is None:
            problems.append(f"{key}: not a PNG file")
        elif size[0] < MIN_PICTURE or size[1] < MIN_PICTURE:
            problems.append(f"{key}: {size[0]}x{size[1]}, pictures must be at least {MIN_PICTURE}x{MIN_PICTURE}")
        elif key in pictures and list(size) != pictures[key].get("size"):
            problems.append(f"{key}: {size[0]}x{size[1]}, the manifest says {pictures[key].get('size')}")

    media_bytes = sum((root / k).stat().st_size for k in list(clips) + list(pictures) if (root / k).is_file())
    if media_bytes > MAX_MEDIA_BYTES:
        problems.append(f"the generated media take {media_bytes / 1e6:.1f} MB, "
                        f"more than {MAX_MEDIA_BYTES / 1e6:.0f} MB")
    return problems, {"named": named, "wavs": len(wavs), "pngs": len(pngs), "megabytes": media_bytes / 1e6}


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "content"
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    problems, counts = check(root)
    for problem in problems:
        print("content: " + problem)
    if problems:
        print(f"content check: {len(problems)} problems")
        return 1
    print(f"content check: {counts['named']} named assets, {counts['wavs']} clips, {counts['pngs']} pictures, "
          f"{counts['megabytes']:.1f} MB of generated media; no problems")
    return 0


if __name__ == "__main__":
    sys.exit(main())
