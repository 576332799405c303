"""A full level on Android through the headless driver: the kit starts in the loading scene,
the second wall is skipped with a rewarded "SkipLevel" video watched to the end, which
completes it exactly as painting it does (checked against a run that paints it), and "next"
on the level-complete screen requests an interstitial."""
import json
import os
import time

from driver import Game, check, control, main, playable, reachable  # noqa: F401 (test_ad_overlay uses them)

SWIPES = {"right": (300, 0), "left": (-300, 0), "up": (0, 300), "down": (0, -300)}


class Run:
    """A game on Android that keeps everything the state only shows once (log, sounds, service
    calls)."""

    def __init__(self, exe):
        self.g = Game(exe, "--platform", "android", "--seed", "5", "--dpi", "320")
        self.log, self.sounds = [], []
        self.calls = {"bridge": [], "ads": [], "social": [], "url": []}

    def ask(self, line):
        answer = self.g.ask(line)
        check("error" not in answer, f"{line!r} was refused: {answer}")
        return answer

    def state(self):
        s = self.ask("state")
        self.log += [line["text"] for line in s["log"]]
        self.sounds += s.get("sounds", [])
        for k, v in s["services"].items():
            self.calls.setdefault(k, []).extend(v)
        return s

    def wait_for(self, predicate, what, seconds=10.0, step=0.25):
        waited = 0.0
        while waited <= seconds:
            s = self.state()
            if predicate(s):
                return s
            self.ask(f"seconds {step}")
            waited += step
        raise AssertionError(f"timed out waiting for {what}")

    def close(self):
        self.g.close()


def wall_at(s, slot):
    # The house's walls are built in slot order, so the scene lists them in that order.
    check(len(s["walls"]) == 4, f"a house of four walls: {len(s['walls'])}")
    return s["walls"][slot - 1]


def start_level(r):
    # The catalogue may be regenerated while this runs; the first walls must be there.
    r.wait_for(lambda s: s["scene"] == "GameplayScene" and s.get("game") and s["game"]["house"]
               and reachable(s, "Canvas/Menu/Play") and not s["faders"], "the menu of level 1", 12.0)
    r.ask("click Canvas/Menu/Play")
    return r.wait_for(lambda s: playable(s), "the first wall", 5.0)


def paint(r):
    answer = r.ask("solve")
    for m in answer["moves"]:
        dx, dy = SWIPES[m]
        r.ask(f"swipe 540 900 {540 + dx} {900 + dy} 4")
        r.wait_for(lambda s: not any(w["moving"] for w in s["walls"]), "the painter to land", 3.0, 0.1)


def wait_wall(r, slot):
    return r.wait_for(lambda s: s["game"]["house"]["currentWall"] == slot and playable(s) is wall_at(s, slot),
                      f"wall {slot} to be played", 6.0)


def settled(r):
    """Once the turn to the next wall and the camera move are over."""
    r.ask("seconds 2")
    return r.state()


def snapshot(s):
    """What completing wall 2 leaves behind, as far as a player can see it."""
    w2, w3 = wall_at(s, 2), wall_at(s, 3)
    g = s["game"]
    rnd = lambda v: [round(x, 2) for x in v]
    return {
        "wall2": {k: w2[k] for k in ("grid", "unpainted", "canPaint", "isFullyPainted", "wallSuccessfullyCompleted",
                                     "painterVisible", "moving")},
        "wall3": {k: w3[k] for k in ("grid", "canPaint", "painterVisible", "painter")},
        "currentWall": g["house"]["currentWall"],
        "pivot": rnd(g["pivot"]["localEuler"]),
        "camera": rnd(g["camera"]["localPosition"]),
        "layers": g["layers"],
        "levelCompleted": g["levelCompleted"],
        # Hidden either way: slid out after painting, switched off by the reward.
        "skipButtonPressable": g["skipWallButton"]["active"] and g["skipWallButton"]["interactable"],
        "prefs": {k: v for k, v in s["prefs"].items()},
    }


def reference(exe):
    """Walls 1 and 2 painted with swipes."""
    r = Run(exe)
    try:
        start_level(r)
        paint(r)
        wait_wall(r, 2)
        paint(r)
        wait_wall(r, 3)
        s = settled(r)
        return snapshot(s), r.sounds
    finally:
        r.close()


def test(exe):
    expected, painted_sounds = reference(exe)

    r = Run(exe)
    try:
        s = r.wait_for(lambda s: s["scene"] == "GameplayScene", "the gameplay scene", 8.0)
        kit = s["kit"]
        check(kit["initState"] == "Done" and kit["initializedProgress"] == 1.0, f"the kit started: {kit}")
        check(kit["storage"] and kit["storage"]["idfv"], f"the device id is stored: {kit['storage']}")
        check(kit["consentPopup"] and kit["consentPopup"]["name"] == "[UlmaroUI]", "the consent popup is registered")
        check(os.path.exists(os.path.join(r.g.data_dir, "ulmaro.json")), "the kit's storage file is written")
        check(any(c["call"] == "initialize" for c in r.calls["ads"]), f"the ad network is initialised: {r.calls['ads']}")

        start_level(r)
        paint(r)
        s = wait_wall(r, 2)
        before = wall_at(s, 2)
        check(before["unpainted"] > 0, "wall 2 has tiles left to paint")
        r.ask("ads ready rewardedVideo 1")
        # The skip button comes in once the player has been on the wall a while.
        s = r.wait_for(lambda s: reachable(s, "Canvas/HUD/SkipWall"), "the skip-wall button", 25.0, 0.5)
        click = r.ask("click Canvas/HUD/SkipWall")
        check("KyGameManager.didSelectSkipWallVideoButton" in click["handlers"], f"the skip handler: {click}")
        ads = r.ask("ads state")
        check(ads["overlay"]["showing"] and ads["overlay"]["placement"] == "rewardedVideo",
              f"the rewarded video plays: {ads}")
        check(ads["rewardType"] == "SkipLevel", "for the skip-level reward")
        s = r.state()
        check(not wall_at(s, 2)["isFullyPainted"], "nothing is granted before the video ends")
        r.ask("ads result Finished")
        s = wait_wall(r, 3)
        check("The ad was successfully shown." in r.log, "the success line is logged")
        shows = [c for c in r.calls["ads"] if c["call"] == "show"]
        check(shows and shows[-1]["args"] == ["rewardedVideo", True], f"the rewarded video was shown: {shows}")
        s = settled(r)
        got = snapshot(s)
        for key in expected:
            check(got[key] == expected[key], f"after the video, {key} is as after painting:\n {got[key]}\n {expected[key]}")
        for sound in ("Spin_1_wall", "tool_appear"):
            check(sound in r.sounds and sound in painted_sounds, f"the turn to wall 3 sounds the same: {sound}")
        grid_before, grid_after = before["grid"], got["wall2"]["grid"]
        check(all(a == ("#" if b == "#" else "o") for rb, ra in zip(grid_before, grid_after) for b, a in zip(rb, ra)),
              f"every free tile of wall 2 is painted, nothing else changed: {grid_before} -> {grid_after}")

        while True:
            s = r.wait_for(lambda s: s["game"]["levelCompleted"] or playable(s), "a wall to play", 6.0)
            if s["game"]["levelCompleted"]:
                break
            paint(r)
        s = r.wait_for(lambda s: reachable(s, "Canvas/LevelCompleted/Next"), "the next button", 10.0)
        check(s["prefs"]["level"] == 2, "level 2 is saved")
        check("androidRateShowed" not in s["prefs"], "no rate prompt on level 1")
        r.ask("ads ready video 1")
        r.ask("click Canvas/LevelCompleted/Next")
        ads = r.ask("ads state")
        check(ads["overlay"]["showing"] and ads["overlay"]["placement"] == "video", f"the interstitial plays: {ads}")
        r.state()
        shows = [c for c in r.calls["ads"] if c["call"] == "show"]
        check(shows[-1]["args"] == ["video", False], f"the interstitial is shown without a result handler: {shows}")
        s = r.wait_for(lambda s: s["scene"] == "My_House" and s.get("game") and s["game"]["level"] == 2,
                       "level 2's scene", 8.0)
        check(len([c for c in r.calls["social"] if c["call"] == "activateApp"]) == 2,
              f"each gameplay scene activates the app: {r.calls['social']}")

        # The frame rate went out every 20 s through the bridge, and into events.jsonl.
        bridge = r.ask("bridge")
        fps = [c for c in bridge["calls"] if c["method"] == "sendGameAnalyticsDesignEvent"]
        check(fps and all(c["args"][0] == "GA:AverageFPS" and c["args"][1] == 60.0 for c in fps),
              f"frame-rate reports: {bridge}")
        with open(os.path.join(r.g.data_dir, "events.jsonl"), encoding="utf-8") as f:
            events = [json.loads(line) for line in f]
        check(len(events) == len(fps) and events[0]["event"] == "GA:AverageFPS", f"events.jsonl: {events}")
    finally:
        r.close()


if __name__ == "__main__":
    main(test)
