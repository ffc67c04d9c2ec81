#!/usr/bin/python3
"""Clips and pictures that Word Builder's word scene loads and no document names, for the
sample content: Zov's lines (spoken by the content's voice; a line that leads into the word,
such as "The next word is", is followed by the word's own clip in the game), the feedback
jingles (short tunes: rising for a right answer, one per phase, falling for a wrong one), the
faces of the answer buttons, sound boxes, vowel tabs and greyed keys (plain white shapes that
the scene tints; a pressed button has a bold ring), and a background per level of the stage
documents (a drawn landscape, JPEG; level 1's of every stage, which the game alone shows on its
stage screen). The tutorial films are drawn by tools/make_films.py.
Files that exist are kept, unless they are not of the format their key names. The pictures
need python3-pil.

    tools/wb_play_content.py           # write the missing files
    tools/wb_play_content.py --check   # list missing files, exit 1 if any
"""
import json
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
WB = "Assets/Submodules/QDL_WB/Resources_moved/"

# Zov's lines: the key's folder under Animations/ (and its file, where the two differ) and
# what she says.
LINES = {
    # before a word (the word's clip follows)
    "zov_reaction_are you ready for_": "Are you ready for",
    "zov_reaction_now lets build_": "Now let's build",
    "zov_reaction_the next word is_": "The next word is",
    "zov_reaction_now lets spell_": "Now let's spell",
    # clapping
    "zov_reaction_clap the word_": "Clap the word",
    "zov_reaction_how many claps can you hear_": "How many claps can you hear?",
    "zov_reaction_how many claps can you hear in the word_": "How many claps can you hear in the word",
    "zov_reaction_claps_mistake_1": "Not quite. Let's clap it again:",
    "zov_reaction_claps_mistake_2": "Listen carefully, and clap with me:",
    # counting sounds
    "zov_reaction_sounds_say the word_": "Say the word",
    "zov_reaction_how many sounds can you hear_": "How many sounds can you hear?",
    "zov_reaction_sounds_say_": "Say",
    "zov_reaction_sounds_slowly_": "slowly. How many sounds can you hear?",
    "zov_reaction_sounds in clap_instruction_1_how many sounds": "How many sounds are in this clap?",
    ("zov_reaction_sounds in clap_instruction_2_say the clap slowly", "sounds in clap_instruction_2_say the clap slowly"):
        "Say the clap slowly, and count its sounds.",
    "zov_reaction_sounds in clap_mistake_1_tap the clap line": "Tap the clap line to hear it again.",
    "zov_reaction_sounds in clap_mistake_2_say the clap slowly": "Say the clap slowly, then try again.",
    "zov_reaction_sounds in word_mistake_1_1_listen again": "Listen again.",
    ("zov_reaction_sounds in word_mistake_1_2_how many different sounds", "how many different sounds"):
        "How many different sounds can you hear?",
    "zov_reaction_sounds in word_mistake_2_tap the picture": "Tap the picture to hear the word again.",
    # coding sounds
    "zov_coding_say the sound": "Say each sound, and give it a dot.",
    "zov_reaction_coding_instruction_1_select the correct": "Choose the right code for each sound.",
    "zov_reaction_coding_instruction_2_add coding buttons": "Put a code on each sound box.",
    # spelling
    "zov_reaction_adding letters_instruction_1": "Drag the letters into the boxes to spell the word.",
    "zov_reaction_adding letters_instruction_2": "Now spell the word: one sound in each box.",
    "zov_reaction_adding letters_selects vowel or consonant": "This sound is a consonant, not a vowel.",
    "zov_reaction_adding letters_vowels_incorrect tab": "That vowel is on another tab. Try again.",
    "zov_reaction_adding letters_short vowels_C": "That short vowel makes another sound. Listen again.",
    "zov_reaction_adding letters_vowels_C_column error": "That vowel makes another sound. Look in another column.",
    "zov_reaction_adding letters_extra vowels_C": "That one makes another sound. Listen again.",
    "zov_reaction_adding letters_short vowels_D": "Nearly! Listen to the vowel once more.",
    "zov_reaction_adding letters_extra vowels_D": "Nearly! Listen to the sound once more.",
    "zov_reaction_adding letters_consonants_1": "That is not the sound we need. Listen, and try again.",
    "zov_reaction_adding letters_consonants_2": "That makes the right sound, but this word spells it another way.",
    "zov_reaction_adding letters_vowels_B_spelling choice_rare": "That spelling is not used often. Try the usual one.",
    ("zov_reaction_adding letters_vowels_B_spelling choice_common", "adding letters_vowels_B_spelling choice_common"):
        "That is the usual spelling, but this word uses another one.",
    ("zov_reaction_adding letters_vowels_D_correct position incorrect choice_middle", "correct position incorrect choice_middle"):
        "That spelling goes in the middle of words, but this word uses another one.",
    ("zov_reaction_adding letters_vowels_D_correct position incorrect choice_end_v2", "correct position incorrect choice_end_v2"):
        "That spelling fits there, but this word uses another one.",
}

# The six position mistakes: where the dropped spelling is used, where the word needs one.
PLACES = {"middle": "in the middle of words", "word": "as a word on its own", "end": "at the end of words"}
POSITION_ERRORS = [("middle", "word"), ("middle", "end"), ("word", "middle"), ("word", "end"), ("end", "middle"),
                   ("end", "word")]
for number, (dropped, needed) in enumerate(POSITION_ERRORS, 1):
    LINES[f"zov_reaction_adding letters_vowels_position error_{number}"] = (
        f"That spelling is used {PLACES[dropped]}. Here we need one used {PLACES[needed]}.")

# A wrong code: "zov_reaction_coding_select {pressed}_{n}", n the place of the right code among
# the three others.
CODES = [("dot", "a short sound, so it gets a dot"), ("line", "a long sound, so it gets a line"),
         ("smile", "a split sound, so it gets a smile"), ("standalone", "a sound that stands alone")]
for pressed, _ in CODES:
    others = [said for kind, said in CODES if kind != pressed]
    for n, right in enumerate(others, 1):
        LINES[f"zov_reaction_coding_select {pressed}_{n}"] = f"Not a {pressed}. This is {right}."

C5, E5, G5, C6, E6 = 523.25, 659.25, 783.99, 1046.5, 1318.5
JINGLES = {
    "correct_1": [(C5, 0.12), (E5, 0.12), (G5, 0.3)],
    "correct_2": [(E5, 0.12), (G5, 0.12), (C6, 0.3)],
    "correct_3": [(G5, 0.12), (C6, 0.12), (E6, 0.3)],
    "correct_4": [(C5, 0.1), (E5, 0.1), (G5, 0.1), (C6, 0.4)],
    "incorrect": [(392.0, 0.18), (311.1, 0.35)],
}


INK = (60, 60, 80)
# The answer buttons: (picture's name, how many, width, height); their numbers and signs are
# the buttons' own labels, drawn over the face.
BUTTONS = [("wordbuilding_clap_button_{0}", 5, 160, 160), ("wordbuildling_sound_blocks_{0}", 5, 140, 140)]
CODING_BUTTONS = ["wordbuildling_coding_button", "wordbuildling_coding_button_long",
                  "wordbuildling_coding_button_smile", "wordbuildling_coding_button_standalone"]
# The vowel tabs by where they sit: the stage-1 tab alone, the short (left), long (centre) and
# extra (right) tabs of the later stages.
TAB_PLACES = ["stage1", "left", "center", "right"]


def picture(width, height, **look):
    return lambda: scene_media.png_image(scene_media.face(width, height, **look))


def document_levels(stage):
    """The levels of a stage's word document, or none when the stage has no document."""
    path = ROOT / WB / f"stage{stage}.json"
    if not path.is_file():
        return []
    return sorted({level["level"] for level in json.loads(path.read_text(encoding="utf-8"))["levels"]})


def wanted():
    files = []
    for line, text in LINES.items():
        folder, file = line if isinstance(line, tuple) else (line, line)
        files.append((WB + f"Animations/{folder}/{file}.wav", lambda text=text: scene_media.said(text)))
    for jingle, notes in JINGLES.items():
        files.append((WB + f"QDLSprites/Sound Effects/{jingle}.wav", lambda notes=notes: scene_media.melody(notes)))
    sounds = WB + "QDLSprites/Sounds/"
    buttons = [(name.format(n), w, h) for name, count, w, h in BUTTONS for n in range(1, count + 1)]
    buttons += [(name, 160, 140) for name in CODING_BUTTONS]
    for name, w, h in buttons:
        files.append((sounds + name + "_inactive.png", picture(w, h)))
        files.append((sounds + name + "_active.png", picture(w, h, ring=INK)))
    keyboard = WB + "QDLSprites/Keyboard/"
    files.append((keyboard + "textbox.png", picture(100, 100)))
    files.append((keyboard + "large_textbox.png", picture(150, 150)))
    files.append((keyboard + "extra_vowels_or_grey_textbox.png", picture(100, 100, fill=(225, 225, 230))))
    files.append((keyboard + "inactive.png", picture(96, 96, fill=(235, 235, 238), edge=(190, 190, 196))))
    for place in TAB_PLACES:
        tab = keyboard + f"wordbuilding-tab-vowels-extra-isolated-{place}-"
        files.append((tab + "inactive.png", picture(210, 70, fill=(225, 228, 235), radius=20)))
        files.append((tab + "active.png", picture(210, 70, ring=INK, radius=20)))
    for stage in scene_media.STAGE_LOOKS:
        # Level 1's is also the stage's picture on the stage screen of the game alone.
        for level in sorted({1, *document_levels(stage)}):
            key = f"Assets/Submodules/QDL_WB/Resources_moved/QDLSprites/WordBuildingPictures/Stage{stage}/wordbuilding_bg_{level}.jpg"
            files.append((key, scene_media.stage_background(stage, key)))
    return files


if __name__ == "__main__":
    scene_media.run(__doc__, ROOT, wanted, WB)
