#!/usr/bin/env python3
"""Checks the sample content under content/ (standard library only, so CI needs nothing more):

- every picture, clip, syllable clip and voice line that a game document names exists;
- every picture, clip, film and document that the hub's and the games' scenes load by a key of
  their own (buttons, backgrounds, frames, guide lines, jingles, tutorial films, stickers, map
  pictures; listed by scene_keys below) exists and is of the kind the scene loads;
- every media file is of the format its name's ending says: a ".png" a PNG and a ".jpg" a JPEG
  of at least 64 x 64 pixels, a ".wav" (and a clip key without an ending) a PCM WAV with sound
  in it, not all silence, and as long as content/media-manifest.json says, a ".mp3" MPEG audio
  and a ".mp4" an MP4 film, each with a "<file>.length" beside it that agrees with its length;
- every level of the games' documents can be finished (`level_problems`): the limits the
  scenes assume (Word Builder's clap, sound and code buttons of the stage, its split
  spellings, keyboard groups and level sizes; Sounds and Symbols' codes; Sound Manipulation's
  reels; Mega Match's answers), each problem naming the file, the level and the word;
- no word picture of Word Builder, Sound Manipulation or Mega Match is a card with letters on
  it (the manifest says what each picture shows): the child is to read or spell the word;
- every film is drawn by tools/make_films.py (it carries that tool's mark): none is a test
  pattern; every picture of DRAWN_AT is at least as large as the scenes draw it;
- all the media under content/ stay under 56 MB.

Prints each problem and exits 1 when there is any; prints a summary otherwise.

    tools/check_content.py [CONTENT_FOLDER]
"""
import json
import pathlib
import struct
import sys

MIN_PICTURE = 64
MAX_MEDIA_BYTES = 56 * 1000 * 1000
LENGTH_TOLERANCE = 0.002      # seconds
CODED_LENGTH_TOLERANCE = 0.15  # seconds: an MP3's frames or an MP4's header against its ".length"
MEDIA_ENDINGS = {"png", "jpg", "jpeg", "wav", "mp3", "mp4"}
SILENCE = 0.02                # a clip whose loudest sample stays below this share of full scale is silent
FILM_MARK = b"quendle film drawn by tools/make_films.py"
# The size the scenes draw pictures at, in canvas units of the 1920 x 1080 screen: (key prefix,
# key ending, width, height). A picture smaller than that would be scaled up, its edges jagged.
DRAWN_AT = [
    ("Assets/_PROJECT/Sprites/Zov/zov_", ".png", 240, 300),
    ("Assets/_PROJECT/Sprites/gameSelect/game_", ".png", 180, 120),
    ("Assets/_PROJECT/Sprites/Rewards/sticker_book", ".png", 220, 220),
    ("Assets/_PROJECT/Sprites/Rewards/Stage", ".png", 340, 340),
    ("Assets/_PROJECT/Sprites/SoundSelect/sounds_buttons/", ".png", 300, 300),
    ("Assets/Submodules/QDL_SM/Addressable_Resources/Sprites/Stage", ".png", 1920, 1080),
    ("Assets/Submodules/QDL_SnS/Addressable_Resources/Sprites/Stage", "_front.png", 1920, 1080),
    ("Assets/_PROJECT/Sprites/NoRewardsScreen/icon-", ".png", 500, 500),
    ("Assets/_PROJECT/Sprites/Icons/map_avatar_stage", ".png", 260, 260),
    ("Assets/_PROJECT/Sprites/Backgrounds/map", "_bg.png", 1920, 1080),
    ("Assets/Submodules/QDL_SnS/Addressable_Resources/Sprites/gumball", ".png", 260, 380),
    ("Assets/Submodules/QDL_SnS/Addressable_Resources/Sprites/tube", ".png", 128, 760),
    ("Assets/_PROJECT/Sprites/StageSelect/stage", "_active.png", 360, 360),
]

WB = "Assets/Submodules/QDL_WB/Resources_moved/"
SNS = "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/"
SM = "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles/"
MM = "Assets/Submodules/QDL_MM/JSONFiles/"
HUB = "Assets/_PROJECT/"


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


def jpeg_size(data):
    """(width, height) from a JPEG's frame header, or None when the bytes are no JPEG."""
    if data[:3] != b"\xff\xd8\xff":
        return None
    at = 2
    while at + 4 <= len(data):
        if data[at] != 0xFF:
            return None
        marker = data[at + 1]
        if marker == 0xFF:  # fill byte
            at += 1
            continue
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            at += 2
            continue
        size = struct.unpack(">H", data[at + 2:at + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            if at + 9 > len(data):
                return None
            height, width = struct.unpack(">HH", data[at + 5:at + 9])
            return width, height
        at += 2 + size
    return None


MP3_RATES = {3: (44100, 48000, 32000), 2: (22050, 24000, 16000), 0: (11025, 12000, 8000)}
MP3_KBITS = {3: (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320),
             2: (0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160)}


def mp3_seconds(data):
    """How long an MPEG layer III clip plays, counted frame by frame (after an ID3 tag), or None
    when the bytes hold no such frames."""
    at = 0
    if data[:3] == b"ID3" and len(data) >= 10:
        at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F))
    samples, rate, frames = 0, 0, 0
    while at + 4 <= len(data):
        b1, b2, b3 = data[at + 1], data[at + 2], data[at + 3]
        version, layer = (b1 >> 3) & 3, (b1 >> 1) & 3
        if data[at] != 0xFF or b1 & 0xE0 != 0xE0 or version == 1 or layer != 1:
            break
        kbits = MP3_KBITS[3 if version == 3 else 2][b2 >> 4] if b2 >> 4 < 15 else 0
        if not kbits or (b2 >> 2) & 3 == 3:
            break
        rate = MP3_RATES[version][(b2 >> 2) & 3]
        per_frame = 1152 if version == 3 else 576
        at += per_frame // 8 * kbits * 1000 // rate + ((b2 >> 1) & 1)
        samples += per_frame
        frames += 1
    return samples / rate if frames >= 2 else None


def mp4_boxes(data, start, end):
    """(kind, body start, body end) of the boxes in data[start:end]."""
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I", data[at:at + 4])[0], data[at + 4:at + 8]
        head = 8
        if size == 1 and at + 16 <= end:
            size, head = struct.unpack(">Q", data[at + 8:at + 16])[0], 16
        elif size == 0:
            size = end - at
        if size < head or at + size > end:
            return
        yield kind, at + head, at + size
        at += size


def mp4_seconds(data):
    """A film's length from its movie header, or None unless the bytes are an MP4 with a file
    type, a movie header and media data."""
    boxes = {kind: (a, b) for kind, a, b in mp4_boxes(data, 0, len(data))}
    if b"ftyp" not in boxes or b"moov" not in boxes or b"mdat" not in boxes:
        return None
    if boxes[b"mdat"][1] - boxes[b"mdat"][0] < 1000:
        return None
    for kind, a, b in mp4_boxes(data, *boxes[b"moov"]):
        if kind == b"mvhd":
            if data[a] == 1:
                scale, duration = struct.unpack(">IQ", data[a + 20:a + 32])
            else:
                scale, duration = struct.unpack(">II", data[a + 12:a + 20])
            return duration / scale if scale else None
    return None


def ending_of(key):
    name = key.rsplit("/", 1)[-1]
    return name.rpartition(".")[2].lower() if "." in name else ""


def file_problem(key, data, listed_seconds=None, side_seconds=None):
    """What is wrong with a media file for the format its key's ending names, or None (other
    endings pass). `side_seconds` is what its ".length" file says (None without one)."""
    ending = ending_of(key)
    if ending == "png" or ending in ("jpg", "jpeg"):
        size = png_size(data) if ending == "png" else jpeg_size(data)
        if size is None:
            other = "a PNG" if png_size(data) else "a JPEG" if jpeg_size(data) else "no picture"
            return f"not a {'PNG' if ending == 'png' else 'JPEG'} picture ({other} under its name)"
        if size[0] < MIN_PICTURE or size[1] < MIN_PICTURE:
            return f"{size[0]}x{size[1]}, pictures must be at least {MIN_PICTURE}x{MIN_PICTURE}"
        return None
    if ending == "wav":
        return wav_problem(data, listed_seconds)
    if ending in ("mp3", "mp4"):
        seconds = mp3_seconds(data) if ending == "mp3" else mp4_seconds(data)
        if seconds is None:
            return "not an MP3 clip" if ending == "mp3" else "not an MP4 film (no file type, movie header or media data)"
        if side_seconds is None:
            return "no .length file beside it"
        if abs(seconds - side_seconds) > CODED_LENGTH_TOLERANCE:
            return f"{seconds:.3f} s long, its .length file says {side_seconds:.3f} s"
        if ending == "mp4" and FILM_MARK not in data:
            return "not drawn by tools/make_films.py (a test pattern or a film of unknown making)"
    return None


def drawn_problem(key, data):
    """Whether a picture is smaller than the scenes draw it (DRAWN_AT), or None."""
    ending = ending_of(key)
    size = png_size(data) if ending == "png" else jpeg_size(data) if ending in ("jpg", "jpeg") else None
    if size is None:
        return None
    for prefix, suffix, width, height in DRAWN_AT:
        if key.startswith(prefix) and key.endswith(suffix) and (size[0] < width or size[1] < height):
            return f"{size[0]}x{size[1]}, smaller than the {width}x{height} it is drawn at"
    return None


def side_length(path):
    """The seconds a "<file>.length" beside the file holds; None without one, NaN when it holds
    no number."""
    side = path.with_name(path.name + ".length")
    if not side.is_file():
        return None
    try:
        return float(side.read_text().strip())
    except ValueError:
        return float("nan")


# ---------------------------------------------------------------- what the scenes load


def scene_keys(root):
    """(screen, asset key, kind) of every asset that the hub's and the games' scenes load by a
    key of their own rather than one a document names, as their code forms the keys; kind is
    "picture", "clip", "film" or "document". Levels, sounds and letters come from the documents
    the scenes read, so the list follows the content: a game's play screens are listed for the
    stages it has documents of, the hub's for the four stages its maps show."""
    def load(key):
        path = root / key
        return json.loads(path.read_text(encoding="utf-8")) if path.is_file() else None

    def levels(key):
        doc = load(key)
        return sorted({level["level"] for level in doc.get("levels", [])}) if doc else []

    out = []
    add = lambda screen, key, kind: out.append((screen, key, kind))  # noqa: E731

    # The hub: splash, stage picker, level maps, menus, rewards and the sticker book.
    add("splash", HUB + "Videos/SplashVideo.mp4", "film")
    add("splash", HUB + "Sprites/Splash/SplashImage.png", "picture")
    for key in ("Data/GameSelectLayout.json", "Data/SoundSelectMap.json"):
        add("game menu", HUB + key, "document")
    for stage in (1, 2, 3, 4):
        add("stage picker", HUB + f"Sprites/StageSelect/stage{stage}_active.png", "picture")
        add("level map", HUB + f"ScriptableObjects/LevelScoreForStage{stage}", "document")
        add("level map", HUB + f"ScriptableObjects/LevelSetForStage{stage}", "document")
        add("reward scene", HUB + f"Resources/RewardsStage{stage}Empty.json", "document")
        level_set = load(HUB + f"ScriptableObjects/LevelSetForStage{stage}") or {}
        for level, sprites in enumerate(level_set.get("associatedSprites", []), 1):
            for name in sprites.get("incompleteSprite", []) + sprites.get("completeSprite", []):
                add("level map", HUB + f"Sprites/stage {stage}/{name}.png", "picture")
            add("level map", HUB + f"Sprites/Icons/map_number_{level}.png", "picture")
        count = len(level_set.get("associatedSprites", []))
        if stage == 2:
            sound_map = load(HUB + "Data/SoundSelectMap.json") or {}
            for entry in sound_map.get("levels", []):
                for sound in entry.get("sounds", []):
                    sticker = {"oioy": "oy", "irer": "ir"}.get(sound, sound)
                    for n in (1, 2, 3):
                        add("reward scene", HUB + f"Sprites/Rewards/Stage2/stage2_level{entry['level']}_{sticker}_{n}.png",
                            "picture")
        else:
            for level in range(1, count + 1):
                for n in (1, 2, 3):
                    add("reward scene", HUB + f"Sprites/Rewards/Stage{stage}/stage{stage}_level{level}_{n}.png", "picture")
    add("level map", HUB + "Sprites/Icons/map_icon_diamond.png", "picture")
    # The level films the back-end serves: stage 1's introduction, the intros and outros of
    # stages 1 and 2.
    add("level films", HUB + "Videos/Levels/s1_intro.mp4", "film")
    for stage, count in ((1, 11), (2, 14)):
        for level in range(1, count + 1):
            for kind in "ab":
                add("level films", HUB + f"Videos/Levels/s{stage}l{level}{kind}.mp4", "film")
    # The game menus' pictures, the sticker book, the hub's sounds.
    for game in ("wordbuilder", "soundsandsymbols", "soundswap", "megamatch_words", "megamatch_sentences", "handwriting"):
        add("game menu", HUB + f"Sprites/gameSelect/game_{game}.png", "picture")
    add("reward scene", HUB + "Sprites/Rewards/sticker_book.png", "picture")
    for sound in ("button_tap", "reward_reveal", "sticker_into_book", "right_answer"):
        add("hub sounds", HUB + f"Audio/{sound}.wav", "clip")
    # Zov, in every pose her animators play.
    for pose in ("idle", "talk", "explain", "sorry", "pleased", "clap"):
        for n in (1, 2, 3, 4):
            add("guide", HUB + f"Sprites/Zov/zov_{pose}_{n}.png", "picture")
    for n in (1, 2, 3, 4):
        add("no-reward screen", HUB + f"Sprites/NoRewardsScreen/icon-{n}.png", "picture")
    atlases = ["Sprites/Icons/IconAtlas", "Sprites/Backgrounds/BackgroundAtlas", "Sprites/gameSelect/TitleAtlas",
               "Sprites/SoundSelect/SoundSelectAtlas"]
    atlases += [f"Sprites/StickerBook/{kind}/Stage{stage}Atlas" for kind in ("Colored", "Greyed") for stage in (1, 2, 3, 4)]
    for atlas in atlases:
        add("hub menus", HUB + atlas, "document")
        for key in sorted(set((load(HUB + atlas) or {}).get("sprites", {}).values())):
            add("hub menus", key, "picture")

    # Word Builder's word scene.
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
    import wb_play_content  # Zov's lines: the names her scripts use, listed with their words there
    for stage in (1, 2, 3, 4):
        add("word builder", WB + f"keyboard_stage{stage}.json", "document")
        add("word builder", WB + f"Videos/wordbuilding_tutorial{stage}.mp4", "film")
    wb_stages = [stage for stage in (1, 2, 3, 4) if (root / WB / f"stage{stage}.json").is_file()]
    for stage in wb_stages:
        for level in levels(WB + f"stage{stage}.json"):
            add("word builder", WB + f"QDLSprites/WordBuildingPictures/Stage{stage}/wordbuilding_bg_{level}.jpg", "picture")
    if wb_stages:
        for line in wb_play_content.LINES:
            folder, file = line if isinstance(line, tuple) else (line, line)
            add("word builder", WB + f"Animations/{folder}/{file}.wav", "clip")
        for jingle in ("correct_1", "correct_2", "correct_3", "correct_4", "incorrect"):
            add("word builder", WB + f"QDLSprites/Sound Effects/{jingle}.wav", "clip")
        buttons = [f"wordbuilding_clap_button_{n}" for n in range(1, 6)]
        buttons += [f"wordbuildling_sound_blocks_{n}" for n in range(1, 6)]
        buttons += ["wordbuildling_coding_button" + kind for kind in ("", "_long", "_smile", "_standalone")]
        for button in buttons:
            for state in ("active", "inactive"):
                add("word builder", WB + f"QDLSprites/Sounds/{button}_{state}.png", "picture")
        for box in ("textbox", "large_textbox", "extra_vowels_or_grey_textbox", "inactive"):
            add("word builder", WB + f"QDLSprites/Keyboard/{box}.png", "picture")
        for place in ("stage1", "left", "center", "right"):
            for state in ("active", "inactive"):
                add("word builder", WB + f"QDLSprites/Keyboard/wordbuilding-tab-vowels-extra-isolated-{place}-{state}.png",
                    "picture")

    # Word Builder alone: its stage screen, progress icons and stickers.
    if wb_stages:
        for stage in (1, 2, 3, 4):
            add("word builder alone", WB + f"QDLSprites/StageSelector/stage{stage}.png", "picture")
            add("word builder alone", WB + f"QDLSprites/WordBuildingPictures/Stage{stage}/wordbuilding_bg_1.jpg", "picture")
        for most in (12, 20):
            for done in range(most + 1):
                add("word builder alone", WB + f"QDLSprites/Progress/icon_progess_{done}of{most}.png", "picture")
        for n in (1, 2, 3, 4):
            add("word builder alone", WB + f"QDLSprites/Rewards/sticker_{n}.png", "picture")

    # Sounds and Symbols' bubble field.
    sns = "Assets/Submodules/QDL_SnS/Addressable_Resources/"
    sns_stages = [stage for stage in (1, 2, 3, 4) if (root / SNS / f"questions_stage{stage}.json").is_file()]
    if sns_stages:
        for key, kind in (("Sprites/tube.png", "picture"), ("Sprites/gumball.png", "picture"),
                          ("Videos/sns_tutorial.mp4", "film")):
            add("sounds and symbols", sns + key, kind)
        add("sounds and symbols", "bubblepop.wav", "clip")
        for stage in (1, 2, 3, 4):
            for n in (1, 2, 3):
                add("sounds and symbols alone", sns + f"Sprites/Rewards/Stage{stage}/reward_{stage}.2.{n}.png", "picture")
        add("sounds and symbols", "incorrect.wav", "clip")
    tails = {"end of clap": "at the end of a clap", "end of word": "at the end of words",
             "middle of word": "in the middle of words", "followed by t": "in the middle of words followed by t"}
    for stage in sns_stages:
        for level in levels(SNS + f"questions_stage{stage}.json"):
            add("sounds and symbols", sns + f"Sprites/Stage{stage}/soundsym_bg_{level}.jpg", "picture")
            add("sounds and symbols", sns + f"Sprites/Stage{stage}/soundsym_bg_{level}_front.png", "picture")
        for level in (load(SNS + f"questions_stage{stage}.json") or {}).get("levels", []):
            for question in level.get("questions", []):
                tail = question.get("question_audio", "")
                if tail:
                    add("sounds and symbols", f"question_sounds/{tails.get(tail, 'in')}.mp3", "clip")
        for answer in (load(SNS + f"answers_stage{stage}.json") or {}).get("keys", []):
            # The bubble's colour, as the field names it from the key's type, group and value.
            if answer.get("group", 0) > 5:
                colour = "consonants"
            else:
                names = ["blue", "grey", "purple", "brown", "pink"] if answer.get("type") == "extra" else \
                        ["yellow", "green", "red", "orange", "blue"]
                colour = answer.get("type", "") + "_vowels_"
                if 1 <= answer.get("group", 0) <= 5:
                    colour += names[answer["group"] - 1]
                if answer.get("value") == "rare" and answer.get("type") != "short":
                    colour += "_rare"
            add("sounds and symbols", sns + f"Sprites/Bubbles/soundsym_{colour}.png", "picture")
            add("sounds and symbols", sns + f"Animations/tube_soundsym_{colour}/tube_soundsym_{colour}.png", "picture")

    # Sound Manipulation's ticker (its mistake reactions are Mega Match's too).
    sm = "Assets/Submodules/QDL_SM/Addressable_Resources/"
    sm_stages = [stage for stage in (1, 2, 3, 4) if (root / SM / f"questions_stage{stage}.json").is_file()]
    if sm_stages:
        add("sound manipulation", sm + "Videos/SMTutorial.mp4", "film")
        add("sound manipulation", "instructions/change.wav", "clip")
        add("sound manipulation", "instructions/to.wav", "clip")
    if sm_stages:
        add("sound manipulation alone", sm + "Videos/SMReward.mp4", "film")
        for stage in (1, 2, 3, 4):
            add("sound manipulation alone", sm + f"Sprites/Stage{stage}/Backgrounds/soundman_bg_1.jpg", "picture")
    for stage in sm_stages:
        for entry in (load(SM + f"questions_stage{stage}.json") or {}).get("levels", []):
            sound = f"_{entry.get('sound_type', '')}" if stage == 2 else ""
            for n in (1, 2, 3):
                add("sound manipulation alone", sm + f"Sprites/Rewards/Stage{stage}/stage{stage}_level{entry['level']}{sound}_{n}.png",
                    "picture")
        for level in levels(SM + f"questions_stage{stage}.json"):
            add("sound manipulation", sm + f"Sprites/Stage{stage}/SMStage{stage}Backgrounds/soundman_bg_{level}.png", "picture")

    # Mega Match's answer area.
    mm = "Assets/Submodules/QDL_MM/"
    mm_documents = sorted(p.name for p in (root / MM).glob("stage*_act*.json")) if (root / MM).is_dir() else []
    for name in mm_documents:
        if name.endswith("_scoring.json"):
            continue
        stage, activity = (int(part) for part in name[len("stage"):-len(".json")].split("_act"))
        add("mega match", mm + f"Sprites/Backgrounds/wordmatch_bg{stage}{f'_{activity}' if stage == 3 else ''}.jpg", "picture")
        add("mega match", MM + name.replace(".json", "_scoring.json"), "document")
        # The spoken instruction: fixed by stage and activity on stages 1 and 2.
        select, read = "select_the_correct_answer", "read_the_sentence_and_then_find_the_correct_picture"
        if stage in (1, 2):
            add("mega match", select if (stage, activity) in ((1, 1), (2, 2)) else read, "clip")
    if mm_documents:
        for n in (1, 2, 3, 4):
            add("mega match", mm + f"Sprites/wordmatch-image{n}.png", "picture")
        add("mega match", mm + "Sprites/shape_text_rectangular.png", "picture")
    if mm_documents or sm_stages:
        for n in (1, 2, 3):
            add("mistake reactions", f"mistake/zov_reaction_mistake_{n}", "clip")

    # Handwriting's tracing.
    letters = load("Letters")
    if letters:
        hw = "Assets/Submodules/QDL_HW/"
        add("handwriting", hw + "LetterStrokes.json", "document")
        add("handwriting", hw + "Audio/time_to_write.wav", "clip")
        add("handwriting", hw + "Audio/lets_practice_again.wav", "clip")
        sounds = {"A": "a_short", "E": "e_short", "I": "i_short", "O": "o_short", "U": "u_short", "K": "c1", "Q": "qu1"}
        for level in letters.get("levels", []):
            for letter in level.get("letters", []):
                add("handwriting", sounds.get(letter, letter.lower() + "1"), "clip")

    unique, seen = [], set()
    for entry in out:
        if entry[1] not in seen:
            seen.add(entry[1])
            unique.append(entry)
    return unique


def check(root, scenes=scene_keys):
    """The problems of the content under root, and counts for the summary. `scenes` lists what
    the scenes load (scene_keys; a test passes a list of its own)."""
    problems = []
    manifest_path = root / "media-manifest.json"
    manifest = json.loads(manifest_path.read_text(encoding="utf-8")) if manifest_path.exists() else {}
    if not manifest:
        problems.append("media-manifest.json: missing or empty")
    clips = {key: entry.get("seconds") for key, entry in manifest.get("clips", {}).items()}
    pictures = manifest.get("pictures", {})

    def outside(key):
        return not key or ".." in key or key.startswith("/") or "\\" in key

    named = 0
    for doc_key, key in named_keys(root):
        named += 1
        if not key:
            problems.append(f"{doc_key}: an empty asset key")
        elif outside(key):
            problems.append(f"{doc_key}: {key}: a key outside the content folder")
        elif not (root / key).is_file():
            problems.append(f"{doc_key}: {key}: missing")

    # What the scenes load by keys of their own: there, and of the kind they load. A clip key
    # without an ending is a WAV, which the players read by its content.
    scene = scenes(root) if callable(scenes) else scenes
    wavs = set(clips)
    for screen, key, kind in scene:
        path = root / key
        if outside(key):
            problems.append(f"{screen}: {key}: a key outside the content folder")
        elif not path.is_file():
            problems.append(f"{screen}: {key}: missing")
        elif kind == "document":
            try:
                json.loads(path.read_text(encoding="utf-8"))
            except (ValueError, UnicodeDecodeError) as error:
                problems.append(f"{screen}: {key}: not a JSON document ({error})")
        else:
            wanted = {"picture": ("png", "jpg", "jpeg"), "clip": ("wav", "mp3", ""), "film": ("mp4",)}[kind]
            if ending_of(key) not in wanted:
                problems.append(f"{screen}: {key}: a {kind} under a name that is no {kind}'s")
            elif kind == "clip" and not ending_of(key):
                wavs.add(key)

    def present(files):
        """The files that exist, in order; each listed one that does not is a problem."""
        for key in sorted(files):
            if (root / key).is_file():
                yield key, root / key
            elif key in clips or key in pictures:
                problems.append(f"{key}: listed in the manifest but missing")

    # Every media file under the folder, by its ending; and the manifest's clips and pictures.
    files = {p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file() and ending_of(p.name) in MEDIA_ENDINGS}
    media_bytes = 0
    counts = {"pictures": 0, "clips": 0, "films": 0}
    for key, path in present(files | wavs | set(pictures)):
        data = path.read_bytes()
        media_bytes += len(data)
        ending = ending_of(key)
        counts["pictures" if ending in ("png", "jpg", "jpeg") else "films" if ending == "mp4" else "clips"] += 1
        seconds = side_length(path)
        if seconds is not None and seconds != seconds:
            problems.append(f"{key}: its .length file holds no number")
            continue
        problem = file_problem(key if ending else key + ".wav", data, clips.get(key), seconds)
        if problem:
            problems.append(f"{key}: {problem}")
            continue
        problem = drawn_problem(key, data)
        if problem:
            problems.append(f"{key}: {problem}")
            continue
        if key in clips and seconds is not None and abs(seconds - clips[key]) > LENGTH_TOLERANCE:
            problems.append(f"{key}: its .length file disagrees with the manifest")
        size = png_size(data[:24])
        if key in pictures and size and list(size) != pictures[key].get("size"):
            problems.append(f"{key}: {size[0]}x{size[1]}, the manifest says {pictures[key].get('size')}")

    if media_bytes > MAX_MEDIA_BYTES:
        problems.append(f"the media take {media_bytes / 1e6:.1f} MB, more than {MAX_MEDIA_BYTES / 1e6:.0f} MB")
    return problems, {"named": named, "scene": len(scene), **counts, "megabytes": media_bytes / 1e6}


# ---------------------------------------------------------------- levels the games can finish

WB_CATEGORIES = {"SV_COM", "SV_RARE", "LV_COM_MID", "LV_COM_ENDW", "LV_COM_SA", "LV_RARE", "EV_COM", "EV_RARE",
                 "C_BEG", "CC_BEG", "CD_BEG", "C_END", "CC_END", "CD_END"}
SNS_CATEGORIES = {"SV_COM", "SV_RARE", "LV_COM_MID", "LV_COM_ENDW", "LV_COM_SA", "LV_RARE", "EV_COM", "EV_RARE",
                  "C_CONS", "CC_CONS", "CD_CONS"}
CLAP_BUTTONS = {1: 1, 2: 2, 3: 5, 4: 5}     # Word Builder's clap buttons by stage
SOUND_BUTTONS = {1: 3, 2: 5, 3: 5, 4: 5}    # its sound-block buttons: the sounds of one clap
MOST_BOXES = 6                              # the sound-box rows hold 1 to 6 boxes
MOST_SHOWN_SPELLINGS = 4                    # a consonant pop-up shows 2 to 4 spellings
WB_LEVEL_WORDS = {1: 12, 3: 20, 4: 20}      # the level end's count (stage 2: 12 a sound)
SM_REELS = (3, 5)                           # Sound Manipulation's tickers of 3, 4 and 5 reels


def map_levels(root, stage):
    """The levels the hub's map of a stage shows."""
    path = root / HUB / f"ScriptableObjects/LevelSetForStage{stage}"
    if not path.is_file():
        return []
    return list(range(1, len(json.loads(path.read_text(encoding="utf-8")).get("associatedSprites", [])) + 1))


def stage2_sounds(root):
    path = root / HUB / "Data/SoundSelectMap.json"
    if not path.is_file():
        return {}
    return {e["level"]: e.get("sounds", []) for e in json.loads(path.read_text(encoding="utf-8")).get("levels", [])}


def wb_level_problems(doc_key, level, stage, keyboard):
    """What keeps a child from finishing a Word Builder level, one line per problem."""
    out = []
    keys = {k["key"]: k for k in keyboard.get("vowels", []) + keyboard.get("consonants", [])}
    active = set(level.get("active_keys", []))
    at_level = f"{doc_key}: level {level.get('level')}"
    for i, w in enumerate(level.get("word_list", [])):
        at = f'{at_level} word "{w.get("word", "")}": '
        if w.get("id") != i:
            out.append(at + f"id {w.get('id')} is not its position {i}")
        groups = w.get("sounding", "").split(",")
        claps = w.get("claps", 0)
        if claps < 1 or len(groups) != claps:
            out.append(at + f'sounding "{w.get("sounding", "")}" does not have {claps} clap groups')
        if claps > CLAP_BUTTONS.get(stage, 5):
            out.append(at + f"{claps} claps, stage {stage} offers the clap buttons 1 to {CLAP_BUTTONS.get(stage, 5)}")
        for group in groups:
            if not group or set(group) - set("1234"):
                out.append(at + f'sounding group "{group}" is not made of the codes 1 to 4')
            if stage == 1 and set(group) - {"1"}:
                out.append(at + f'stage 1 offers only the Short code, group "{group}"')
            if len(group) > SOUND_BUTTONS.get(stage, 5):
                out.append(at + f"{len(group)} sounds in a clap, stage {stage} offers 1 to {SOUND_BUTTONS.get(stage, 5)}")
            smiles = group.count("3")
            if smiles > 1 or (smiles == 1 and group.endswith("3")):
                out.append(at + f'split spelling in group "{group}" has no end box')
            if len(group) + (1 if smiles else 0) > MOST_BOXES:
                out.append(at + f'more sound boxes than a row holds in group "{group}"')
        codes = "".join(groups)
        building, categories = w.get("word_building", []), w.get("categories", [])
        if not (len(codes) == len(building) == len(categories)):
            out.append(at + f"{len(codes)} sounds, {len(building)} expected keys and {len(categories)} categories do not match")
            continue
        for n, key in enumerate(building):
            if key not in keys:
                out.append(at + f'expected key "{key}" is not on the keyboard')
                continue
            if key not in active:
                out.append(at + f'expected key "{key}" is not active')
            split = "_" in keys[key].get("character", "")
            if split and codes[n] != "3":
                out.append(at + f'the split spelling "{key}" is not coded 3')
            if not split and codes[n] == "3":
                out.append(at + f'code 3 on "{key}", which is no split spelling')
        for category in categories:
            if category not in WB_CATEGORIES:
                out.append(at + f'category "{category}"')
        # The first box of a word written with a capital takes the capital of its first key.
        if w.get("word", "")[:1].isupper() and building and not w["word"].lower().startswith(
                keys.get(building[0], {}).get("character", "").split("_")[0].lower()):
            out.append(at + "the capital does not begin with the first key's letters")
    groups = {}
    for k in keyboard.get("consonants", []):
        groups.setdefault(k["group"], []).append(k["key"])
    for group, members in groups.items():
        first_inactive = next((k for k in members if k not in active), None)
        if first_inactive is not None:
            later = [k for k in members[members.index(first_inactive):] if k in active]
            if later:
                out.append(f'{at_level}: consonant group {group} has the active "{later[0]}" after the inactive '
                           f'"{first_inactive}"')
        shown = 1 + sum(1 for k in members[1:] if k in active)
        if shown > MOST_SHOWN_SPELLINGS:
            out.append(f"{at_level}: consonant group {group} shows {shown} spellings, a pop-up holds at most "
                       f"{MOST_SHOWN_SPELLINGS}")
    return out


def level_problems(root):
    """Every level of the games' documents that a child could not finish, one line each."""
    out = []

    def load(key):
        path = root / key
        return json.loads(path.read_text(encoding="utf-8")) if path.is_file() else None

    sounds_of = stage2_sounds(root)
    for stage in (1, 2, 3, 4):
        wanted = map_levels(root, stage)
        # Word Builder
        key = WB + f"stage{stage}.json"
        doc, keyboard = load(key), load(WB + f"keyboard_stage{stage}.json") or {}
        if doc is not None:
            levels = doc.get("levels", [])
            numbers = [l.get("level") for l in levels]
            for n in wanted:
                if numbers.count(n) != 1:
                    out.append(f"{key}: level {n} is there {numbers.count(n)} times, the map shows it")
            for level in levels:
                out += wb_level_problems(key, level, stage, keyboard)
                words = level.get("word_list", [])
                texts = [w.get("word") for w in words]
                for text in sorted({t for t in texts if texts.count(t) > 1}):
                    out.append(f'{key}: level {level.get("level")} word "{text}": listed twice (records are found by it)')
                runs = []
                for w in words:
                    if not runs or runs[-1][0] != w.get("sound_type"):
                        runs.append([w.get("sound_type"), 0])
                    runs[-1][1] += 1
                if stage == 2:
                    listed = sounds_of.get(level.get("level"), [])
                    for sound, count in runs:
                        if [r[0] for r in runs].count(sound) > 1:
                            out.append(f'{key}: level {level.get("level")}: the words of sound "{sound}" are not together')
                        if count != 12:
                            out.append(f'{key}: level {level.get("level")}: sound "{sound}" has {count} words, '
                                       "the level end expects 12")
                        if listed and sound not in listed:
                            out.append(f'{key}: level {level.get("level")}: sound "{sound}" is not one of the level\'s sounds')
                else:
                    if len(words) != WB_LEVEL_WORDS[stage]:
                        out.append(f'{key}: level {level.get("level")} has {len(words)} words, the level end expects '
                                   f"{WB_LEVEL_WORDS[stage]}")
                    if len(runs) > 1:
                        out.append(f'{key}: level {level.get("level")}: words of different sounds')
        # Sounds and Symbols
        key = SNS + f"questions_stage{stage}.json"
        doc, answers = load(key), load(SNS + f"answers_stage{stage}.json") or {}
        if doc is not None:
            codes = {k.get("key") for k in answers.get("keys", [])}
            for code in sorted(c for c in codes if not c or "_" in c):  # a bubble's name is "Bubble_" + its code
                out.append(f'{SNS}answers_stage{stage}.json: code "{code}" is empty or holds "_"')
            numbers = {l.get("level") for l in doc.get("levels", [])}
            for n in wanted:
                if n not in numbers:
                    out.append(f"{key}: level {n} is missing, the map shows it")
            for level in doc.get("levels", []):
                at = f'{key}: level {level.get("level")}'
                if not level.get("questions"):
                    out.append(at + ": no questions")
                for q in level.get("questions", []):
                    for code in q.get("answer_code", []) or [None]:
                        if code not in codes:
                            out.append(at + f' question "{q.get("question_text")}": code "{code}" is not in the answers document')
                    if q.get("category") not in SNS_CATEGORIES:
                        out.append(at + f' question "{q.get("question_text")}": category "{q.get("category")}"')
        # Sound Manipulation
        key = SM + f"questions_stage{stage}.json"
        doc = load(key)
        if doc is not None:
            sound_keys = {k.get("key") for k in (load(SM + f"sounds_stage{stage}.json") or {}).get("keys", [])}
            words_of = {s: {w.get("word"): w for w in (load(SM + f"words_stage{s}.json") or {}).get("words", [])}
                        for s in (1, 2, 3, 4)}
            numbers = {l.get("level") for l in doc.get("levels", [])}
            for n in wanted:
                if n not in numbers:
                    out.append(f"{key}: level {n} is missing, the map shows it")
            for level in doc.get("levels", []):
                at = f'{key}: level {level.get("level")}'
                reels = [r.get("slot_codes", []) for r in level.get("slot_options", [])]
                if not SM_REELS[0] <= len(reels) <= SM_REELS[1]:
                    out.append(at + f": {len(reels)} reels, the tickers hold {SM_REELS[0]} to {SM_REELS[1]}")
                if len(level.get("questions", [])) < 2:
                    out.append(at + ": a chain needs two words at least")
                for reel in reels:
                    if len([c for c in reel if c != "empty"]) < 2:
                        out.append(at + ": a reel offers fewer than two codes")
                    for c in reel:
                        if c != "empty" and c not in sound_keys:
                            out.append(at + f': reel code "{c}" is not in the sounds document')
                for q in level.get("questions", []):
                    word = words_of.get(q.get("stage"), {}).get(q.get("word"))
                    wat = at + f' word "{q.get("word")}": '
                    if word is None:
                        out.append(wat + f"not in the words document of stage {q.get('stage')}")
                        continue
                    cells = list(word.get("word_building", []))
                    for column in sorted(q.get("empty_columns", [])):
                        cells.insert(column, "empty")
                    if len(cells) != len(reels):
                        out.append(wat + f"{len(cells)} cells for {len(reels)} reels")
                        continue
                    for r, cell in enumerate(cells):
                        letters = [c.rstrip("0123456789") for c in reels[r]]
                        if cell != "empty" and cell.rstrip("0123456789") not in letters:
                            out.append(wat + f'reel {r + 1} does not offer "{cell}"')
    # Mega Match
    for path in sorted((root / MM).glob("stage*_act*.json")) if (root / MM).is_dir() else []:
        if path.name.endswith("_scoring.json"):
            continue
        key = path.relative_to(root).as_posix()
        stage, activity = (int(p) for p in path.name[len("stage"):-len(".json")].split("_act"))
        doc = json.loads(path.read_text(encoding="utf-8"))
        levels = doc.get("levels", [])
        wanted = map_levels(root, stage)
        expected = len([n for n in wanted if n >= 5]) if (stage, activity) == (1, 2) else len(wanted)
        if len(levels) != expected:
            out.append(f"{key}: {len(levels)} levels, the map's levels need {expected}")
        if len(doc.get("score_thresholds", [])) < 3:
            out.append(f"{key}: fewer than three score thresholds")
        for level in levels:
            at = f'{key}: level {level.get("level")}'
            sets = [s.get("questions") or [] for s in level.get("sounds") or []] or [level.get("questions") or []]
            if not any(sets):
                out.append(at + ": no questions")
            for question in (q for qs in sets for q in qs):
                answers = question.get("answers", [])
                named = question.get("question_text") or pathlib.PurePosixPath(question.get("image", "")).stem
                if not 2 <= len(answers) <= 4 or sum(1 for a in answers if a.get("correct")) != 1:
                    out.append(at + f' question "{named}": two to four answers, one of them right')
                if not question.get("question_text") and not (question.get("image") and question.get("audio")):
                    out.append(at + f' question "{named}": neither a sentence nor a picture and its word')
    return out


def card_problems(root, manifest):
    """Word pictures of Word Builder, Sound Manipulation and Mega Match drawn as a card with
    letters on it."""
    def has_card(recipe):
        return isinstance(recipe, list) and bool(recipe) and (
            recipe[0] == "card" or (recipe[0] == "scene" and any(has_card(r) for r in recipe[2:])))
    pictures = manifest.get("pictures", {})
    out = []
    for doc_key, key in named_keys(root):
        if key.endswith(".png") and has_card(pictures.get(key, {}).get("from", {}).get("shows")):
            out.append(f"{doc_key}: {key}: a card with letters on it gives the word away")
    return sorted(set(out))


def main():
    default = pathlib.Path(__file__).resolve().parent.parent / "content"
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    problems, counts = check(root)
    manifest_path = root / "media-manifest.json"
    manifest = json.loads(manifest_path.read_text(encoding="utf-8")) if manifest_path.exists() else {}
    problems += level_problems(root) + card_problems(root, manifest)
    for problem in problems:
        print("content: " + problem)
    if problems:
        print(f"content check: {len(problems)} problems")
        return 1
    print(f"content check: {counts['named']} assets the documents name, {counts['scene']} the scenes load; "
          f"{counts['clips']} clips, {counts['pictures']} pictures, {counts['films']} films, "
          f"{counts['megabytes']:.1f} MB of media; no problems")
    return 0


if __name__ == "__main__":
    sys.exit(main())
