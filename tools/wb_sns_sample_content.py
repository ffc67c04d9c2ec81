#!/usr/bin/env python3
"""Sample content of Word Builder and Sounds and Symbols, and its placeholder media.

The word lists below are the source of the games' sample documents under content/Assets:
Word Builder "stage1.json" (levels 1 and 2) and "stage2.json" (level 1, its four sounds), and
Sounds and Symbols "questions_stage{1,2}.json" and "answers_stage{1,2}.json" for the same levels.
Every picture and clip key that these documents name (with --keyboards also those of the Word
Builder keyboard documents) gets a placeholder, a 1x1 PNG or a short silent WAV, unless a file
is already there.

    tools/wb_sns_sample_content.py --documents   # rewrite the documents, then the placeholders
    tools/wb_sns_sample_content.py               # write the missing placeholders
    tools/wb_sns_sample_content.py --check       # list missing documents or media, exit 1 if any
"""
import argparse
import json
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the shared module leaves no cache in the work tree
import placeholders  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
WB = "Assets/Submodules/QDL_WB/Resources_moved/"
SNS = "Assets/Submodules/QDL_SnS/Addressable_Resources/"
SAMPLE_RATE = 2000
WORD_SECONDS = 0.8
KEY_SECONDS = 0.5
VOWELS = {"a", "e", "i", "o", "u"}

# Word Builder: each word as its spelling keys, one per sound. Stage 1 levels follow the
# first letter sets (s a t p i n, then m d); stage 2 level 1 has 12 words for each of its
# sounds, in the order of the hub's sound list of the level.
WB_STAGE1 = {
    1: ["s a t", "p i n", "P a t", "t a p", "t i n", "p a n", "n a p", "s i t", "p i t", "t a n", "n i p", "s a p"],
    2: ["m a t", "m a n", "m a p", "m e n", "n e t", "t e n", "p e t", "n u t", "s u n", "t o p", "m o p", "m u m"],
}
WB_STAGE1_ACTIVE = {1: "s a t p i n", 2: "s a t p i n m e o u"}
WB_STAGE2 = {
    1: [
        ("sh", ["sh i p", "sh o p", "sh o t", "sh u t", "sh i n", "sh u n", "sh o ck", "sh a ck", "sh i f t", "f i sh",
                "c a sh", "s a sh"]),
        ("ch", ["ch i p", "ch o p", "ch i n", "ch a t", "ch i ck", "ch e ck", "ch e s t", "ch i p s", "s u ch",
                "p i n ch", "p u n ch", "f i n ch"]),
        ("th", ["th i n", "th i ck", "th i s", "th a t", "th e n", "th a n", "th u s", "th i n k", "th a n k",
                "th e f t", "t e n th", "f i f th"]),
        ("ng", ["s i ng", "s o ng", "s a ng", "s u ng", "k i ng", "p i ng", "p a ng", "f a ng", "th i ng", "s t i ng",
                "s t u ng", "t o ng s"]),
    ],
}

# Sounds and Symbols: per level (and on stage 2 per sound) the questions as
# (answer codes, question text, question audio, category).
SNS_STAGE1 = {
    1: [(["s"], "s", "", "C_CONS"), (["a"], "a in the middle of words", "middle of word", "SV_COM"),
        (["t"], "t at the end of words", "end of word", "C_CONS"), (["p"], "p", "", "C_CONS"),
        (["i"], "i in the middle of words", "middle of word", "SV_COM"),
        (["n"], "n at the end of words", "end of word", "C_CONS")],
    2: [(["m"], "m", "", "C_CONS"), (["m"], "m at the end of words", "end of word", "C_CONS"),
        (["e"], "e in the middle of words", "middle of word", "SV_COM"),
        (["o"], "o in the middle of words", "middle of word", "SV_COM"),
        (["u"], "u in the middle of words", "middle of word", "SV_COM"),
        (["t"], "t at the end of words", "end of word", "C_CONS")],
}
SNS_STAGE2 = {
    1: [
        ("sh", [(["sh"], "sh", "", "CD_CONS"), (["sh"], "sh at the end of words", "end of word", "CD_CONS"),
                (["s"], "s", "", "C_CONS"), (["h"], "h", "", "C_CONS")]),
        ("ch", [(["ch"], "ch", "", "CD_CONS"), (["ch"], "ch at the end of words", "end of word", "CD_CONS"),
                (["c", "k"], "c or k", "", "C_CONS"), (["h"], "h", "", "C_CONS")]),
        ("th", [(["th"], "th", "", "CD_CONS"), (["th"], "th at the end of words", "end of word", "CD_CONS"),
                (["t"], "t", "", "C_CONS"), (["h"], "h", "", "C_CONS")]),
        ("ng", [(["ng"], "ng at the end of words", "end of word", "CD_CONS"),
                (["ng"], "ng at the end of a clap", "end of clap", "CD_CONS"),
                (["n"], "n", "", "C_CONS"), (["g"], "g", "", "C_CONS")]),
    ],
}
SNS_VOWELS = ["a", "e", "i", "o", "u"]
SNS_CONSONANTS = {1: "s t p n m d g c k r h b f l", 2: "s t p n m d g c k r h b f l sh ch th ng"}


def sounds_and_categories(keys):
    """The sound codes (1 a one-letter sound, 2 a sound of two or more letters) and the
    spelling categories of a one-clap word with one short vowel."""
    vowel = next(i for i, k in enumerate(keys) if k in VOWELS)
    codes, categories = "", []
    for i, key in enumerate(keys):
        codes += "1" if len(key) == 1 else "2"
        if i == vowel:
            categories.append("SV_COM")
            continue
        side = "BEG" if i < vowel else "END"
        run = vowel if i < vowel else len(keys) - vowel - 1
        if len(key) > 1:
            categories.append("CD_" + side)
        elif run > 1:
            categories.append("CC_" + side)
        else:
            categories.append("C_" + side)
    return codes, categories


def wb_word(index, spelling, sound):
    keys = spelling.split()
    word = "".join(keys)
    keys = [k.lower() for k in keys]
    codes, categories = sounds_and_categories(keys)
    name = word.lower()
    return {
        "id": index, "word": word, "claps": 1, "sounding": codes, "word_building": keys,
        "image_file": WB + "QDLSprites/Words/" + name + ".png",
        "sound_file": WB + "Audio/Words/" + name + ".wav",
        "sound_type": sound, "categories": categories,
    }


def wb_documents():
    stage1 = {"stage": 1, "levels": []}
    for level, words in WB_STAGE1.items():
        stage1["levels"].append({"level": level, "word_list": [wb_word(i, w, "") for i, w in enumerate(words)],
                                 "active_keys": WB_STAGE1_ACTIVE[level].split()})
    stage2 = {"stage": 2, "levels": []}
    for level, sounds in WB_STAGE2.items():
        words = [wb_word(0, w, sound) for sound, ws in sounds for w in ws]
        for i, w in enumerate(words):
            w["id"] = i
        active = []
        for w in words:
            active += [k for k in w["word_building"] if k not in active]
        active += [v for v in sorted(VOWELS) if v not in active]
        stage2["levels"].append({"level": level, "word_list": words, "active_keys": active})
    return {WB + "stage1.json": stage1, WB + "stage2.json": stage2}


def sns_questions(rows):
    return [{"id": i + 1, "question_text": text, "question_audio": audio, "answer_code": codes, "category": category}
            for i, (codes, text, audio, category) in enumerate(rows)]


def sns_answer_keys(stage):
    keys = []
    for group, vowel in enumerate(SNS_VOWELS, start=1):
        keys.append({"key": vowel, "character": vowel, "group": group, "sound": SNS + "Sounds/" + vowel + ".wav",
                     "type": "short", "position": "", "value": "common"})
    for group, consonant in enumerate(SNS_CONSONANTS[stage].split(), start=6):
        keys.append({"key": consonant, "character": consonant, "group": group,
                     "sound": SNS + "Sounds/" + consonant + ".wav", "type": "consonant", "position": "",
                     "value": "common"})
    return keys


def sns_documents():
    docs = {}
    for stage, table in ((1, SNS_STAGE1), (2, SNS_STAGE2)):
        questions = {"stage": stage, "levels": []}
        answers = {"stage": stage, "keys": sns_answer_keys(stage), "levels": []}
        for level, content in table.items():
            entries = content if stage == 2 else [("", content)]
            pool = []
            for sound, rows in entries:
                questions["levels"].append({"level": level, "sound_type": sound, "questions": sns_questions(rows)})
                for codes, *_ in rows:
                    pool += [c for c in codes if c not in pool]
            answers["levels"].append({"level": level, "active_sounds": pool})
        docs[SNS + "JSONFiles/questions_stage%d.json" % stage] = questions
        docs[SNS + "JSONFiles/answers_stage%d.json" % stage] = answers
    return docs


def media_keys(keyboards):
    pictures, clips = set(), {}
    for n in (1, 2, 3, 4):
        for name in ("stage%d.json" % n,) + (("keyboard_stage%d.json" % n,) if keyboards else ()):
            path = ROOT / WB / name
            if not path.exists():
                continue
            doc = json.loads(path.read_text())
            for level in doc.get("levels", []):
                for word in level["word_list"]:
                    pictures.add(word["image_file"])
                    if word["sound_file"]:
                        clips[word["sound_file"]] = WORD_SECONDS
            for key in doc.get("vowels", []) + doc.get("consonants", []):
                if key.get("sound"):
                    clips.setdefault(key["sound"], KEY_SECONDS)
        path = ROOT / SNS / ("JSONFiles/answers_stage%d.json" % n)
        if path.exists():
            for key in json.loads(path.read_text())["keys"]:
                clips.setdefault(key["sound"], KEY_SECONDS)
    return pictures, clips


def write_json(path, doc):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(doc, indent=2, ensure_ascii=False) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--documents", action="store_true", help="rewrite the sample documents first")
    parser.add_argument("--check", action="store_true", help="only report what is missing")
    parser.add_argument("--keyboards", action="store_true", help="also the key clips the keyboard documents name")
    args = parser.parse_args()
    documents = {**wb_documents(), **sns_documents()}
    missing = [key for key in documents if not (ROOT / key).exists()]
    if args.documents and not args.check:
        for key, doc in documents.items():
            write_json(ROOT / key, doc)
        missing = []
    pictures, clips = media_keys(args.keyboards)
    wanted = [(key, placeholders.png_1x1) for key in sorted(pictures)]
    wanted += [(key, (lambda s: lambda: placeholders.silent_wav(s, SAMPLE_RATE))(seconds))
               for key, seconds in sorted(clips.items())]
    missing += placeholders.write_missing(ROOT, wanted, args.check, prefix="Assets/")
    return placeholders.report(missing, args.check)


if __name__ == "__main__":
    sys.exit(main())
