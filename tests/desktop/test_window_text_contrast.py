"""Text that stands out, measured on the window's picture at a portrait and a landscape shape:
with high contrast on, every text a player sees on the menu, the settings layer, the exit
question, the map of the levels, the play screen (its retry controls and TIP too), the
level-complete screen, the rate popup and the wall editor (screens_tour.py) has its glyphs at
least 4.5:1 from what is drawn right behind them (the median of its rectangle). With it off the figures are printed,
the game's own look, for the record."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contrast import contrast, median_colour  # noqa: E402
from screens_tour import tour  # noqa: E402
from window import Window, check, main, under_xvfb  # noqa: E402

SHAPES = ((540, 960), (844, 390))


def text_contrasts(win, screen, tag, h):
    s = win.state()
    _, _, rows = win.screenshot(f"{screen}-{tag}.png")
    out = []
    graphics = s["ui"]["graphics"]
    # Texts under a layer's full-screen shade are not what the player reads now: only those drawn
    # after the last such shade count.
    sw, sh = s["ui"]["screen"]
    shades = [i for i, g in enumerate(graphics) if g["kind"] == "image" and g["alpha"] >= 0.3
              and g["rect"][2] * g["rect"][3] >= 0.95 * sw * sh]
    for g in graphics[shades[-1] + 1 if shades else 0:]:
        if g["kind"] != "text" or g["alpha"] < 0.99 or not g["text"].strip():
            continue
        x, y, w, gh = g["rect"]
        x0, x1 = max(0, round(x)), min(len(rows[0]), round(x + w))
        y0, y1 = max(0, round(h - (y + gh))), min(h, round(h - y))
        pixels = [rows[yy][xx] for yy in range(y0, y1) for xx in range(x0, x1)]
        if len(pixels) < 50:
            continue
        behind = median_colour(pixels)
        # The glyphs' own colour: the pixels that stand furthest from the fill (their cores).
        ranked = sorted(pixels, key=lambda p: contrast(p, behind))
        glyph = ranked[int(len(ranked) * 0.995)]
        out.append((screen, g["path"], g["text"], round(contrast(glyph, behind), 2)))
    return out


def screens(win, h, tag):
    seen = []
    tour(win, lambda screen: seen.extend(text_contrasts(win, screen, tag, h)))
    return seen


def test(exe):
    for w, h in SHAPES:
        for high in (False, True):
            tag = f"{w}x{h}-{'high' if high else 'plain'}"
            with Window(exe, "--msaa", "0", "--step", "--window", f"{w}x{h}") as win:
                win.ask("edge-smoothing off")
                win.ask(f"high-contrast {'on' if high else 'off'}")
                seen = screens(win, h, tag)
                for screen, path, text, ratio in seen:
                    print(f"{tag} {screen:15} {ratio:5.2f} {text!r} {path}")
                check(len(seen) >= 30, f"texts measured at {tag}: {seen}")
                for screen in ("map", "complete", "rate", "editor"):
                    check(any(on == screen for on, *_ in seen), f"texts measured on {screen} at {tag}")
                low = [f"{text!r} ({path}) on {screen}: {ratio}:1" for screen, path, text, ratio in seen if ratio < 4.5]
                check(not high or not low, f"texts under 4.5:1 at {tag}: {low}")
                win.quit_cleanly()


if __name__ == "__main__":
    under_xvfb(os.path.abspath(__file__))
    main(test)
