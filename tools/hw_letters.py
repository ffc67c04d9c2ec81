#!/usr/bin/env python3
"""Handwriting's sample content: the letters document "Letters" (stage 1's eleven levels, six
letters each, level 1 being s a t p i n), the stroke document
"Assets/Submodules/QDL_HW/LetterStrokes.json" with the traceable shape of every letter, the
two spoken prompts and one clip per letter sound (spoken by the content's voice through
tools/scene_media.py; needs espeak-ng and sox).

Each letter is described below as a child is taught to write it: where the pencil starts,
the lines and curves it follows, and where each step of the tracing ends (a checkpoint).
Shapes are lower-case letterforms in the letter's own units: a 640 x 742 box with its origin
at the centre and y up, the baseline at y = -170, the top of small letters at y = 110, tall
letters reaching y = 320 and tails y = -330. The tool checks what the game needs of a shape
(steps per letter, strokes per letter, checkpoints well apart) before it writes anything.

    tools/hw_letters.py           # write the documents, and the clips that are missing
    tools/hw_letters.py --check   # exit 1 when a document is out of date or a clip is missing
"""
import argparse
import json
import math
import pathlib
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scene_media  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content"
STROKES_KEY = "Assets/Submodules/QDL_HW/LetterStrokes.json"
PROMPTS = {
    "Assets/Submodules/QDL_HW/Audio/time_to_write.wav": "Time to write!",
    "Assets/Submodules/QDL_HW/Audio/lets_practice_again.wav": "Let's practise again!",
}
# Letter sound clips by their plain keys, with what espeak-ng says for each.
SOUNDS = {
    "a_short": "[[a]]", "b1": "[[b@]]", "c1": "[[k@]]", "d1": "[[d@]]", "e_short": "[[E]]", "f1": "[[f:::]]",
    "g1": "[[g@]]", "h1": "[[h@]]", "i_short": "[[I]]", "j1": "[[dZ@]]", "l1": "[[l:::]]", "m1": "[[m:::]]",
    "n1": "[[n:::]]", "o_short": "[[0]]", "p1": "[[p@]]", "qu1": "[[kw@]]", "r1": "[[r:::]]", "s1": "[[s:::]]",
    "t1": "[[t@]]", "u_short": "[[V]]", "v1": "[[v:::]]", "w1": "[[w@]]", "x1": "[[ks]]", "y1": "[[j@]]",
    "z1": "[[z:::]]",
}
LEVELS = [
    "SATPIN", "CKEHRM", "DGOULF", "BJZWVY", "XQSATP", "INCKEH",
    "RMDGOU", "LFBJZW", "VYXQAS", "TIPNMD", "GOCKBH",
]

# Steps per letter and the split between the markers, as the game traces them.
MAX_STEPS = dict(A=3, B=4, C=2, D=3, E=3, F=3, G=4, H=3, I=2, J=3, K=3, L=1, M=5, N=3, O=2, P=4, Q=4, R=3,
                 S=4, T=3, U=3, V=2, W=4, X=2, Y=5, Z=3)
FIRST_STROKE = dict(X=1, I=1, K=1, J=2, F=2, T=2)
DOTTED = {"I", "J"}
# A marker touches a checkpoint once its centre is within this many letter units of the
# checkpoint's centre on both axes (half the checkpoint's 56-unit box and the marker's 24-unit
# radius): a step ends that far before its end point. A checkpoint must lie beyond that reach
# wherever the marker can be when the checkpoint appears, or it would be touched at once.
REACH = 28 + 24
MARGIN = 8

BASE, XHEIGHT, TALL, TAIL = -170, 110, 320, -330
MID = (BASE + XHEIGHT) / 2  # the middle of small letters' bowls
BOWL = (XHEIGHT - BASE) / 2


class Stroke:
    """A path the finger follows, from `start`; step() ends a step at the path's last point."""

    def __init__(self, start):
        self.points = [tuple(start)]
        self.steps = []

    def line(self, to, spacing=20):
        x0, y0 = self.points[-1]
        n = max(1, math.ceil(math.dist((x0, y0), to) / spacing))
        for i in range(1, n + 1):
            self.points.append((x0 + (to[0] - x0) * i / n, y0 + (to[1] - y0) * i / n))
        return self

    def arc(self, centre, radius, start_deg, end_deg, spacing=15):
        """Along a circle from one angle to another (counter-clockwise when end > start); the
        path first goes straight to the arc's start if it is not there."""
        cx, cy = centre
        at = lambda a: (cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a)))
        if math.dist(self.points[-1], at(start_deg)) > 1:
            self.line(at(start_deg))
        length = abs(end_deg - start_deg) / 180 * math.pi * radius
        n = max(2, math.ceil(length / spacing))
        for i in range(1, n + 1):
            self.points.append(at(start_deg + (end_deg - start_deg) * i / n))
        return self

    def step(self):
        self.steps.append(len(self.points) - 1)
        return self


def at(centre, radius, deg):
    return (centre[0] + radius * math.cos(math.radians(deg)), centre[1] + radius * math.sin(math.radians(deg)))


def round_bowl(centre, stem_x, stem_top, stem_bottom, tail=None):
    """a, d, g, q: round the bowl from its top right, anticlockwise, then up and down the stem."""
    s = Stroke(at(centre, BOWL, 60))
    s.arc(centre, BOWL, 60, 180).step()
    s.arc(centre, BOWL, 180, 360).step()
    s.line((stem_x, stem_top)).line((stem_x, stem_bottom)).step()
    if tail:
        tail(s)
    return s


def stem_and_bowl(stem_top, stem_bottom):
    """b, p: down the stem, back up, then round the bowl clockwise to close it at the stem."""
    centre = (0, MID)
    s = Stroke((-BOWL + 10, stem_top)).line((-BOWL + 10, stem_bottom)).step()
    s.line((-BOWL + 10, MID + 50)).step()
    s.arc(centre, BOWL, 159, 0).step()
    s.arc(centre, BOWL, 0, -160).step()
    return s


def arches(left, right, count):
    """n, m, h: down, back up, then over each arch and down."""
    width = (right - left) / count
    s = Stroke((left, XHEIGHT)).line((left, BASE)).step()
    for i in range(count):
        x = left + i * width
        s.line((x, MID + 40)).step()
        s.arc((x + width / 2, MID + 40), width / 2, 180, 0).line((x + width, BASE)).step()
    return s


def hook(s, x, bottom):
    """A tail curling round to the left at the bottom of a descender."""
    s.arc((x - 80, bottom), 80, 0, -170).step()


def letters():
    c = (0, MID)
    out = {}
    out["A"] = [round_bowl((-10, MID), 130, XHEIGHT, BASE)]
    out["B"] = [stem_and_bowl(TALL, BASE)]
    out["C"] = [Stroke(at(c, BOWL, 50)).arc(c, BOWL, 50, 180).step().arc(c, BOWL, 180, 310).step()]
    out["D"] = [round_bowl((-10, MID), 130, TALL, BASE)]
    out["E"] = [Stroke((-BOWL, MID)).line((BOWL, MID)).step().arc(c, BOWL, 0, 180).step().arc(c, BOWL, 180, 320).step()]
    out["F"] = [Stroke(at((60, 240), 70, 30)).arc((60, 240), 70, 30, 180).step().line((-10, BASE)).step(),
                Stroke((-110, XHEIGHT)).line((100, XHEIGHT)).step()]
    g = round_bowl((-10, MID), 130, XHEIGHT, -250)
    hook(g, 130, -250)
    out["G"] = [g]
    out["H"] = [Stroke((-130, TALL)).line((-130, BASE)).step().line((-130, MID + 40)).step()
                .arc((0, MID + 40), 130, 180, 0).line((130, BASE)).step()]
    out["I"] = [Stroke((0, XHEIGHT)).line((0, BASE)).step()]
    j = Stroke((40, XHEIGHT)).line((40, -240)).step()
    hook(j, 40, -240)
    out["J"] = [j]
    out["K"] = [Stroke((-120, TALL)).line((-120, BASE)).step(),
                Stroke((110, XHEIGHT)).line((-110, -30)).step().line((120, BASE)).step()]
    out["L"] = [Stroke((0, TALL)).line((0, BASE)).step()]
    out["M"] = [arches(-200, 200, 2)]
    out["N"] = [arches(-130, 130, 1)]
    out["O"] = [Stroke((0, XHEIGHT)).arc(c, BOWL, 90, 270).step().arc(c, BOWL, 270, 450).step()]
    out["P"] = [stem_and_bowl(XHEIGHT, TAIL)]
    out["Q"] = [round_bowl((-10, MID), 130, XHEIGHT, TAIL, lambda s: s.line((230, -250)).step())]
    out["R"] = [Stroke((-100, XHEIGHT)).line((-100, BASE)).step().line((-100, 20)).step().arc((0, 20), 100, 180, 45).step()]
    top, low = (0, MID + BOWL / 2), (0, MID - BOWL / 2)
    r = BOWL / 2
    out["S"] = [Stroke(at(top, r, 20)).arc(top, r, 20, 150).step().arc(top, r, 150, 270).step()
                .arc(low, r, 90, -40).step().arc(low, r, -40, -165).step()]
    out["T"] = [Stroke((0, 300)).line((0, -100)).step().arc((70, -100), 70, 180, 300).step(),
                Stroke((-110, XHEIGHT)).line((110, XHEIGHT)).step()]
    out["U"] = [Stroke((-130, XHEIGHT)).line((-130, -40)).step().arc((0, -40), 130, 180, 360).line((130, XHEIGHT)).step()
                .line((130, BASE)).step()]
    out["V"] = [Stroke((-150, XHEIGHT)).line((0, BASE)).step().line((150, XHEIGHT)).step()]
    out["W"] = [Stroke((-220, XHEIGHT)).line((-110, BASE)).step().line((0, 90)).step().line((110, BASE)).step()
                .line((220, XHEIGHT)).step()]
    out["X"] = [Stroke((-140, XHEIGHT)).line((140, BASE)).step(), Stroke((140, XHEIGHT)).line((-140, BASE)).step()]
    y = Stroke((-130, XHEIGHT)).line((-130, -20)).step().arc((0, -20), 130, 180, 270).step() \
        .arc((0, -20), 130, 270, 360).line((130, XHEIGHT)).step().line((130, -260)).step()
    hook(y, 130, -260)
    out["Y"] = [y]
    out["Z"] = [Stroke((-130, XHEIGHT)).line((130, XHEIGHT)).step().line((-130, BASE)).step().line((130, BASE)).step()]
    dots = {"I": (0, 250), "J": (40, 250)}
    return out, dots


def dense(path, spacing=4):
    """The path with points no more than `spacing` apart."""
    out = [path[0]]
    for a, b in zip(path, path[1:]):
        n = max(1, math.ceil(math.dist(a, b) / spacing))
        out += [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(1, n + 1)]
    return out


def check(letter, strokes, dot):
    steps = [len(s.steps) for s in strokes] + ([1] if dot else [])
    assert sum(steps) == MAX_STEPS[letter], f"{letter}: {sum(steps)} steps, needs {MAX_STEPS[letter]}"
    assert len(steps) == (2 if letter in FIRST_STROKE else 1), f"{letter}: {len(steps)} strokes"
    if letter in FIRST_STROKE:
        assert steps[0] == FIRST_STROKE[letter], f"{letter}: first stroke of {steps[0]} steps"
    assert (letter in DOTTED) == (dot is not None), f"{letter}: dot"
    gap = lambda a, b: max(abs(a[0] - b[0]), abs(a[1] - b[1]))
    for s in strokes:
        assert len(s.points) >= 2 and s.steps and s.steps[-1] == len(s.points) - 1, f"{letter}: a stroke's steps"
        # Where the marker can be as each checkpoint appears: at the stroke's start, then
        # anywhere on the last step's path within reach of the last checkpoint.
        places, begin = [s.points[0]], 0
        for end in s.steps:
            target = s.points[end]
            near = min(gap(p, target) for p in places)
            assert near > REACH + MARGIN, f"{letter}: checkpoint {target} within {near:.0f} of the marker"
            places = [p for p in dense(s.points[begin:end + 1]) if gap(p, target) <= REACH] or [target]
            begin = end
    for x, y in [p for s in strokes for p in s.points] + ([dot] if dot else []):
        assert abs(x) <= 320 - 40 and abs(y) <= 371 - 30, f"{letter}: point ({x:.0f}, {y:.0f}) outside its box"


def strokes_document():
    shapes, dots = letters()
    out = []
    for letter in sorted(shapes):
        dot = dots.get(letter)
        check(letter, shapes[letter], dot)
        entry = {"letter": letter,
                 "strokes": [{"points": [[round(x, 1), round(y, 1)] for x, y in s.points], "steps": s.steps}
                             for s in shapes[letter]]}
        if dot:
            entry["dot"] = list(dot)
        out.append(entry)
    return json.dumps({"letters": out}, separators=(",", ":")) + "\n"


def letters_document():
    levels = [{"level": i + 1, "letters": list(word)} for i, word in enumerate(LEVELS)]
    return json.dumps({"levels": levels}, indent=2) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    status = 0
    for key, text in (("Letters", letters_document()), (STROKES_KEY, strokes_document())):
        target = ROOT / key
        if target.exists() and target.read_text() == text:
            continue
        if args.check:
            print("out of date: " + key)
            status = 1
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(text)
            print("wrote: " + key)
    clips = [(key, lambda t=text: scene_media.said(t)) for key, text in list(PROMPTS.items()) + list(SOUNDS.items())]
    missing = scene_media.write_missing(ROOT, clips, args.check)
    return max(status, scene_media.report(missing, args.check))


if __name__ == "__main__":
    sys.exit(main())
