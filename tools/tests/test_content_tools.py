"""Tests of the content tools: the content check on a small content folder of its own, and how
the word lists turn spelling keys into words, sound codes and spelling categories.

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
            return check_content.check(root)[0]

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

    def test_media_over_the_limit_fail(self):
        limit = check_content.MAX_MEDIA_BYTES
        check_content.MAX_MEDIA_BYTES = 1000
        try:
            self.assertTrue(any("more than" in p for p in self.problems()))
        finally:
            check_content.MAX_MEDIA_BYTES = limit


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


if __name__ == "__main__":
    unittest.main()
