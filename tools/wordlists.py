"""Reading the plain word lists in tools/words/ and turning them into the games' documents.

Every list is a text file of lines; "#" starts a comment, blank lines are ignored. The list
formats are described at the top of each file. A word is written as its spelling keys, one
key per sound ("sh i p"), "|" between claps, "_" for an empty reel cell (Sound Manipulation),
a capital first key for a name ("P a t") and "^" after a single vowel letter that says its
long sound on its own ("t a^ | b le").
"""
import json
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
WORDS = HERE / "words"
CONTENT = HERE.parent / "content"

WB = "Assets/Submodules/QDL_WB/Resources_moved/"
SNS = "Assets/Submodules/QDL_SnS/Addressable_Resources/"
SM = "Assets/Submodules/QDL_SM/Addressable_Resources/"
MM = "Assets/Submodules/QDL_MM/"

SHORT_VOWELS = ["a", "e", "i", "o", "u"]
LEVELS = {1: 11, 2: 14}  # the levels the hub's maps show on stages 1 and 2
# The hub's sound lists of the stage-2 levels, in the hub's order.
STAGE2_SOUNDS = {
    1: ["sh", "ch", "th", "ng"], 2: ["oo", "ai"], 3: ["ou", "ow"], 4: ["ai", "ay", "a-e"], 5: ["ar", "or"],
    6: ["ee", "ea"], 7: ["ll", "le", "y"], 8: ["nk"], 9: ["i-e", "y", "igh"], 10: ["o-e", "oa", "ow"],
    11: ["u-e", "ue", "ew"], 12: ["oioy", "ck"], 13: ["irer", "ur"], 14: ["allaw"],
}
SNS_AUDIO_TEXT = {"": "", "middle of word": " in the middle of words", "end of word": " at the end of words",
                  "end of clap": " at the end of a clap"}


class ListError(Exception):
    """A line of a word list that cannot be read; the message names the file and line."""


def lines_of(name):
    """(line number, text) of every line of a list that is not blank or a comment."""
    path = WORDS / name
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        text = raw.split("#", 1)[0].strip()
        if text:
            yield number, text


def fail(name, number, message):
    raise ListError(f"tools/words/{name}:{number}: {message}")


def read_keyboard(stage):
    doc = json.loads((CONTENT / WB / f"keyboard_stage{stage}.json").read_text(encoding="utf-8"))
    return doc


class Keyboard:
    """The keys of a Word Builder keyboard document: which are vowels, of what kind."""

    def __init__(self, stage):
        doc = read_keyboard(stage)
        self.vowels = {k["key"]: k for k in doc["vowels"]}
        self.consonants = {k["key"]: k for k in doc["consonants"]}
        self.order = [k["key"] for k in doc["vowels"]] + [k["key"] for k in doc["consonants"]]

    def knows(self, key):
        return key in self.vowels or key in self.consonants

    def is_vowel(self, key):
        return key in self.vowels


# ---------------------------------------------------------------------------------------------
# Words


class Word:
    """A word as its spelling keys grouped by clap. `keys` are lower case; `text` is the word
    as written (a split key "a-e" puts its "e" after the next key)."""

    def __init__(self, spelling):
        self.claps = []
        self.stand_alone = set()  # positions (over the whole word) of single vowels said long
        self.empty = []           # positions of empty reel cells (Sound Manipulation)
        position = 0
        for clap in spelling.split("|"):
            keys = []
            for token in clap.split():
                if token == "_":
                    self.empty.append(position + len(keys))
                    continue
                if token.endswith("^"):
                    token = token[:-1]
                    self.stand_alone.add(position + len(keys))
                keys.append(token)
            if not keys:
                raise ValueError("a clap without keys")
            self.claps.append(keys)
            position += len(keys)
        self.capital = self.claps[0][0][:1].isupper()
        self.claps = [[k.lower() for k in clap] for clap in self.claps]

    @property
    def keys(self):
        return [k for clap in self.claps for k in clap]

    @property
    def text(self):
        out, pending = "", ""
        for key in self.keys:
            if "-" in key:
                first, second = key.split("-", 1)
                out += first
                pending = second
                continue
            out += key.rstrip("0123456789")  # a Sound Manipulation code such as "y2" is written "y"
            out += pending
            pending = ""
        out += pending
        return out[:1].upper() + out[1:] if self.capital else out

    @property
    def name(self):
        return self.text.lower()

    def clap_texts(self):
        """The letters of each clap, for the syllable clips."""
        texts = []
        for clap in self.claps:
            texts.append(Word(" ".join(clap)).text)
        return texts


def categories_of(keys, keyboard, stand_alone=(), extra=(), last_clap=True):
    """The spelling category of each sound of a one-clap group of keys: the vowel (or a
    vowel-less clap's "le") is its nucleus; consonants before it begin, after it end the clap;
    a consonant beside another consonant on its side is part of a cluster. A long vowel that
    ends the word (the last clap's last key) is an end-of-word spelling."""
    nucleus = next((i for i, k in enumerate(keys) if keyboard.is_vowel(k)), None)
    if nucleus is None:
        nucleus = next((i for i, k in enumerate(keys) if k == "le"), len(keys))
    out = []
    for i, key in enumerate(keys):
        if keyboard.is_vowel(key):
            out.append(vowel_category(key, keyboard.vowels[key], i in stand_alone,
                                      last_clap and i == len(keys) - 1, key in extra))
            continue
        if key == "le" and i == nucleus:
            out.append("CD_END")
            continue
        side = "BEG" if i < nucleus else "END"
        same_side = range(0, nucleus) if i < nucleus else range(nucleus + 1, len(keys))
        neighbours = [j for j in (i - 1, i + 1) if j in same_side and not keyboard.is_vowel(keys[j])]
        if len(key) > 1:
            out.append("CD_" + side)
        elif neighbours:
            out.append("CC_" + side)
        else:
            out.append("C_" + side)
    return out


def vowel_category(key, record, stand_alone, at_end, extra):
    if record["type"] == "short" and not stand_alone:
        return "SV_RARE" if record["value"] == "rare" else "SV_COM"
    if stand_alone or key == "y":
        return "LV_COM_SA"
    if record["type"] == "extra" or extra:
        return "EV_RARE" if record["value"] == "rare" else "EV_COM"
    if record["value"] == "rare":
        return "LV_RARE"
    if "-" in key:
        return "LV_COM_MID"
    return "LV_COM_ENDW" if at_end or record["position"] == "end" else "LV_COM_MID"


def sound_code(key, keyboard, stage, stand_alone):
    """The coding digit of a sound: 1 short (every sound on stage 1), 2 a sound written with
    several letters, 3 a split vowel, 4 a single vowel letter that says its long sound."""
    if stage == 1:
        return "1"
    if "-" in key:
        return "3"
    if stand_alone or key == "y":
        return "4"
    if keyboard.is_vowel(key) and keyboard.vowels[key]["type"] == "short":
        return "1"
    return "2" if len(key) > 1 else "1"


# ---------------------------------------------------------------------------------------------
# Word Builder


def read_sectioned(name, stage, word_lines=True):
    """Levels of a list: {level: [(sound, flags, [(line number, text)])]}. Stage 1 lists have
    one unnamed section a level; stage-2 lists one per "sound" line."""
    levels, level, section = {}, None, None
    for number, text in lines_of(name):
        head, _, rest = text.partition(" ")
        if head == "level":
            level = int(rest)
            if level in levels:
                fail(name, number, f"level {level} twice")
            levels[level] = []
            section = None
            if stage == 1:
                section = ["", [], []]
                levels[level].append(section)
            continue
        if level is None:
            fail(name, number, "a line before the first level")
        if head == "sound":
            parts = rest.split()
            section = [parts[0], parts[1:], []]
            levels[level].append(section)
            continue
        if head in ("keys", "reels", "active"):
            section_meta(levels[level], section, head, rest.split(), name, number)
            continue
        if section is None:
            fail(name, number, "a line before the level's first sound")
        section[2].append((number, text))
    return levels


def read_stage_list(game, stage):
    """The list of a game's stage ("wb", "sns", "sm"): its file name and its levels, which must
    be those of the hub's map (on stage 2 with the hub's sounds)."""
    name = f"{game}_stage{stage}.txt"
    levels = read_sectioned(name, stage)
    check_levels(name, stage, levels)
    return name, levels


def section_meta(level_sections, section, head, values, name, number):
    target = section if section is not None else None
    if head == "active" and (target is None or not level_sections or target is level_sections[0] and not target[2]):
        level_sections.append(("active", values))
        return
    if target is None:
        fail(name, number, f'"{head}" before the level\'s first sound')
    target[1].append((head, values))


def wb_documents():
    documents, words = {}, []
    stage1_keys = []
    for stage in (1, 2):
        keyboard = Keyboard(stage)
        name, levels = read_stage_list("wb", stage)
        doc = {"stage": stage, "levels": []}
        taught = []
        for level in sorted(levels):
            sections = [s for s in levels[level] if s[0] != "active"]
            word_list = []
            for sound, flags, lines in sections:
                extra = set()
                for flag in flags:
                    if flag == "extra":  # "sound ow extra": the vowel says an extra sound here
                        extra.add(sound)
                    elif isinstance(flag, tuple) and flag[0] == "keys":
                        taught += [k for k in flag[1] if k not in taught]
                for number, text in lines:
                    try:
                        word = Word(text)
                    except ValueError as error:
                        fail(name, number, str(error))
                    for key in word.keys:
                        if not keyboard.knows(key):
                            fail(name, number, f'key "{key}" is not on the stage-{stage} keyboard')
                    record = wb_word(len(word_list), word, sound, keyboard, stage, extra)
                    word_list.append(record)
                    words.append((word, record))
                    if stage == 2:
                        taught += [k for k in word.keys if k not in taught]
            if stage == 1:
                active = list(taught)
                for record in word_list:
                    for key in record["word_building"]:
                        if key not in active:
                            fail(name, 0, f'level {level}: "{key}" of "{record["word"]}" is not among the keys so far')
                stage1_keys = list(taught)
            else:
                base = stage1_keys + ["j", "v", "w", "x", "z"]
                wanted = set(base) | set(taught)
                active = [k for k in keyboard.order if k in wanted]
            doc["levels"].append({"level": level, "word_list": word_list, "active_keys": active})
        documents[WB + f"stage{stage}.json"] = doc
    return documents, words


def wb_word(index, word, sound, keyboard, stage, extra):
    codes, categories = [], []
    position = 0
    for number, clap in enumerate(word.claps, start=1):
        stand = {i - position for i in word.stand_alone if position <= i < position + len(clap)}
        codes.append("".join(sound_code(k, keyboard, stage, i in stand) for i, k in enumerate(clap)))
        categories += categories_of(clap, keyboard, stand, extra, last_clap=number == len(word.claps))
        position += len(clap)
    return {
        "id": index, "word": word.text, "claps": len(word.claps), "sounding": ",".join(codes),
        "word_building": word.keys,
        "image_file": WB + "QDLSprites/Words/" + word.name + ".png",
        "sound_file": WB + "Audio/Words/" + word.name + ".wav",
        "sound_type": sound, "categories": categories,
    }


def check_levels(name, stage, levels):
    wanted = list(range(1, LEVELS[stage] + 1))
    if sorted(levels) != wanted:
        raise ListError(f"tools/words/{name}: levels {sorted(levels)}, the hub's map shows {wanted}")
    if stage == 2:
        for level, sections in levels.items():
            sounds = [s[0] for s in sections if s[0] != "active"]
            if sounds != STAGE2_SOUNDS[level]:
                raise ListError(f"tools/words/{name}: level {level} has the sounds {sounds}, "
                                f"the hub lists {STAGE2_SOUNDS[level]}")


# ---------------------------------------------------------------------------------------------
# Sounds and Symbols


def sns_category(code, keyboard, audio):
    if code in keyboard.vowels:
        record = keyboard.vowels[code]
        at_end = audio == "end of word" or record["position"] == "end"
        return vowel_category(code, record, False, at_end, False)
    return "CD_CONS" if len(code) > 1 else "C_CONS"


SNS_CONSONANTS = "s t p n m d g c k r h b f l".split()


def sns_documents():
    documents = {}
    keyboard = Keyboard(2)
    for stage in (1, 2):
        name, levels = read_stage_list("sns", stage)
        questions = {"stage": stage, "levels": []}
        answers_levels, used = [], []
        for level in sorted(levels):
            pool = []
            for sound, _, lines in levels[level]:
                entry = []
                for number, text in lines:
                    fields = [f.strip() for f in text.split("|")]
                    codes = fields[0].split()
                    audio = fields[1] if len(fields) > 1 else ""
                    if audio not in SNS_AUDIO_TEXT:
                        fail(name, number, f'unknown place "{audio}"')
                    category = fields[2] if len(fields) > 2 and fields[2] else sns_category(codes[0], keyboard, audio)
                    entry.append({"id": len(entry) + 1, "question_text": " or ".join(codes) + SNS_AUDIO_TEXT[audio],
                                  "question_audio": audio, "answer_code": codes, "category": category})
                    pool += [c for c in codes if c not in pool]
                    used += [c for c in codes if c not in used]
                questions["levels"].append({"level": level, "sound_type": sound, "questions": entry})
            answers_levels.append({"level": level, "active_sounds": pool})
        keys = sns_keys(stage, used, keyboard)
        documents[SNS + f"JSONFiles/questions_stage{stage}.json"] = questions
        documents[SNS + f"JSONFiles/answers_stage{stage}.json"] = {"stage": stage, "keys": keys,
                                                                   "levels": answers_levels}
    return documents


def sns_keys(stage, used, keyboard):
    """The code vocabulary: the short vowels, the stage's other vowel codes (column, kind and
    value as on the Word Builder keyboard), then the consonants."""
    keys = []

    def add(code, group, kind, value):
        keys.append({"key": code, "character": code, "group": group, "sound": SNS + "Sounds/" + code + ".wav",
                     "type": kind, "position": "", "value": value})

    for group, vowel in enumerate(SHORT_VOWELS, start=1):
        add(vowel, group, "short", "common")
    for code in used:
        if code in keyboard.vowels and code not in SHORT_VOWELS:
            record = keyboard.vowels[code]
            add(code, record["group"], record["type"], record["value"])
    consonants = list(SNS_CONSONANTS) + [c for c in used if c not in SNS_CONSONANTS and c not in keyboard.vowels]
    for group, code in enumerate(consonants, start=6):
        add(code, group, "consonant", "common")
    return keys


# ---------------------------------------------------------------------------------------------
# Sound Manipulation


def sm_code(key):
    return key if key[-1:].isdigit() else key + "1"


def sm_letters(code):
    return code.rstrip("0123456789")


def sm_documents(earlier_wb=()):
    """Sound Manipulation's documents; the chains of stages 3 and 4 are found among the words
    of the earlier stages' chains and `earlier_wb`, Word Builder's (Word, record) of stages 1 and 2."""
    documents, chain_words = {}, []
    earlier = {}  # word text -> stage of the words document that holds it
    import upper_stages
    for stage in [1, 2] + upper_stages.stages():
        keyboard = Keyboard(max(stage, 2))
        if stage <= 2:
            name, levels = read_stage_list("sm", stage)
        else:
            name = f"stage{stage}.txt"
            levels = upper_stages.sm_levels(stage, chain_words + [w for w, _ in earlier_wb])
        questions = {"stage": stage, "levels": []}
        sounds_levels, words, used = [], [], []
        next_id = 1
        for level in sorted(levels):
            active = []
            for item in levels[level]:
                if item[0] == "active":
                    active = [sm_code(k) for k in item[1]]
            sounds_levels.append({"level": level, "active_sounds": active})
            used += [c for c in active if c not in used]
            for sound, meta, lines in (s for s in levels[level] if s[0] != "active"):
                reels = None
                for head, values in meta:
                    if head == "reels":
                        reels = [[sm_code(k) for k in reel.split()] for reel in " ".join(values).split("|")]
                if reels is None:
                    fail(name, lines[0][0] if lines else 0, "a chain without its reels")
                chain, previous = [], None
                for number, text in lines:
                    word = Word(text)
                    codes = [sm_code(k) for k in word.keys]
                    cells = list(codes)
                    for position in word.empty:
                        cells.insert(position, "empty")
                    if len(cells) != len(reels):
                        fail(name, number, f"{len(cells)} cells for {len(reels)} reels")
                    for r, cell in enumerate(cells):
                        if cell != "empty" and sm_letters(cell) not in [sm_letters(c) for c in reels[r]]:
                            fail(name, number, f'reel {r + 1} does not offer "{cell}"')
                    categories = []
                    if previous is not None:
                        word_categories = categories_of([sm_letters(k) for k in word.keys], keyboard,
                                                        word.stand_alone)
                        plain = [i for i, c in enumerate(cells) if c != "empty"]
                        for r, (a, b) in enumerate(zip(previous, cells)):
                            if sm_letters(a) != sm_letters(b):
                                if b == "empty":
                                    fail(name, number, "a change into an empty cell")
                                categories.append(word_categories[plain.index(r)])
                        if not categories:
                            fail(name, number, "the same word as the one before")
                    previous = cells
                    holder = earlier.get(word.text, stage)
                    if holder == stage and word.text not in [w["word"] for w in words]:
                        words.append({"id": len(words) + 1, "word": word.text, "claps": 1,
                                      "sounding": "-".join(sm_letters(c) for c in codes), "word_building": codes,
                                      "image_file": SM + "Sprites/Words/" + word.name + ".png" if stage <= 2
                                      else upper_stages.picture_key(word.name),
                                      "sound_file": SM + "Audio/Words/" + word.name + ".wav" if stage <= 2
                                      else upper_stages.clip_key(word.name),
                                      "sound_type": sound})
                        chain_words.append(word)
                    chain.append({"id": next_id, "word": word.text, "stage": holder, "empty_columns": word.empty,
                                  "categories": categories})
                    next_id += 1
                    used += [c for c in codes if c not in used]
                for reel in reels:
                    if len(reel) < 2:
                        fail(name, lines[0][0], "a reel needs two codes besides its empty cell")
                    used += [c for c in reel if c not in used]
                questions["levels"].append({"level": level, "sound_type": sound, "questions": chain,
                                            "slot_options": [{"slot_codes": reel} for reel in reels]})
        for w in words:
            earlier.setdefault(w["word"], stage)
        documents[SM + f"JSONFiles/sounds_stage{stage}.json"] = {"stage": stage, "keys": sm_keys(used, keyboard),
                                                                 "levels": sounds_levels}
        documents[SM + f"JSONFiles/questions_stage{stage}.json"] = questions
        documents[SM + f"JSONFiles/words_stage{stage}.json"] = {"stage": stage, "words": words}
    return documents, chain_words


SM_CONSONANTS = "b c d f g h j k l m n p r s t v w x z".split()


def sm_keys(used, keyboard):
    """The code vocabulary: short vowels, single consonants, then the stage's other codes."""
    keys = []

    def add(code, group, kind):
        letters = sm_letters(code)
        keys.append({"key": code, "character": letters, "group": group, "sound": letters, "type": kind,
                     "position": "", "value": "common"})

    for group, vowel in enumerate(SHORT_VOWELS, start=1):
        add(vowel + "1", group, "short")
    for consonant in SM_CONSONANTS:
        add(consonant + "1", 6, "consonant")
    known = {k["key"] for k in keys}
    for code in used:
        if code in known or code == "empty":
            continue
        letters = sm_letters(code)
        if "-" in letters:
            add(code, keyboard.vowels[letters]["group"], "split")
        elif letters in keyboard.vowels:
            add(code, keyboard.vowels[letters]["group"], keyboard.vowels[letters]["type"])
        else:
            add(code, 7, "digraph")
        known.add(code)
    return keys


# ---------------------------------------------------------------------------------------------
# Mega Match

THRESHOLDS = [{"threshold": 0.5}, {"threshold": 0.7}, {"threshold": 0.9}]
SELECT = "select_the_correct_answer"
READ = "read_the_sentence_and_then_find_the_correct_picture"


def mm_answers(correct, others, index, picture):
    values = list(others)
    values.insert(index % (len(values) + 1), correct)
    return [{"answer": i + 1, "value": MM + "Sprites/Pictures/" + v + ".png" if picture else v,
             "correct": v == correct} for i, v in enumerate(values)]


def mm_documents():
    documents, words, pictures = {}, [], []
    # Activity 1 of stage 1: a picture and its spoken word; the answers are words.
    name = "mm_stage1_act1.txt"
    levels = read_sectioned(name, 1)
    check_levels(name, 1, levels)
    doc = {"stage": 1, "activity": 1, "game_subname": "words", "score_thresholds": THRESHOLDS, "levels": []}
    for level in sorted(levels):
        questions = []
        for number, text in levels[level][0][2]:
            word, _, others = (p.strip() for p in text.partition("|"))
            if not 1 <= len(others.split()) <= 3:
                fail(name, number, "one to three other words")
            questions.append({"question": len(questions) + 1, "question_text": "",
                              "image": MM + "Sprites/Pictures/" + word + ".png",
                              "audio": MM + "Audio/Words/" + word + ".wav",
                              "answers": mm_answers(word, others.split(), level + len(questions), False)})
            words.append(word)
            pictures.append(word)
        doc["levels"].append({"level": level, "answer_type": "text", "instruction": SELECT, "questions": questions})
    documents[MM + "JSONFiles/stage1_act1.json"] = doc

    # Activity 2 of stage 1 (from level 5) and activity 1 of stage 2: sentences, picture answers.
    for stage, activity, name in ((1, 2, "mm_stage1_act2.txt"), (2, 1, "mm_stage2_act1.txt")):
        levels = read_sectioned(name, stage)
        wanted = list(range(5, 12)) if stage == 1 else list(range(1, 15))
        if sorted(levels) != wanted:
            raise ListError(f"tools/words/{name}: levels {sorted(levels)}, expected {wanted}")
        if stage == 2:
            check_levels(name, 2, levels)
        doc = {"stage": stage, "activity": activity, "game_subname": "sentences", "score_thresholds": THRESHOLDS,
               "levels": []}
        for level in sorted(levels):
            sets = []
            for sound, _, lines in levels[level]:
                questions = []
                for number, text in lines:
                    fields = [p.strip() for p in text.split("|")]
                    if len(fields) != 3 or not fields[2]:
                        fail(name, number, "sentence | picture | other pictures")
                    sentence, correct, others = fields[0], fields[1], fields[2].split()
                    if len(others) > 3:
                        fail(name, number, "at most three other pictures")
                    questions.append({"question": len(questions) + 1, "question_text": sentence, "image": "",
                                      "audio": "", "answers": mm_answers(correct, others, level + len(questions),
                                                                         True)})
                    pictures += [correct] + others
                sets.append((sound, questions))
            entry = {"level": level, "answer_type": "image", "instruction": READ}
            if stage == 1:
                entry["questions"] = sets[0][1]
            else:
                entry["sounds"] = [{"sound": s, "questions": q} for s, q in sets]
            doc["levels"].append(entry)
        documents[MM + f"JSONFiles/stage{stage}_act{activity}.json"] = doc
    for stage, activity in ((1, 1), (1, 2), (2, 1)):
        documents[MM + f"JSONFiles/stage{stage}_act{activity}_scoring.json"] = {}
    return documents, words, pictures


def all_documents():
    """Every document the tools write, by asset key, and what their media need."""
    import upper_stages
    wb, wb_words = wb_documents()
    stage2_active = wb[WB + "stage2.json"]["levels"][-1]["active_keys"]
    wb_upper, wb_upper_words = upper_stages.wb_documents(stage2_active)
    sm, sm_words = sm_documents(wb_words)
    mm, mm_words, mm_pictures = mm_documents()
    mm_upper, upper_spoken, upper_pictures = upper_stages.mm_documents()
    documents = {**wb, **wb_upper, **sns_documents(), **upper_stages.sns_documents(), **sm, **mm, **mm_upper}
    return documents, {"wb": wb_words, "wb_upper": wb_upper_words, "sm": sm_words, "mm_words": mm_words + upper_spoken,
                       "mm_pictures": mm_pictures + upper_pictures}
