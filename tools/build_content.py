#!/usr/bin/python3
"""Builds the sample content under content/ from the word lists in tools/words/.

Writes every level of stages 1 and 2 of Word Builder, Sounds and Symbols, Sound Manipulation
and Mega Match as the games' documents, then every picture and clip they name: words and
voice lines spoken by espeak-ng, letter sounds from phonemes, pictures from Noto Color Emoji
or a small scene of them, and the hub's plain drawn pictures. content/media-manifest.json lists what was
made (with each clip's length); tools/check_content.py checks it all.

    tools/build_content.py               # documents and media (only what changed is remade)
    tools/build_content.py --documents   # the documents only
    tools/build_content.py --all         # remake every picture and clip

Needs Debian's espeak-ng, sox, python3-pil, fonts-noto-color-emoji and fonts-sil-andika.
"""
import argparse
import concurrent.futures
import json
import pathlib
import sys

sys.dont_write_bytecode = True  # the tools' modules leave no cache in the work tree
import media  # noqa: E402
import wordlists  # noqa: E402
from wordlists import CONTENT, MM, SM, SNS, WB  # noqa: E402

MANIFEST = CONTENT / "media-manifest.json"
# Folders whose every file the tools make: a file there that no document names is removed.
GENERATED_FOLDERS = [WB + "QDLSprites/Words", WB + "Audio/Words", WB + "Audio/Keys", SNS + "Sounds",
                     SM + "Sprites/Words", SM + "Audio/Words", MM + "Sprites/Pictures", MM + "Audio/Words"]
VOICE_LINES = {
    wordlists.SELECT: "Select the correct answer.",
    wordlists.READ: "Read the sentence, and then find the correct picture.",
    "select_the_correct_spelling_pattern": "Select the correct spelling.",
}
HUB_PICTURES = {
    "Assets/_PROJECT/Sprites/Splash/SplashImage.png": ((640, 360), (70, 150, 230, 255), "Quendle", "scene"),
    **{f"Assets/_PROJECT/Sprites/StageSelect/stage{n}_active.png":
       ((360, 360), colour, f"Stage {n}", "rounded")
       for n, colour in ((1, (240, 120, 60, 255)), (2, (60, 170, 90, 255)), (3, (70, 130, 220, 255)),
                         (4, (160, 90, 200, 255)))},
}

# Pictures the games' play scenes draw that no document names: Mega Match's answer frames (one
# colour per slot) and its text frame, shaped like the 4:3 slots they fill.
SCENE_PICTURES = {
    **{f"Assets/Submodules/QDL_MM/Sprites/wordmatch-image{n}.png": ((320, 240), colour, "", "rounded")
       for n, colour in ((1, (250, 170, 60, 255)), (2, (90, 190, 120, 255)), (3, (90, 150, 230, 255)),
                         (4, (200, 120, 210, 255)))},
    "Assets/Submodules/QDL_MM/Sprites/shape_text_rectangular.png": ((400, 300), (255, 250, 235, 255), "", "rounded"),
}

# The screens Word Builder and Sound Manipulation show when they run alone, without the hub
# (Sounds and Symbols' stickers come from tools/sns_play_content.py, the pickers' backgrounds
# from the games' scene tools): Word Builder's stage pictures, its stickers and progress
# icons, and Sound Manipulation's three stickers of each level (on stage 2 of each sound of a
# level).
STAGE_COLOURS = ((1, (240, 120, 60, 255)), (2, (60, 170, 90, 255)), (3, (70, 130, 220, 255)), (4, (160, 90, 200, 255)))
STICKERS = ["star", "sun", "kite", "cake", "rocket", "crown", "ball", "drum", "boat", "bee", "moon", "bell", "train",
            "bike", "fish", "duck"]
PROGRESS_ICONS = (12, 20)


def standalone_pictures(documents, picture):
    """Adds the stand-alone screens' emoji stickers through `picture`; returns the drawn pictures."""
    drawn = {}
    for stage, colour in STAGE_COLOURS:
        drawn[WB + f"QDLSprites/StageSelector/stage{stage}.png"] = ((520, 440), colour, f"Stage {stage}", "rounded")
    for most in PROGRESS_ICONS:
        for done in range(most + 1):
            green = (int(200 - 140 * done / most), int(200 - 30 * done / most), int(200 - 110 * done / most), 255)
            drawn[WB + f"QDLSprites/Progress/icon_progess_{done}of{most}.png"] = ((128, 128), green, str(done), "rounded")
    for n in range(1, 5):
        picture(WB + f"QDLSprites/Rewards/sticker_{n}.png", STICKERS[n - 1])
    turn = 0
    for stage in (1, 2, 3, 4):
        if SM + f"JSONFiles/questions_stage{stage}.json" not in documents:
            continue
        for entry in documents[SM + f"JSONFiles/questions_stage{stage}.json"]["levels"]:
            sound = f"_{entry['sound_type']}" if stage == 2 else ""
            for n in range(1, 4):
                key = SM + f"Sprites/Rewards/Stage{stage}/stage{stage}_level{entry['level']}{sound}_{n}.png"
                picture(key, STICKERS[turn % len(STICKERS)])
                turn += 1
    return drawn


def write_json(key, doc):
    path = CONTENT / key
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(doc, indent=2, ensure_ascii=False) + "\n"
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def plan(documents, made, speech):
    """Every media file to make: key -> (kind, what it shows or says)."""
    wanted = {}

    def clip(key, text, small=False):
        wanted.setdefault(key, ("clip", text, small))

    def picture(key, name, label=None):
        wanted.setdefault(key, ("picture", name, label or name))

    for (word, record), small in [(w, False) for w in made["wb"]] + [(w, True) for w in made["wb_upper"]]:
        picture(record["image_file"], word.name, word.text)
        clip(record["sound_file"], speech.word_text(word.text), small)
        if len(word.claps) > 1:
            stem = record["sound_file"].split(".", 1)[0]
            for i, text in enumerate(speech.clap_texts(word.text, word.clap_texts()), start=1):
                clip(stem + str(i), text, small)
    for stage in (1, 2, 3, 4):
        keyboard = wordlists.read_keyboard(stage)
        for key in keyboard["vowels"] + keyboard["consonants"]:
            clip(key["sound"], speech.sound_text(key["key"]))
    for stage in (1, 2, 3, 4):
        if SNS + f"JSONFiles/answers_stage{stage}.json" not in documents:
            continue
        for key in documents[SNS + f"JSONFiles/answers_stage{stage}.json"]["keys"]:
            clip(key["sound"], speech.sound_text(key["key"]), stage > 2)
        for record in documents[SM + f"JSONFiles/words_stage{stage}.json"]["words"]:
            name = record["word"].lower()
            picture(record["image_file"], name, record["word"])
            clip(record["sound_file"], speech.word_text(record["word"]), stage > 2)
    for key, doc in documents.items():
        if not key.startswith(MM) or key.endswith("_scoring.json"):
            continue
        for level in doc["levels"]:
            if level["instruction"] in VOICE_LINES:
                clip(level["instruction"], VOICE_LINES[level["instruction"]])
            sets = [s["questions"] for s in level.get("sounds", [])] + [level.get("questions", [])]
            for question in (q for qs in sets for q in qs):
                if question["image"]:
                    picture(question["image"], pathlib.PurePosixPath(question["image"]).stem)
                if question["audio"]:
                    clip(question["audio"], speech.word_text(pathlib.PurePosixPath(question["audio"]).stem),
                         doc["stage"] > 2)
                if level["answer_type"] == "image":
                    for answer in question["answers"]:
                        picture(answer["value"], pathlib.PurePosixPath(answer["value"]).stem)
    standalone = standalone_pictures(documents, picture)
    for key, (size, colour, title, shape) in {**HUB_PICTURES, **SCENE_PICTURES, **standalone}.items():
        wanted[key] = ("hub", size, colour, title, shape)
    return wanted


def source_of(item, pictures):
    """What a file is made from, as the manifest records it: a changed source remakes the file."""
    if item[0] == "clip":
        source = {"says": item[1], "voice": media.VOICE, "speed": media.WORD_SPEED, "rate": media.SAMPLE_RATE}
        if item[2]:
            source["rate"], source["bits"] = media.SMALL_CLIP
        return source
    if item[0] == "picture":
        return {"shows": pictures.recipe(item[1], item[2]), "size": media.PICTURE}
    return {"shows": item[3], "size": list(item[1]), "shape": item[4]}


def make(item, pictures):
    if item[0] == "clip":
        if item[2]:
            return media.speak(item[1], rate=media.SMALL_CLIP[0], bits=media.SMALL_CLIP[1])
        return media.speak(item[1])
    if item[0] == "picture":
        return pictures.render(item[1], item[2])
    _, size, colour, title, shape = item
    return media.plain_picture(size, colour, title, shape=shape)


def build_media(wanted, remake_all):
    old = json.loads(MANIFEST.read_text(encoding="utf-8")) if MANIFEST.exists() else {}
    old_entries = {**old.get("clips", {}), **old.get("pictures", {})}
    pictures = media.Pictures()
    todo = []
    for key, item in sorted(wanted.items()):
        if "\\" in key or ".." in key or key.startswith("/"):
            sys.exit(f"refusing an asset key outside the content folder: {key}")
        previous = old_entries.get(key) or {}
        unchanged = (CONTENT / key).is_file() and previous.get("from") == source_of(item, pictures)
        if remake_all or not unchanged:
            todo.append(key)

    def run(key):
        data = make(wanted[key], pictures)
        path = CONTENT / key
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        return key

    print(f"making {len(todo)} of {len(wanted)} media files")
    clips = [k for k in todo if wanted[k][0] == "clip"]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for done, key in enumerate(pool.map(run, clips), start=1):
            if done % 100 == 0:
                print(f"  {done} of {len(clips)} clips")
    for done, key in enumerate((k for k in todo if wanted[k][0] != "clip"), start=1):
        run(key)
        if done % 100 == 0:
            print(f"  {done} pictures")

    manifest = {"made by": "tools/build_content.py", "clips": {}, "pictures": {}}
    for key, item in sorted(wanted.items()):
        data = (CONTENT / key).read_bytes()
        if item[0] == "clip":
            manifest["clips"][key] = {"seconds": round(media.wav_seconds(data), 6), "from": source_of(item, pictures)}
        else:
            width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
            manifest["pictures"][key] = {"size": [width, height], "from": source_of(item, pictures)}
    MANIFEST.write_text(json.dumps(manifest, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")

    removed = 0
    for folder in GENERATED_FOLDERS:
        for path in sorted((CONTENT / folder).rglob("*")):
            key = path.relative_to(CONTENT).as_posix()
            if path.is_file() and key not in wanted:
                path.unlink()
                removed += 1
    if removed:
        print(f"removed {removed} files no document names")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--documents", action="store_true", help="write the documents only")
    parser.add_argument("--all", action="store_true", help="remake every picture and clip")
    args = parser.parse_args()
    try:
        documents, made = wordlists.all_documents()
    except wordlists.ListError as error:
        sys.exit(str(error))
    for key, doc in documents.items():
        write_json(key, doc)
    print(f"wrote {len(documents)} documents")
    if args.documents:
        return 0
    missing = media.missing_tools()
    if missing:
        sys.exit("the media need: apt-get install " + " ".join(missing))
    speech = media.Speech()
    try:
        wanted = plan(documents, made, speech)
    except KeyError as error:
        sys.exit(str(error.args[0]))
    build_media(wanted, args.all)
    total = sum((CONTENT / key).stat().st_size for key in wanted)
    print(f"media: {len(wanted)} files, {total / 1e6:.1f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
