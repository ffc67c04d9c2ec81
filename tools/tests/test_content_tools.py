"""Tests of the content tools: the content check on small content folders of its own (what the
documents name, what the scenes load, and the formats of the files), and how the word lists
turn spelling keys into words, sound codes and spelling categories.

    python3 -m unittest discover -s tools/tests
"""
import json
import pathlib
import struct
import sys
import tempfile
import unittest
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import check_content  # noqa: E402
import upper_stages  # noqa: E402
import wordlists  # noqa: E402

WB = "Assets/Submodules/QDL_WB/Resources_moved/"


def wav(seconds, rate=8000, amplitude=8000):
    """A 16-bit mono WAV: a square wave of the amplitude (0 gives silence)."""
    count = int(seconds * rate)
    samples = struct.pack(f"<{count}h", *[amplitude if (i // 20) % 2 else -amplitude for i in range(count)])
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
    return b"RIFF" + struct.pack("<I", len(body)) + body


def silent_8bit_wav(seconds, rate=2000):
    data = b"\x80" * int(seconds * rate)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def jpeg(width, height):
    """The head of a baseline JPEG: start, a JFIF segment, then the frame header with its size
    (all the check reads)."""
    app0 = b"\xff\xe0" + struct.pack(">H", 16) + b"JFIF\x00\x01\x02\x00\x00\x01\x00\x01\x00\x00"
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    return b"\xff\xd8" + app0 + sof + b"\xff\xd9"


def mp3(seconds):
    """An ID3 tag, then MPEG-2 layer III frames (48 kbit/s, 16 kHz, mono) of filler: the frame
    headers are what the check walks."""
    size = 576 // 8 * 48 * 1000 // 16000
    header = bytes([0xFF, 0xF3, (6 << 4) | (2 << 2), 0xC4])
    frames = round(seconds * 16000 / 576)
    return b"ID3\x04\x00\x00\x00\x00\x00\x00" + (header + b"\x55" * (size - 4)) * frames


def mp4(seconds, scale=1000, media=4000):
    def box(kind, body):
        return struct.pack(">I", 8 + len(body)) + kind + body
    mvhd = box(b"mvhd", b"\x00\x00\x00\x00" + struct.pack(">IIII", 0, 0, scale, int(seconds * scale)) + b"\x00" * 80)
    return box(b"ftyp", b"isom\x00\x00\x02\x00isom") + box(b"moov", mvhd) + box(b"mdat", b"\x00" * media)


def drawn_film(seconds):
    """A film as the film tool writes it: its mark in the movie's metadata."""
    return mp4(seconds) + struct.pack(">I", 8 + len(check_content.FILM_MARK)) + b"udta" + check_content.FILM_MARK


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + b"\xff\xff\xff\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class ContentCheck(unittest.TestCase):
    """One Word Builder level of two words ("sat", and "sunset" of two claps) with its media."""

    def make(self, root, change=None):
        words = [
            {"id": 0, "word": "sat", "claps": 1, "image_file": WB + "Words/sat.png",
             "sound_file": WB + "Audio/sat.wav"},
            {"id": 1, "word": "sunset", "claps": 2, "image_file": WB + "Words/sunset.png",
             "sound_file": WB + "Audio/sunset.wav"},
        ]
        files = {
            WB + "Words/sat.png": png(64, 64), WB + "Words/sunset.png": png(128, 64),
            WB + "Audio/sat.wav": wav(0.5), WB + "Audio/sunset.wav": wav(0.8),
            WB + "Audio/sunset1": wav(0.4), WB + "Audio/sunset2": wav(0.4),
        }
        manifest = {"clips": {k: {"seconds": s} for k, s in ((WB + "Audio/sat.wav", 0.5),
                                                              (WB + "Audio/sunset.wav", 0.8),
                                                              (WB + "Audio/sunset1", 0.4),
                                                              (WB + "Audio/sunset2", 0.4))},
                    "pictures": {WB + "Words/sat.png": {"size": [64, 64]},
                                 WB + "Words/sunset.png": {"size": [128, 64]}}}
        if change:
            change(files, manifest)
        for key, data in files.items():
            (root / key).parent.mkdir(parents=True, exist_ok=True)
            (root / key).write_bytes(data)
        (root / WB / "stage1.json").write_text(json.dumps({"stage": 1, "levels": [{"level": 1, "word_list": words}]}))
        (root / "media-manifest.json").write_text(json.dumps(manifest))

    def problems(self, change=None):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            self.make(root, change)
            return check_content.check(root, scenes=[])[0]

    def test_content_in_order_passes(self):
        self.assertEqual(self.problems(), [])

    def test_each_fault_is_reported(self):
        def put(key, data):
            return lambda files, manifest: files.__setitem__(WB + key, data)

        def drop(key):
            return lambda files, manifest: files.pop(WB + key)

        def listed(key, seconds):
            return lambda files, manifest: manifest["clips"].__setitem__(WB + key, {"seconds": seconds})

        cases = [
            ("a silent clip", put("Audio/sat.wav", wav(0.5, amplitude=0)), "Audio/sat.wav: silent"),
            ("an 8-bit placeholder of silence", put("Audio/sat.wav", silent_8bit_wav(0.5)), "Audio/sat.wav: silent"),
            ("a clip of another length than listed", listed("Audio/sat.wav", 0.7), "the manifest says 0.700 s"),
            ("a 1x1 placeholder picture", put("Words/sat.png", png(1, 1)), "Words/sat.png: 1x1"),
            ("a picture too narrow", put("Words/sunset.png", png(63, 100)), "Words/sunset.png: 63x100"),
            ("a missing picture", drop("Words/sat.png"), "Words/sat.png: missing"),
            ("a missing clap clip", drop("Audio/sunset2"), "Audio/sunset2: missing"),
            ("a clip that is no WAV", put("Audio/sunset.wav", b"ID3 not a wave"), "not a WAV file"),
            ("a stray silent WAV no document names", put("Audio/old.wav", wav(0.3, amplitude=10)), "old.wav: silent"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                problems = self.problems(change)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_a_picture_under_another_format_s_name_is_reported_wherever_it_lies(self):
        def put(files, manifest):
            files["Assets/Any/bg.jpg"] = png(128, 72)
        self.assertTrue(any("bg.jpg: not a JPEG picture (a PNG under its name)" in p for p in self.problems(put)))

    def test_media_over_the_limit_fail(self):
        limit = check_content.MAX_MEDIA_BYTES
        check_content.MAX_MEDIA_BYTES = 1000
        try:
            self.assertTrue(any("more than" in p for p in self.problems()))
        finally:
            check_content.MAX_MEDIA_BYTES = limit


class SceneMedia(unittest.TestCase):
    """What the scenes load by keys of their own, with a file of each kind in order; each case
    spoils one."""
    FILES = {
        "bg/level_1.jpg": ("picture", jpeg(640, 360)),
        "buttons/clap_1.png": ("picture", png(160, 160)),
        "lines/hello.wav": ("clip", wav(0.5)),
        "s1": ("clip", wav(0.4)),
        "tails/in.mp3": ("clip", mp3(0.72)),
        "tails/in.mp3.length": (None, b"0.72\n"),
        "films/tutorial.mp4": ("film", drawn_film(4)),
        "Assets/_PROJECT/Sprites/Zov/zov_talk_1.png": ("picture", png(240, 300)),
        "films/tutorial.mp4.length": (None, b"4\n"),
        "layout.json": ("document", b'{"stages": []}'),
    }

    def problems(self, change=None):
        files = {key: data for key, (_, data) in self.FILES.items()}
        scenes = [("a scene", key, kind) for key, (kind, _) in self.FILES.items() if kind]
        if change:
            change(files, scenes)
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for key, data in files.items():
                (root / key).parent.mkdir(parents=True, exist_ok=True)
                (root / key).write_bytes(data)
            (root / "media-manifest.json").write_text(json.dumps({"clips": {}, "pictures": {}}))
            return check_content.check(root, scenes=scenes)[0]

    def test_scene_media_in_order_pass(self):
        self.assertEqual(self.problems(), [])

    def test_each_fault_is_reported(self):
        def put(key, data):
            return lambda files, scenes: files.__setitem__(key, data)

        def drop(key):
            return lambda files, scenes: files.pop(key)

        def load(key, kind):
            return lambda files, scenes: scenes.append(("a scene", key, kind))

        cases = [
            ("a background the scene loads is missing", drop("bg/level_1.jpg"), "a scene: bg/level_1.jpg: missing"),
            ("PNG bytes under a .jpg", put("bg/level_1.jpg", png(640, 360)), "not a JPEG picture (a PNG under its name)"),
            ("a JPEG placeholder too small", put("bg/level_1.jpg", jpeg(32, 18)), "bg/level_1.jpg: 32x18"),
            ("a 1x1 button", put("buttons/clap_1.png", png(1, 1)), "buttons/clap_1.png: 1x1"),
            ("a silent line", put("lines/hello.wav", wav(0.5, amplitude=0)), "lines/hello.wav: silent"),
            ("a silent clip without an ending", put("s1", wav(0.4, amplitude=0)), "s1: silent"),
            ("a clip without an ending that is no WAV", put("s1", b"not a clip at all"), "s1: not a WAV file"),
            ("WAV bytes under a .mp3", put("tails/in.mp3", wav(0.72)), "tails/in.mp3: not an MP3 clip"),
            ("an MP3 without its length", drop("tails/in.mp3.length"), "tails/in.mp3: no .length file"),
            ("an MP3 of another length", put("tails/in.mp3.length", b"2.5\n"), "its .length file says 2.500 s"),
            ("a length that is no number", put("tails/in.mp3.length", b"soon"), "holds no number"),
            ("a 24-byte film", put("films/tutorial.mp4", b"\x00\x00\x00\x18ftypisom" + b"\x00" * 12), "not an MP4 film"),
            ("a film of another length", put("films/tutorial.mp4.length", b"9\n"), "its .length file says 9.000 s"),
            ("a test-pattern film", put("films/tutorial.mp4", mp4(4)), "not drawn by tools/make_films.py"),
            ("a guide frame smaller than she is drawn", put("Assets/_PROJECT/Sprites/Zov/zov_talk_1.png", png(160, 200)),
             "160x200, smaller than the 240x300 it is drawn at"),
            ("a document that does not parse", put("layout.json", b"{"), "layout.json: not a JSON document"),
            ("a picture loaded from a clip's name", load("lines/hello.wav", "picture"),
             "lines/hello.wav: a picture under a name that is no picture's"),
            ("a key outside the folder", load("../elsewhere.png", "picture"), "a key outside the content folder"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                problems = self.problems(change)
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_scene_keys_follow_the_documents_the_scenes_read(self):
        sns = "Assets/Submodules/QDL_SnS/Addressable_Resources/"
        documents = {
            # A short vowel, a rare long one and a consonant: their bubbles' colour names.
            sns + "JSONFiles/answers_stage2.json": {"keys": [
                {"key": "a", "type": "short", "group": 1, "value": "common"},
                {"key": "ea", "type": "long", "group": 2, "value": "rare"},
                {"key": "sh", "type": "not Vowel", "group": 7, "value": ""}]},
            sns + "JSONFiles/questions_stage2.json": {"levels": [{"level": 3, "questions": [
                {"question_audio": "end of clap"}, {"question_audio": "cat_sat"}, {"question_audio": ""}]}]},
            "Assets/_PROJECT/Data/SoundSelectMap.json": {"levels": [{"level": 12, "sounds": ["oioy", "ck"]}]},
        }
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            for key, doc in documents.items():
                (root / key).parent.mkdir(parents=True, exist_ok=True)
                (root / key).write_text(json.dumps(doc))
            keys = {key for _, key, _ in check_content.scene_keys(root)}
        expected = [
            sns + "Sprites/Bubbles/soundsym_short_vowels_yellow.png",
            sns + "Animations/tube_soundsym_long_vowels_green_rare/tube_soundsym_long_vowels_green_rare.png",
            sns + "Sprites/Bubbles/soundsym_consonants.png",
            sns + "Sprites/Stage2/soundsym_bg_3.jpg",
            sns + "Sprites/Stage2/soundsym_bg_3_front.png",
            "question_sounds/at the end of a clap.mp3",
            "question_sounds/in.mp3",
            "Assets/_PROJECT/Sprites/Rewards/Stage2/stage2_level12_oy_3.png",
            "Assets/_PROJECT/Sprites/Rewards/Stage2/stage2_level12_ck_1.png",
        ]
        for key in expected:
            with self.subTest(key):
                self.assertIn(key, keys)
        self.assertFalse(any("Stage1/soundsym_bg" in key for key in keys), "a stage without documents has no backgrounds")


class WordLists(unittest.TestCase):
    def setUp(self):
        self.keyboard = wordlists.Keyboard(2)

    def test_words_are_written_from_their_keys(self):
        cases = [("s a t", "sat", 1), ("s n a-e k", "snake", 1), ("J u-e n", "June", 1), ("u-e s", "use", 1),
                 ("c a n | d le", "candle", 2), ("t a^ | b le", "table", 2), ("c a n d y3", "candy", 1)]
        for spelling, text, claps in cases:
            with self.subTest(spelling):
                word = wordlists.Word(spelling)
                self.assertEqual(word.text, text)
                self.assertEqual(len(word.claps), claps)

    def test_sound_codes_and_categories(self):
        cases = [
            # spelling, stage, sounding, categories
            ("s a t", 1, "111", ["C_BEG", "SV_COM", "C_END"]),
            ("d u ck", 1, "111", ["C_BEG", "SV_COM", "CD_END"]),
            ("sh i p", 2, "211", ["CD_BEG", "SV_COM", "C_END"]),
            ("p u n ch", 2, "1112", ["C_BEG", "SV_COM", "CC_END", "CD_END"]),
            ("s n a-e k", 2, "1131", ["CC_BEG", "CC_BEG", "LV_COM_MID", "C_END"]),
            ("p l ay", 2, "112", ["CC_BEG", "CC_BEG", "LV_COM_ENDW"]),
            ("t a^ | b le", 2, "14,12", ["C_BEG", "LV_COM_SA", "C_BEG", "CD_END"]),
            ("b ee | t le", 2, "12,12", ["C_BEG", "LV_COM_MID", "C_BEG", "CD_END"]),
            ("s ea", 2, "12", ["C_BEG", "LV_RARE"]),
            ("c ar", 2, "12", ["C_BEG", "EV_COM"]),
        ]
        for spelling, stage, sounding, categories in cases:
            with self.subTest(spelling):
                record = wordlists.wb_word(0, wordlists.Word(spelling), "", self.keyboard, stage, set())
                self.assertEqual(record["sounding"], sounding)
                self.assertEqual(record["categories"], categories)

    def test_an_extra_sound_of_a_long_spelling(self):
        record = wordlists.wb_word(0, wordlists.Word("c ow"), "ow", self.keyboard, 2, {"ow"})
        self.assertEqual(record["categories"], ["C_BEG", "EV_COM"])


class FinishableLevels(unittest.TestCase):
    """The level checks of the content check: what keeps a child from finishing a level."""

    KEYBOARD = {"vowels": [{"key": "a", "character": "a", "group": 1}, {"key": "i-e", "character": "i_e", "group": 3}],
                "consonants": [{"key": k, "character": k, "group": 6} for k in ("s", "ss", "ce", "se", "sh")] +
                              [{"key": "t", "character": "t", "group": 7}, {"key": "n", "character": "n", "group": 9}]}

    @staticmethod
    def word(text, sounding, keys, claps=1):
        return {"id": 0, "word": text, "claps": claps, "sounding": sounding, "word_building": keys,
                "categories": ["C_BEG"] * len(keys)}

    def problems(self, stage, word, active=("s", "a", "t", "n", "i-e")):
        level = {"level": 3, "word_list": [word], "active_keys": list(active)}
        return check_content.wb_level_problems("stage.json", level, stage, self.KEYBOARD)

    def test_each_limit_of_the_scenes_is_refused_naming_the_file_level_and_word(self):
        cases = [
            # what, stage, word, active keys (None: the default), the problem
            ("three claps on stage 2", 2, self.word("satsatsat", "111,111,111", list("satsatsat"), 3), None,
             "3 claps, stage 2 offers the clap buttons 1 to 2"),
            ("two claps on stage 1", 1, self.word("satsat", "111,111", list("satsat"), 2), None,
             "stage 1 offers the clap buttons 1 to 1"),
            ("six claps on stage 3", 3, self.word("sa" * 6, ",".join(["11"] * 6), list("sa" * 6), 6), None,
             "6 claps, stage 3 offers the clap buttons 1 to 5"),
            ("a long code on stage 1", 1, self.word("sat", "121", ["s", "a", "t"]), None, "only the Short code"),
            ("four sounds in a clap on stage 1", 1, self.word("sats", "1111", ["s", "a", "t", "s"]), None,
             "4 sounds in a clap, stage 1 offers 1 to 3"),
            ("a split spelling not coded 3", 2, self.word("sine", "121", ["s", "i-e", "n"]), None,
             'the split spelling "i-e" is not coded 3'),
            ("a code 3 on a plain key", 2, self.word("sat", "131", ["s", "a", "t"]), None, 'code 3 on "a"'),
            ("a split spelling ending the clap", 2, self.word("sie", "13", ["s", "i-e"]), None, "has no end box"),
            ("an expected key not active", 2, self.word("sash", "112", ["s", "a", "sh"]), None, '"sh" is not active'),
            ("an active spelling after an inactive one", 2, self.word("sat", "111", ["s", "a", "t"]),
             ("s", "a", "t", "ce"), 'the active "ce" after the inactive "ss"'),
            ("five spellings shown in one group", 2, self.word("sat", "111", ["s", "a", "t"]),
             ("s", "ss", "ce", "se", "sh", "a", "t"), "shows 5 spellings, a pop-up holds at most 4"),
        ]
        for what, stage, word, active, problem in cases:
            with self.subTest(what):
                found = self.problems(stage, word, active or ("s", "a", "t", "n", "i-e"))
                self.assertTrue(any(problem in p for p in found), found)
                self.assertTrue(all(p.startswith("stage.json: level 3") for p in found), found)
                # A word's problem names the word; a keyboard group's is the level's.
                named = [p for p in found if problem in p][0]
                self.assertTrue(f'word "{word["word"]}"' in named or "consonant group" in named, named)

    def test_a_playable_word_of_each_kind_passes(self):
        for stage, word in [(1, self.word("sat", "111", ["s", "a", "t"])),
                            (2, self.word("sine", "131", ["s", "i-e", "n"])),
                            (3, self.word("satsat", "111,111", list("satsat"), 2))]:
            with self.subTest(word["word"]):
                self.assertEqual(self.problems(stage, word), [])

    def test_a_level_the_game_cannot_finish_fails_the_whole_check_of_a_content_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / WB).mkdir(parents=True)
            words = [dict(self.word(f"s{n}", "111", ["s", "a", "t"]), id=n, word=f"sat{n}", sound_type="sh") for n in range(12)]
            words[4] = dict(self.word("sunset", "111,111,11", list("satsatsa"), 3), id=4, sound_type="sh")
            (root / WB / "stage2.json").write_text(json.dumps({"stage": 2, "levels": [
                {"level": 1, "word_list": words, "active_keys": ["s", "a", "t"]}]}))
            (root / WB / "keyboard_stage2.json").write_text(json.dumps(self.KEYBOARD))
            found = check_content.level_problems(root)
            self.assertIn(WB + 'stage2.json: level 1 word "sunset": 3 claps, stage 2 offers the clap buttons 1 to 2',
                          found)

    def test_a_letter_card_for_a_word_is_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / WB).mkdir(parents=True)
            level = {"level": 1, "word_list": [{"id": 0, "word": "sat", "claps": 1, "image_file": WB + "sat.png"},
                                               {"id": 1, "word": "cat", "claps": 1, "image_file": WB + "cat.png"}]}
            (root / WB / "stage1.json").write_text(json.dumps({"stage": 1, "levels": [level]}))
            manifest = {"pictures": {WB + "sat.png": {"from": {"shows": ["card", "sat"]}},
                                     WB + "cat.png": {"from": {"shows": ["scene", "on", ["emoji", "x"], ["card", "mat"]]}}}}
            found = check_content.card_problems(root, manifest)
            self.assertEqual(len(found), 2, found)
            self.assertTrue(all("a card with letters on it" in p for p in found))
            manifest["pictures"][WB + "sat.png"]["from"]["shows"] = ["listen"]
            manifest["pictures"][WB + "cat.png"]["from"]["shows"] = ["emoji", "x"]
            self.assertEqual(check_content.card_problems(root, manifest), [])


class UpperStages(unittest.TestCase):
    def test_a_consonant_group_is_active_up_to_its_last_used_spelling(self):
        keyboard = wordlists.Keyboard(3)
        active = upper_stages.active_keys(keyboard, ["a", "ce", "wr"])
        for key in ("s", "ss", "ce", "r", "rr", "wr"):
            self.assertIn(key, active)
        self.assertNotIn("kn", active)
        self.assertEqual(check_content.wb_level_problems(
            "stage3.json", {"level": 1, "word_list": [], "active_keys": active}, 3, wordlists.read_keyboard(3)), [])

    def test_misspellings_swap_a_spelling_for_another_of_its_sound(self):
        keyboard = wordlists.Keyboard(3)
        cases = [("t r ai n", {"trayn", "trane"}), ("f r o g", None), ("wh ee l", None)]
        for spelling, expected in cases:
            with self.subTest(spelling):
                word = wordlists.Word(spelling)
                wrong = upper_stages.misspellings(word, keyboard)
                self.assertEqual(len(wrong), 2)
                self.assertNotIn(word.text, wrong)
                if expected:
                    self.assertEqual(set(wrong), expected)

    def test_every_chain_of_the_stage_lists_changes_one_sound_a_turn(self):
        def document(key):
            return json.loads((wordlists.CONTENT / wordlists.SM / "JSONFiles" / key).read_text(encoding="utf-8"))
        for stage in upper_stages.stages():
            words = {k: {w["word"]: w for w in document(f"words_stage{k}.json")["words"]} for k in range(1, stage + 1)}
            for level in document(f"questions_stage{stage}.json")["levels"]:
                with self.subTest(stage=stage, level=level["level"]):
                    chain = [words[q["stage"]][q["word"]]["word_building"] for q in level["questions"]]
                    self.assertEqual(len(chain), 4)
                    for a, b in zip(chain, chain[1:]):
                        self.assertEqual(sum(x != y for x, y in zip(a, b)), 1, (a, b))
class Films(unittest.TestCase):
    """The film tool makes a film for every level link of stages 1 and 2 and the stage-1
    introduction, under the names the program's video links use, and the content check asks
    for each of them."""

    def test_every_level_link_of_stages_one_and_two_has_its_film(self):
        import make_films
        names = {pathlib.PurePosixPath(key).stem for key, _ in make_films.films() if key.startswith(make_films.LEVEL_FILMS)}
        expected = {"s1_intro"} | {f"s{stage}l{level}{kind}" for stage, count in ((1, 11), (2, 14))
                                   for level in range(1, count + 1) for kind in "ab"}
        self.assertEqual(names, expected)
        with tempfile.TemporaryDirectory() as folder:
            wanted = {key for _, key, kind in check_content.scene_keys(pathlib.Path(folder)) if kind == "film"}
        self.assertTrue({make_films.LEVEL_FILMS + name + ".mp4" for name in expected} <= wanted)
        self.assertEqual(make_films.FILM_MARK.encode(), check_content.FILM_MARK)


if __name__ == "__main__":
    unittest.main()
