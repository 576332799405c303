"""A walk over every screen a player meets, for the window tests that look at each of them: the
menu, the settings layer, the exit question, the map of the levels (first with one level, later
with six finished), the play screen with its retry controls and TIP, the level-complete screen,
the rate popup and the wall editor. The game
runs on its own stepped clock (--step), so what shows is the same on every run.

look(name) is called once on each screen, when it has come to rest."""
from window import check


def _play_level(win):
    for _ in range(8):
        if win.state()["game"]["levelCompleted"]:
            return
        for move in win.ask("solve")["moves"]:
            win.ask(f"key {move}")
            win.ask("frames 30")
        win.ask("frames 120")
    check(win.state()["game"]["levelCompleted"], "the level is complete")


def tour(win, look):
    win.ask("frames 240")
    look("menu")
    win.ask("click Canvas/Menu/TopBar/SettingsButton")
    win.ask("frames 40")
    look("settings")
    win.ask("click Canvas/SettingsLayer/Panel/BackSlot/Back")
    win.ask("frames 20")
    win.ask("key escape")  # the back key on the menu: the exit question
    win.ask("frames 60")
    look("exit")
    win.ask("click Canvas/ExitLayer/Popup/No")
    win.ask("frames 10")
    win.ask("click Canvas/Menu/TopBar/LevelsButton")
    win.ask("frames 60")
    look("map")
    win.ask("click Canvas/LevelMap/Panel/Close")
    win.ask("frames 30")
    win.ask("click Canvas/Menu/Play")
    win.ask("frames 120")
    look("play")
    # One swipe brings the retry controls; a while on the wall, the TIP.
    win.ask(f"key {win.ask('solve')['moves'][0]}")
    win.ask("frames 60")
    win.ask("seconds 11")
    look("play-retry-tip")
    _play_level(win)
    win.ask("frames 300")
    look("complete")
    win.ask("pref set level int 7")  # level 7 asks for a rating over its menu
    win.ask("load GameplayScene")
    win.ask("frames 300")
    look("rate")
    win.ask("click Canvas/RatePopup/Panel/Later")
    win.ask("frames 30")
    win.ask("click Canvas/Menu/TopBar/LevelsButton")  # the map again, six levels finished now
    win.ask("frames 60")
    look("map-later")
    win.ask("click Canvas/LevelMap/Panel/Close")
    win.ask("frames 30")
    win.ask("editor")
    win.ask("frames 120")
    look("editor")
