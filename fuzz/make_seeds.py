#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target into corpus/<target>/: a few small, valid inputs
of each kind the target reads, from which the fuzzer grows its own. Run it again after a change
of an input format; the files are committed."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def record_file(body: bytes) -> bytes:
    return b"QDAT" + struct.pack("<III", 1, len(body), zlib.crc32(body)) + body


def write(target: str, name: str, data: bytes) -> None:
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


LOGIN = b'{"data":{"learner":{"id":7,"class_id":2,"username":"ann","name":"Ann","stage":1,"level":3},"token":"t0k"}}'
TEACHER = b'{"data":{"learner":{"id":9,"class_id":2,"email":"tess@school.test","stage":1,"level":11},"token":"t1k"}}'
LEVELS = b'{"data":{"stage":1,"levels":[2,-1,0]}}'
GAMES = b'{"levels":[{"level":1,"scores":[3,0,0,0,0,0]},{"level":2,"scores":[0,0,0,0,0,0]}]}'
STAGE2_GAMES = b'{"levels":[{"level":1,"sounds":[{"sound":"sh","scores":[1,0,0,0,0,0]}]}]}'
STICKERS = (b'{"data":{"stickers":[{"id":1,"level_num":1,"name":"stage1_level1_1","created_at":null,'
            b'"updated_at":null,"deleted_at":null,"pivot":{"learner_id":7,"id":1}},'
            b'{"id":2,"level_num":2,"name":"stage2_level2_oo_3","pivot":{"learner_id":7,"id":2}}]}}')
QUEUE = (b'{"Queue":[{"id":3,"username":"ann","requestData":{"kind":"LevelScoreDto","value":{"levelScore":2,'
         b'"stage":1,"currentLevel":1,"stageScore":0}},"type":3},{"id":4,"username":"ann","requestData":'
         b'{"kind":"StickerDto","value":{"stickerName":"stage1_level1_1","stage":1}},"type":7}]}')
# The same two entries in the current form: a marker line, then one line per entry behind the
# CRC-32 of its text; and that file with a bit of the first entry flipped, which a load gives
# back in part.
QUEUE_ENTRIES = [QUEUE[len(b'{"Queue":['):QUEUE.index(b',{"id":4')], QUEUE[QUEUE.index(b'{"id":4'):-2]]
QUEUE2 = b"QUEUE 2\n" + b"".join(b"%08x %s\n" % (zlib.crc32(e), e) for e in QUEUE_ENTRIES)
USER = b'{"username":"ann","userRoll":"Learner","stage":1,"unlockedLevel":3}'

# record_files: byte 0 picks the file (0 and 6 the queue, 1 token, 2 user, 3 levels, 4 games, 5 stickers).
write("record_files", "queue", b"\x00" + record_file(QUEUE))
write("record_files", "queue-insert", b"\x06" + record_file(QUEUE))
write("record_files", "queue-lines", b"\x00" + record_file(QUEUE2))
damaged = bytearray(record_file(QUEUE2))
damaged[40] ^= 0x10
write("record_files", "queue-lines-damaged", b"\x00" + bytes(damaged))
write("record_files", "user", b"\x02" + record_file(USER))
write("record_files", "levels", b"\x03" + record_file(b'{"levelScore":[1,2,0]}'))
write("record_files", "games", b"\x04" + record_file(b'{"gameScoreData":' + GAMES + b',"stage2GameScoreData":null}'))
write("record_files", "stickers", b"\x05" + record_file(b'{"stage1Stickers":null,"stage2Stickers":null,'
                                                         b'"stage3Stickers":null,"stage4Stickers":null}'))
write("record_files", "token", b"\x01" + b'{"Token":"t0k"}')

# json_records: byte 0 picks the record kind, in the order of the list in JsonRecordFuzz.cpp.
for index, name, text in [(7, "sign-in", LOGIN), (7, "sign-in-teacher", TEACHER), (9, "levels", LEVELS),
                          (10, "games", GAMES), (11, "stage2-games", STAGE2_GAMES), (13, "stickers", STICKERS),
                          (22, "user", USER), (19, "book", b'{"levels":[{"level":1,"rewards":[false,true,false]}]}'),
                          (26, "wb-levels", b'{"levels":[{"level":1,"words":[{"word":"sat","sound_file":"sat"}]}]}'),
                          (55, "mm-stage", b'{"levels":[{"level":1,"questions":[]}]}')]:
    write("json_records", name, bytes([index]) + text)

# backend_answers: byte 0 the call, byte 1 the status (0 = 200, 3 = 401, 4 = 500, 5 = 504), then the text.
for name, call, status, text in [("sign-in", 0, 0, LOGIN), ("teacher", 0, 0, TEACHER), ("refused", 0, 3, b'{"message":"Invalid credentials"}'),
                                 ("levels", 1, 0, LEVELS), ("levels-error", 1, 0, b'{"Error":"x"}'), ("games", 2, 0, GAMES),
                                 ("stage2-games", 3, 0, STAGE2_GAMES), ("stickers", 4, 0, STICKERS),
                                 ("level-upload", 5, 0, b'{"data":{"stage":1,"level":1,"level_score":2}}'),
                                 ("game-upload", 6, 4, b"oops"), ("sticker-upload", 7, 0, b'{"data":{}}'),
                                 ("health", 8, 0, b"OK"), ("gateway", 1, 5, b"")]:
    write("backend_answers", name, bytes([call, status]) + text)

# script: whole scripts.
write("script", "sign-in", b"# a learner\nwait-scene LoginScene 10\ntype UsernameField ann\ntype PasswordField ann-pass-1\n"
                           b"click LoginButton\nwait-scene Stage1LevelSelectScene 60\nexpect-text ErrorDialog/Title Oops...\n"
                           b"wait 1.5\nwait-shown ErrorDialog\nquit\n")
write("script", "bad", b"type\nclick X abc\n")
write("script", "play", b"click-when SoundButton_3 60\nclick-until ShortTab Key_1_a 60\ndrop Key_1_a Box/SoundBox_1 60\n"
                        b"swipe-until Ticker_1 hat 30\ntrace Letter 0,0 1,2 3,4\nhold Bubble_1 0.5\n"
                        b"hold-each Bubble 0.6 RewardScene 300\nwait-text Title Well\nexpect-shown Home\nexpect-hidden Home\n")

# user_names: two names split by a NUL (the second also a file name).
for name, data in [("plain", b"ann\x00RewardsStage1.json"), ("teacher", b"tess@school.test\x00UserData.dat"),
                   ("letters", "Jos\u00e9 Mar\u00eda\x00x".encode()), ("climb", b"../ann\x00.."),
                   ("escaped", b"a%2Fb\x00a/b"), ("reserved", b"Queue.dat\x00Queue.dat.x")]:
    write("user_names", name, data)

# settings: byte 0 picks the reader (0 settings file, 1 preferences file, 2 an address, 3 a command line).
write("settings", "settings", b'\x00{"liveBaseUrl":"https://live.quendle.example","releaseBuild":false,'
                              b'"totalTimeoutMs":30000,"videoLinks":{"s1l1a":"https://v.example/1"}}')
write("settings", "preferences", b'\x01{\n    "CurrentUsername": "ann",\n    "ann.PlayedS1Intro": 1\n}')
write("settings", "address", b"\x02https://live.quendle.example/api/learner/login")
write("settings", "loopback", b"\x02http://127.0.0.1:8091/api/learner/score?level=1&stage=1")
write("settings", "options", b"\x03--headless\x00--frames\x00120\x00--backend\x00http://127.0.0.1:1")

CONTENT = os.path.join(HERE, "..", "content")


def content(path: str) -> bytes:
    with open(os.path.join(CONTENT, path), "rb") as f:
        return f.read()


def chunk(kind: bytes, body: bytes, size=None) -> bytes:
    return kind + struct.pack("<I", len(body) if size is None else size) + body + (b"\0" if len(body) % 2 else b"")


def wav(chunks: bytes) -> bytes:
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def ogg_page(granule: int, body: bytes) -> bytes:
    return b"OggS\0\0" + struct.pack("<Q", granule) + b"\0" * 12 + bytes([1, len(body)]) + body


FMT = chunk(b"fmt ", struct.pack("<HHIIHH", 1, 1, 16000, 32000, 2, 16))
VORBIS = b"\x01vorbis" + struct.pack("<IBI", 0, 1, 44100) + b"\0" * 11

# media_headers: byte 0 picks the reader (0 WAV, 1 Ogg, 2 PNG, 3 a side file), then the file.
write("media_headers", "wav", b"\x00" + wav(FMT + chunk(b"data", b"\0" * 16000)))
write("media_headers", "wav-long", b"\x00" + wav(FMT + chunk(b"LIST", b"INFOx" * 2000) + chunk(b"data", b"\x01\x02" * 16000)))
write("media_headers", "wav-wraps", b"\x00" + wav(FMT + chunk(b"LIST", b"", 0xFFFFFFF8) + chunk(b"data", b"\0" * 64)))
write("media_headers", "wav-content", b"\x00" + content("instructions/to.wav"))
write("media_headers", "ogg", b"\x01" + ogg_page(0, VORBIS) + ogg_page(88200, b"\0" * 200))
write("media_headers", "ogg-long", b"\x01" + ogg_page(0, VORBIS) + b"".join(ogg_page(4410 * i, b"\x55" * 250) for i in range(1, 120)))
write("media_headers", "png", b"\x02" + content("Assets/_PROJECT/Sprites/Icons/map_avatar_stage1.png"))
write("media_headers", "length", b"\x03" + b" 2.5\n")
write("media_headers", "length-long", b"\x03" + b"1" * 60 + b".5")

# content: byte 0 the game (0 letter strokes, 1 Word Builder words and keyboard, 2 Sounds and
# Symbols questions and answers, 3 Sound Manipulation sounds, questions and words, 4 Mega
# Match), byte 1 stage - 1 (bits 0-1), activity - 1 (bit 2) and level - 1 (bits 3-7); then the
# documents, NUL between them. The sample content's own documents, tens of kilobytes each.
WB = "Assets/Submodules/QDL_WB/Resources_moved/"
SNS = "Assets/Submodules/QDL_SnS/Addressable_Resources/JSONFiles/"
SM = "Assets/Submodules/QDL_SM/Addressable_Resources/JSONFiles/"
MM = "Assets/Submodules/QDL_MM/JSONFiles/"
write("content", "strokes", b"\x00\x00" + content("Assets/Submodules/QDL_HW/LetterStrokes.json"))
write("content", "wb-stage1", b"\x01\x00" + content(WB + "stage1.json") + b"\0" + content(WB + "keyboard_stage1.json"))
write("content", "sns-stage1", b"\x02\x00" + content(SNS + "questions_stage1.json") + b"\0" + content(SNS + "answers_stage1.json"))
write("content", "sns-stage2", b"\x02\x01" + content(SNS + "questions_stage2.json") + b"\0" + content(SNS + "answers_stage2.json"))
write("content", "sm-stage1", b"\x03\x00" + content(SM + "sounds_stage1.json") + b"\0" + content(SM + "questions_stage1.json") +
      b"\0" + content(SM + "words_stage1.json"))
write("content", "mm-stage1-act1", b"\x04\x00" + content(MM + "stage1_act1.json"))
write("content", "mm-stage1-act2", b"\x04\x04" + content(MM + "stage1_act2.json"))

# secret_entries: byte 0 the entry (0 a password verifier, 1 a name link, 2 the file key, 3 an
# older program's remembered password), then its bytes.
write("secret_entries", "verifier", b"\x00$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
                                    b"Zm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyZm9vYmFyMDA")
write("secret_entries", "link", b"\x01ann")
write("secret_entries", "link-long", b"\x01" + b"n" * 40000)
write("secret_entries", "key", b"\x02" + bytes(range(32)))
write("secret_entries", "password", b"\x03ann-pass-1")
write("secret_entries", "password-long", b"\x03" + b"p\x00" * 20000)

# backend_requests: form bodies as clients send them, and single values, some of them long.
def form(*pairs):
    from urllib.parse import quote
    return "&".join(quote(k, safe="") + "=" + quote(v, safe="") for k, v in pairs).encode()


def wb_record(words):
    items = ",".join('{"word":"w%d","question_datetime":"01/02/2026 10:%02d:%02d"}' % (i, i // 60 % 60, i % 60)
                     for i in range(words))
    return ('{"stage":1,"level":2,"sound_name":"a","attempt_datetime":"01/02/2026 10:00:00",'
            '"words":[' + items + ']}')


write("backend_requests", "login", form(("username", "ann"), ("password", "ann-pass-1")))
write("backend_requests", "sticker", form(("sticker_name", "stage2_level12_oy_4")))
write("backend_requests", "score", form(("stage", "1"), ("stage_score", "-7"), ("level", "3"), ("level_score", "2")))
write("backend_requests", "game", form(("game", "game_wb"), ("game_score", "1"), ("details", wb_record(3))))
write("backend_requests", "mega-match", form(("game", "game_mm"), ("game_score", "0"), ("details",
      '{"stage":3,"level":20,"activity":2,"attempt_datetime":"2026-02-01T10:00:00Z",'
      '"questions":[{"question_datetime":"2026-02-01T10:01:00.5Z"}]}')))
write("backend_requests", "query", b"level=3&stage=1&&=&%zz=%4&+=%2B")
write("backend_requests", "date", b"12/31/2026 23:59:59")
write("backend_requests", "long-record", form(("game", "game_wb"), ("details", wb_record(600))))
write("backend_requests", "long-sticker", form(("sticker_name", "stage2_level1_" + "a" * 40000 + "_1")))
write("backend_requests", "deep-record", ("details=" + "[" * 20000 + "]" * 20000).encode())
write("backend_requests", "long-number", ("stage=" + "9" * 30000).encode())
