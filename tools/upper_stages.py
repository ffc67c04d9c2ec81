"""The levels of stages 3 and 4 for every game, from one list a stage (tools/words/stage3.txt,
tools/words/stage4.txt): each level's twenty words (Word Builder plays them all; Mega Match
asks about some of them), the spellings it teaches (Sounds and Symbols asks for them), and a
word chain that Sound Manipulation finds among the words of this and the earlier stages.
"""
import pathlib

import wordlists
from wordlists import WORDS, Keyboard, ListError, Word, fail, lines_of

LEVELS = {3: 20, 4: 23}  # the levels the hub's maps show on stages 3 and 4
WORDS_A_LEVEL = 20       # Word Builder's level end on stages 3 and 4


class Level:
    def __init__(self, number, sound):
        self.number = number
        self.sound = sound
        self.focus = []
        self.extra = set()
        self.words = []  # (line number, Word)


def stages():
    """The stages above 2 that have a list."""
    return [s for s in LEVELS if (WORDS / f"stage{s}.txt").is_file()]


def read(stage):
    """(file name, {level: Level}, {word name: picture}) of a stage's list, checked against the
    keyboard of the stage and the levels of its map."""
    name = f"stage{stage}.txt"
    keyboard = Keyboard(stage)
    levels, level, pictures = {}, None, {}
    for number, text in lines_of(name):
        head, _, rest = text.partition(" ")
        if head == "level":
            parts = rest.split()
            if len(parts) != 2 or not parts[0].isdigit():
                fail(name, number, '"level N SOUND"')
            level = Level(int(parts[0]), parts[1])
            if level.number in levels:
                fail(name, number, f"level {level.number} twice")
            levels[level.number] = level
            continue
        if level is None:
            fail(name, number, "a line before the first level")
        if head == "focus":
            level.focus = rest.split()
            for key in level.focus:
                if not keyboard.knows(key):
                    fail(name, number, f'focus "{key}" is not on the stage-{stage} keyboard')
            continue
        if head == "extra":  # "extra ow": the spelling says its extra sound in this level's words
            level.extra.update(rest.split())
            continue
        spelling, _, picture = (p.strip() for p in text.partition("="))
        try:
            word = Word(spelling)
        except ValueError as error:
            fail(name, number, str(error))
        for key in word.keys:
            if not keyboard.knows(key):
                fail(name, number, f'key "{key}" is not on the stage-{stage} keyboard')
        if word.text in [w.text for _, w in level.words]:
            fail(name, number, f'"{word.text}" twice in level {level.number}')
        if picture:
            pictures.setdefault(word.name, picture)
        level.words.append((number, word))
    wanted = list(range(1, LEVELS[stage] + 1))
    if sorted(levels) != wanted:
        raise ListError(f"tools/words/{name}: levels {sorted(levels)}, the hub's map shows {wanted}")
    for level in levels.values():
        if len(level.words) != WORDS_A_LEVEL:
            raise ListError(f"tools/words/{name}: level {level.number} has {len(level.words)} words, "
                            f"Word Builder's level end expects {WORDS_A_LEVEL}")
        if not level.focus:
            raise ListError(f"tools/words/{name}: level {level.number} has no focus")
    return name, levels, pictures


def extra_pictures():
    """The pictures the stage lists give their words."""
    out = {}
    for stage in stages():
        out.update(read(stage)[2])
    return out


def picture_key(name):
    """Every game of stages 3 and 4 shows a word's picture and plays its clip from Word
    Builder's folders: one file each, however many games use the word."""
    return wordlists.WB + "QDLSprites/Words/" + name + ".png"


def clip_key(name):
    return wordlists.WB + "Audio/Words/" + name + ".wav"


# ---------------------------------------------------------------------------------------------
# Word Builder


def active_keys(keyboard, used):
    """The level's active keys: every key its words or the earlier levels use, and in each
    consonant group every spelling before an active one (the keyboard fill names a group's
    keys from its first active spelling on, so the active ones come first)."""
    active = set(used)
    groups = {}
    for key in keyboard.order:
        if key in keyboard.consonants:
            groups.setdefault(keyboard.consonants[key]["group"], []).append(key)
    for keys in groups.values():
        last = max((i for i, k in enumerate(keys) if k in active), default=-1)
        active.update(keys[:last + 1])
    return [k for k in keyboard.order if k in active]


def wb_documents(stage2_active):
    """Word Builder's stage-3 and stage-4 documents: {key: document} and [(Word, record)]."""
    documents, words = {}, []
    taught = list(stage2_active)
    for stage in stages():
        name, levels, _ = read(stage)
        keyboard = Keyboard(stage)
        doc = {"stage": stage, "levels": []}
        for number in sorted(levels):
            level = levels[number]
            word_list = []
            for _, word in level.words:
                record = wordlists.wb_word(len(word_list), word, level.sound, keyboard, stage, level.extra)
                word_list.append(record)
                words.append((word, record))
                taught += [k for k in word.keys if k not in taught]
            doc["levels"].append({"level": number, "word_list": word_list,
                                  "active_keys": active_keys(keyboard, taught)})
        documents[wordlists.WB + f"stage{stage}.json"] = doc
    return documents, words


# ---------------------------------------------------------------------------------------------
# Sounds and Symbols


def sns_documents():
    documents = {}
    for stage in stages():
        _, levels, _ = read(stage)
        keyboard = Keyboard(stage)
        questions = {"stage": stage, "levels": []}
        answers_levels, used = [], []
        for number in sorted(levels):
            entry, pool = [], []
            for code in levels[number].focus:
                places = [""]
                if code in keyboard.vowels and keyboard.vowels[code]["position"] == "end":
                    places = ["end of word"]
                elif code in keyboard.vowels:
                    places = ["middle of word"]
                for audio in places:
                    entry.append({"id": len(entry) + 1, "question_text": code + wordlists.SNS_AUDIO_TEXT[audio],
                                  "question_audio": audio, "answer_code": [code],
                                  "category": wordlists.sns_category(code, keyboard, audio)})
                pool += [code] if code not in pool else []
                used += [code] if code not in used else []
            questions["levels"].append({"level": number, "sound_type": "", "questions": entry})
            answers_levels.append({"level": number, "active_sounds": pool})
        documents[wordlists.SNS + f"JSONFiles/questions_stage{stage}.json"] = questions
        documents[wordlists.SNS + f"JSONFiles/answers_stage{stage}.json"] = {
            "stage": stage, "keys": wordlists.sns_keys(stage, used, keyboard), "levels": answers_levels}
    return documents


# ---------------------------------------------------------------------------------------------
# Sound Manipulation


REELS = (3, 5)  # the tickers hold three, four or five reels


def plain(word):
    """A word the reels can make whole: one clap of three to five sounds, no capital."""
    return (len(word.claps) == 1 and REELS[0] <= len(word.keys) <= REELS[1] and not word.capital and not word.empty
            # a split spelling, or a code of Sound Manipulation's own ("y2"), is not what the keys spell
            and not any("-" in k or k[-1:].isdigit() for k in word.keys))


def sm_chain(level, known, stage_words, used):
    """Four words, each one sound changed from the one before (three turns): of the paths among
    `known` (word text -> Word, this and earlier stages), the one with most of the level's own
    words, then of the stage's (`stage_words`), and fewest of those earlier chains `used`."""
    by_length = {}
    for word in known.values():
        if plain(word):
            by_length.setdefault(len(word.keys), []).append(word)
    own = {w.text for _, w in level.words}

    def neighbours(word):
        return sorted((o for o in by_length.get(len(word.keys), [])
                       if o.text != word.text and sum(a != b for a, b in zip(word.keys, o.keys)) == 1),
                      key=lambda w: w.text)

    def worth(path):
        return sum(3 * (w.text in own) + (w.text in stage_words) - 2 * (w.text in used) for w in path)

    # The level's own words start it when they can; else a word of the stages so far that has
    # one of the level's spellings (a level of two-clap words has no word the reels can make).
    starts = [w for _, w in level.words if plain(w)]
    starts += sorted((w for w in known.values() if plain(w) and any(k in level.focus for k in w.keys)),
                     key=lambda w: w.text)
    starts += sorted((w for w in known.values() if plain(w) and w.text in stage_words), key=lambda w: w.text)
    best = None
    for number, start in enumerate(starts):
        if best is not None and number >= len(own):
            break  # a path from the level's own words, or the first found from the others
        stack = [[start]]
        while stack:
            path = stack.pop()
            if len(path) == 4:
                if best is None or worth(path) > worth(best):
                    best = path
                continue
            for step in neighbours(path[-1]):
                if step.text not in [p.text for p in path]:
                    stack.append(path + [step])
    return best


def sm_levels(stage, earlier_words):
    """A stage's chains as Sound Manipulation's list reader gives them: {level: [("active",
    codes), (sound, [("reels", ...)], [(line, text)])]}; `earlier_words` are the Words of the
    stages before, to which each stage's words are added."""
    name, levels, _ = read(stage)
    known = {}
    for word in earlier_words:  # a word of an earlier chain keeps the codes its words document gives it
        known.setdefault(word.text, word)
    for level in levels.values():
        for _, word in level.words:
            known.setdefault(word.text, word)
    stage_words = {w.text for level in levels.values() for _, w in level.words}
    out, used = {}, set()
    for number in sorted(levels):
        chain = sm_chain(levels[number], known, stage_words, used)
        if chain is None:
            raise ListError(f"tools/words/{name}: level {number}: no word chain of four among the words "
                            "(each one sound changed from the one before)")
        used.update(w.text for w in chain)
        reels = []
        for r in range(len(chain[0].keys)):
            codes = []
            for word in chain:
                if word.keys[r] not in codes:
                    codes.append(word.keys[r])
            if len(codes) < 2:  # a reel offers at least two: the next word of another chain there
                other = next((w.keys[r] for w in known.values() if plain(w) and len(w.keys) == len(chain[0].keys)
                              and w.keys[r] not in codes), None)
                codes.append(other or ("a" if codes[0] != "a" else "e"))
            reels.append(" ".join(codes))
        out[number] = [("active", sorted({k for reel in reels for k in reel.split()})),
                       ["", [("reels", [" | ".join(reels)])],
                        [(0, " ".join(w.keys)) for w in chain]]]
    return out


# ---------------------------------------------------------------------------------------------
# Mega Match

SENTENCES = ["I can see a {0}.", "Look at the {0}.", "Here is a {0}.", "This is a {0}."]
SPELLING = "select_the_correct_spelling_pattern"


AFTER_SHORT_VOWEL = ("ck", "tch", "dge")     # and the doubled consonants
AT_THE_START = ("wr", "kn", "wh")
AT_THE_END = ("mb", "le", "el", "ce", "ge", "ve", "se", "ze")


def could_stand(spelling, keys, i):
    """A consonant spelling in the place where English writes it: a doubled consonant, "ck",
    "tch" and "dge" after a short vowel, "wr", "kn" and "wh" first, "mb", "le" and the
    spellings with a silent e last."""
    doubled = len(spelling) == 2 and spelling[0] == spelling[1]
    if doubled or spelling in AFTER_SHORT_VOWEL:
        return i > 0 and keys[i - 1] in wordlists.SHORT_VOWELS
    if spelling in AT_THE_START:
        return i == 0
    if spelling in AT_THE_END:
        return i == len(keys) - 1
    return True


def misspellings(word, keyboard):
    """Two spellings of the word that sound alike but are wrong: a key swapped for another
    spelling of its sound (another key of its vowel column and kind, or of its consonant
    group), else a short vowel swapped for another."""
    out = []
    keys = word.keys
    # The vowels' spellings first, the patterns the levels teach.
    order = sorted(range(len(keys)), key=lambda i: keys[i] not in keyboard.vowels)
    for i in order:
        key = keys[i]
        if key in keyboard.vowels:
            record = keyboard.vowels[key]
            others = [k for k, r in keyboard.vowels.items()
                      if r["group"] == record["group"] and r["type"] == record["type"] and k != key]
        elif key in keyboard.consonants:
            group = keyboard.consonants[key]["group"]
            others = [k for k, r in keyboard.consonants.items() if r["group"] == group and k != key]
        else:
            others = []
        for other in others:
            if not could_stand(other, keys, i):
                continue
            text = Word(" ".join(keys[:i] + [other] + keys[i + 1:])).text
            if text != word.text and text not in out:
                out.append(text)
    if len(out) < 2:  # a vowel of the same kind from another column ("bird": "berd", "burd")
        for i, key in enumerate(keys):
            if key in keyboard.vowels and keyboard.vowels[key]["type"] != "short":
                kind = keyboard.vowels[key]["type"]
                alike = sorted((k for k, r in keyboard.vowels.items() if r["type"] == kind and k != key),
                               key=lambda k: k[-1:] != key[-1:])  # "ir" is mistaken for "er" and "ur" first
                for other in alike:
                    text = Word(" ".join(keys[:i] + [other] + keys[i + 1:])).text
                    if text != word.text and text not in out:
                        out.append(text)
    if len(out) < 2:
        for i, key in enumerate(keys):
            if key in wordlists.SHORT_VOWELS:
                for other in wordlists.SHORT_VOWELS:
                    text = Word(" ".join(keys[:i] + [other] + keys[i + 1:])).text
                    if other != key and text != word.text and text not in out:
                        out.append(text)
    return out[:2]


def mm_documents():
    """Mega Match's stage-3 and stage-4 documents of both activities, and the pictures and
    words they need: {key: document}, [spoken words], [pictures]."""
    documents, spoken, pictures = {}, [], []
    for stage in stages():
        _, levels, _ = read(stage)
        keyboard = Keyboard(stage)
        read_doc = {"stage": stage, "activity": 1, "game_subname": "sentences", "score_thresholds": wordlists.THRESHOLDS,
                    "levels": []}
        spell_doc = {"stage": stage, "activity": 2, "game_subname": "spelling", "score_thresholds": wordlists.THRESHOLDS,
                     "levels": []}
        for number in sorted(levels):
            words = [w for _, w in levels[number].words if not w.capital]
            sentences, spellings = [], []
            for q in range(4):
                word = words[q * 5 % len(words)]
                others = [words[(q * 5 + 1) % len(words)].name, words[(q * 5 + 2) % len(words)].name]
                answers = wordlists.mm_answers(word.name, others, number + q, True)
                for answer in answers:  # the words' own pictures, which Word Builder shows too
                    answer["value"] = picture_key(pathlib.PurePosixPath(answer["value"]).stem)
                sentences.append({"question": q + 1, "question_text": SENTENCES[q].format(word.text), "image": "",
                                  "audio": "", "answers": answers})
                pictures += [word.name] + others
                wrong = misspellings(word, keyboard)
                spellings.append({"question": q + 1, "question_text": "",
                                  "image": picture_key(word.name), "audio": clip_key(word.name),
                                  "answers": wordlists.mm_answers(word.text, wrong, number + q, False)})
                pictures.append(word.name)
                spoken.append(word.name)
            read_doc["levels"].append({"level": number, "answer_type": "image", "instruction": wordlists.READ,
                                       "questions": sentences})
            spell_doc["levels"].append({"level": number, "answer_type": "text", "instruction": SPELLING,
                                        "questions": spellings})
        for activity, doc in ((1, read_doc), (2, spell_doc)):
            documents[wordlists.MM + f"JSONFiles/stage{stage}_act{activity}.json"] = doc
            documents[wordlists.MM + f"JSONFiles/stage{stage}_act{activity}_scoring.json"] = {}
    return documents, spoken, pictures
