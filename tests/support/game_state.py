"""Reading the game's answers, written once for every script that drives it (the headless e2e
tests, the window tests, the screenshot makers): a control by its path, whether a player can
press it, the wall in play. And how slowly this machine runs now, so deadlines stretch with it.

Import it through tests/e2e/driver.py or tests/desktop/window.py, which re-export it."""
import os
import time


def control(s, path):
    """The control at PATH in the state's list, or None."""
    return next((c for c in s.get("controls", []) if c["path"] == path), None)


def reachable(s, path):
    """A player can press the control at PATH now (it is there and nothing covers it)."""
    c = control(s, path)
    return c is not None and c["reachable"]


def ready(path):
    """A predicate: the control at PATH is reachable and no fade is running."""
    return lambda s: reachable(s, path) and not s["faders"]


def playable_index(s):
    """Where the wall being played is in the state's wall list, or None between walls. A wall
    whose last tile was just painted counts as done at once: the wall itself sees it one frame
    later, and a test that asked in between would play a finished wall."""
    return next((i for i, w in enumerate(s.get("walls", []))
                 if w["canPaint"] and w["painterVisible"] and not w["isFullyPainted"] and w["unpainted"] > 0),
                None)


def playable(s):
    """The wall being played, or None between walls."""
    i = playable_index(s)
    return None if i is None else s["walls"][i]


# A piece of pure work and how long it takes on an idle machine of the kind the tests run on.
_WORK = 1_000_000
_IDLE_SECONDS = 0.036
_slowness = None


def _work_seconds():
    t0 = time.perf_counter()
    x = 0
    for i in range(_WORK):
        x = (x * 31 + i) & 0xFFFF
    return time.perf_counter() - t0


def slowness():
    """How many times slower than an idle machine this one runs now: measured once, when first
    asked, and never below 1. HC_SLOWNESS multiplies it, for builds that are slower by
    themselves (the sanitizers)."""
    global _slowness
    if _slowness is None:
        measured = sorted(_work_seconds() for _ in range(3))[1] / _IDLE_SECONDS
        try:
            build = max(1.0, float(os.environ.get("HC_SLOWNESS", "1")))
        except ValueError:
            build = 1.0
        _slowness = max(1.0, measured) * build
    return _slowness


def deadline(seconds):
    """SECONDS of wall time on an idle machine, stretched by how slowly this one runs."""
    return seconds * slowness()
