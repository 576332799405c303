"""The menu's controls and the level's end as the automation sees them: settings only before
play, no control without a handler, and the house's idle spin made only after its wait, so a tap
in the wait neither stops it nor hands the house over."""
from driver import Game, check, control, main, playable, wait_for
from test_levels import play_wall

SETTINGS = "Canvas/Menu/TopBar/SettingsButton"
IDLE_SPIN = 22355


def test(exe):
    g = Game(exe, "--seed", "7", "--dpi", "320")
    try:
        s = wait_for(g, lambda s: s["scene"] == "GameplayScene" and control(s, "Canvas/Menu/Play")
                     and control(s, "Canvas/Menu/Play")["reachable"] and not s["faders"], "the menu", 8.0)
        for c in s["controls"]:
            check(c["handlers"], f"{c['path']} runs a handler")
        check(control(s, SETTINGS)["reachable"], "settings open from the menu")
        check("error" not in g.ask(f"click {SETTINGS}"), "settings open")
        g.ask("key escape")
        g.ask("frames 1")
        s = g.ask("state")
        check(not s["game"]["layers"]["settings"], "the back key closes them")

        check("error" not in g.ask("click Canvas/Menu/Play"), "play starts")
        g.ask("frames 2")
        s = g.ask("state")
        check(not control(s, SETTINGS)["reachable"], "no settings during play")
        check("error" in g.ask(f"click {SETTINGS}"), "the settings control cannot be pressed in play")

        for _ in range(4):
            wait_for(g, lambda s: s["game"]["levelCompleted"] or playable(s), "a wall to play", 5.0)
            play_wall(g)
        s = g.ask("state")
        check(s["game"]["levelCompleted"], "the level is complete")
        done_at = s["time"]
        tapped = False
        while s["time"] - done_at < 2.3:
            check(IDLE_SPIN not in s["tweens"], f"no idle spin listed {s['time'] - done_at:.2f} s after the end")
            if not tapped and s["time"] - done_at > 1.0:
                g.ask("mouse down 540 1000")
                g.ask("frames 1")
                g.ask("mouse up 540 1000")
                tapped = True
            g.ask("seconds 0.1")
            s = g.ask("state")
        check(tapped and not s["game"]["canManualyRotateHouse"], "a tap in the wait changes nothing")
        s = wait_for(g, lambda s: IDLE_SPIN in s["tweens"], "the idle spin", 1.0, 0.05)
        yaw = s["game"]["pivot"]["localEuler"][1]
        g.ask("seconds 1")
        turned = (g.ask("state")["game"]["pivot"]["localEuler"][1] - yaw + 540) % 360 - 180
        check(turned < -5, f"the house spins on its own (turned {turned:.1f} degrees in 1 s)")
    finally:
        g.close()


if __name__ == "__main__":
    main(test)
