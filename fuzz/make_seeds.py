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
