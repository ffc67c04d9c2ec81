#!/usr/bin/env python3
"""Placeholder media of the Word Builder word scene: Zov's lines, the feedback jingles and the
tutorial videos, as silent clips of fixed lengths, so that the game times its steps as it will
with the real recordings. Files already there are kept, so real media can replace them.

    tools/wb_play_placeholders.py           # write the missing placeholders
    tools/wb_play_placeholders.py --check   # list the missing ones, exit 1 if any
"""
import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # importing the shared module leaves no cache in the work tree
import placeholders  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
WB = "Assets/Submodules/QDL_WB/Resources_moved/"
SAMPLE_RATE = 2000
LINE_SECONDS = 1.0
JINGLE_SECONDS = 0.5
VIDEO_SECONDS = 3

# Zov's lines, each "Animations/{line}/{line}.wav", or (folder, file) for the few that differ.
LINES = [
    "zov_reaction_are you ready for_", "zov_reaction_now lets build_", "zov_reaction_the next word is_",
    "zov_reaction_now lets spell_",
    # clapping
    "zov_reaction_clap the word_", "zov_reaction_how many claps can you hear_",
    "zov_reaction_how many claps can you hear in the word_", "zov_reaction_claps_mistake_1",
    "zov_reaction_claps_mistake_2",
    # counting
    "zov_reaction_sounds_say the word_", "zov_reaction_how many sounds can you hear_", "zov_reaction_sounds_say_",
    "zov_reaction_sounds_slowly_", "zov_reaction_sounds in clap_instruction_1_how many sounds",
    ("zov_reaction_sounds in clap_instruction_2_say the clap slowly", "sounds in clap_instruction_2_say the clap slowly"),
    "zov_reaction_sounds in clap_mistake_1_tap the clap line", "zov_reaction_sounds in clap_mistake_2_say the clap slowly",
    "zov_reaction_sounds in word_mistake_1_1_listen again", "zov_reaction_sounds in word_mistake_2_tap the picture",
    ("zov_reaction_sounds in word_mistake_1_2_how many different sounds", "how many different sounds"),
    # coding
    "zov_coding_say the sound", "zov_reaction_coding_instruction_1_select the correct",
    "zov_reaction_coding_instruction_2_add coding buttons",
] + [f"zov_reaction_coding_select {kind}_{n}" for kind in ("dot", "line", "smile", "standalone") for n in (1, 2, 3)] + [
    # spelling
    "zov_reaction_adding letters_instruction_1", "zov_reaction_adding letters_instruction_2",
    "zov_reaction_adding letters_selects vowel or consonant", "zov_reaction_adding letters_vowels_incorrect tab",
    "zov_reaction_adding letters_short vowels_C", "zov_reaction_adding letters_vowels_C_column error",
    "zov_reaction_adding letters_extra vowels_C", "zov_reaction_adding letters_short vowels_D",
    "zov_reaction_adding letters_extra vowels_D", "zov_reaction_adding letters_consonants_1",
    "zov_reaction_adding letters_consonants_2", "zov_reaction_adding letters_vowels_B_spelling choice_rare",
    ("zov_reaction_adding letters_vowels_B_spelling choice_common", "adding letters_vowels_B_spelling choice_common"),
    ("zov_reaction_adding letters_vowels_D_correct position incorrect choice_middle",
     "correct position incorrect choice_middle"),
    ("zov_reaction_adding letters_vowels_D_correct position incorrect choice_end_v2",
     "correct position incorrect choice_end_v2"),
] + [f"zov_reaction_adding letters_vowels_position error_{n}" for n in range(1, 7)]

JINGLES = ["correct_1", "correct_2", "correct_3", "correct_4", "incorrect"]
VIDEOS = ["wordbuilding_tutorial1", "wordbuilding_tutorial2", "wordbuilding_tutorial3", "wordbuilding_tutorial4"]

# The smallest file a video reader takes for an MP4 (its type box); the length goes beside it.
MP4_TYPE_BOX = b"\x00\x00\x00\x18ftypisom\x00\x00\x02\x00isomiso2"


def wanted():
    for line in LINES:
        folder, file = line if isinstance(line, tuple) else (line, line)
        yield WB + f"Animations/{folder}/{file}.wav", lambda: placeholders.silent_wav(LINE_SECONDS, SAMPLE_RATE)
    for jingle in JINGLES:
        yield WB + f"QDLSprites/Sound Effects/{jingle}.wav", lambda: placeholders.silent_wav(JINGLE_SECONDS, SAMPLE_RATE)
    for video in VIDEOS:
        yield WB + f"Videos/{video}.mp4", lambda: MP4_TYPE_BOX
        yield WB + f"Videos/{video}.mp4.length", lambda: f"{VIDEO_SECONDS}\n".encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only list what is missing")
    args = parser.parse_args()
    missing = placeholders.write_missing(ROOT, wanted(), args.check, prefix=WB)
    return placeholders.report(missing, args.check)


if __name__ == "__main__":
    sys.exit(main())
