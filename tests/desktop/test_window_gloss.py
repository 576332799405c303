"""Gloss as the window draws it: of two squares of one paint colour, side by side and facing the
camera, the glossy one (what a painted tile is) has a bevel lit along its upper and left edges
and shaded along its lower and right ones, while its middle is exactly the plain one's colour;
the plain square (an unpainted or blocked tile) is one flat colour to its edges."""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from window import Window, check, content_with_scene, main, under_xvfb  # noqa: E402

SIZE = 400
PAINT = [0.85, 0.3, 0.25, 1]


def square(name, x, gloss):
    renderer = {"type": "MeshRenderer", "mesh": "quad", "color": PAINT}
    if gloss:
        renderer["gloss"] = gloss
    # A quad stood up as a wall's tiles are, facing the sandbox's camera.
    return {"name": name, "position": [x, 0, 0], "rotation": [-90, 0, 0], "scale": [4, 1, 4],
            "components": [renderer]}


def luma(p):
    return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255


def box_of(rows, x0, x1):
    """The bounding box of the paint's pixels between columns x0 and x1."""
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x in range(x0, x1):
            r, g, _ = row[x]
            if r - g > 60:
                xs.append(x)
                ys.append(y)
    check(xs, f"no paint drawn between columns {x0} and {x1}")
    return min(xs), min(ys), max(xs), max(ys)


def probes(box):
    """The middle, and a point just inside each side, halfway along it."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
    inset = max(2, (x1 - x0) // 40)
    return {"middle": (cx, cy), "upper": (cx, y0 + inset), "left": (x0 + inset, cy),
            "lower": (cx, y1 - inset), "right": (x1 - inset, cy)}


def test(exe):
    content = content_with_scene("Gloss", [square("Glossy", -2.5, 1), square("Plain", 2.5, 0)])
    win = Window(exe, "--msaa", "0", "--step", "--content", content, "--scene", "Gloss", "--window",
                 f"{SIZE}x{SIZE}")
    try:
        win.ask("frames 2")
        win.ask("edge-smoothing off")  # the picture as drawn
        _, _, rows = win.screenshot("gloss.png")
        glossy = probes(box_of(rows, 0, SIZE // 2))
        plain = probes(box_of(rows, SIZE // 2, SIZE))

        def at(probe, name):
            x, y = probe[name]
            return rows[y][x]

        middle = at(glossy, "middle")
        check(middle == at(plain, "middle"), f"the glossy middle {middle} is the plain colour {at(plain, 'middle')}")
        for side in ("upper", "left", "lower", "right"):
            check(at(plain, side) == at(plain, "middle"), f"the plain square is flat to its {side} edge")
        lm = luma(middle)
        for side in ("upper", "left"):
            check(luma(at(glossy, side)) > lm + 0.08, f"the glossy {side} edge catches the light: "
                  f"{at(glossy, side)} against {middle}")
        for side in ("lower", "right"):
            check(luma(at(glossy, side)) < lm - 0.03, f"the glossy {side} edge is in shade: "
                  f"{at(glossy, side)} against {middle}")
    finally:
        code, err = win.close()
        shutil.rmtree(content, ignore_errors=True)
    check(code == 0, f"the game ended with {code}: {err[-600:]}")


if __name__ == "__main__":
    under_xvfb(__file__)
    main(test)
