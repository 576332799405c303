#!/usr/bin/env python3
"""Writes the game's scenes: LoadingScene, and the gameplay scene under its two names
(GameplayScene, opened from the loading scene, and My_House, opened by every "next").

    tools/scenes/make_scenes.py            # writes content/Scenes/*.json
    tools/scenes/make_scenes.py --check    # fails when the files differ from what it would write
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "content", "Scenes")

CREAM = [0.99, 0.97, 0.92, 1]
INK = [0.18, 0.2, 0.27, 1]
ACCENT = [0.98, 0.55, 0.38, 1]
PANEL = [1, 1, 1, 0.96]
SHADE = [0.05, 0.06, 0.1, 0.55]
# A pale lilac sky, a deep sage lawn and a lilac glow that rises behind a finished house.
SKY = [0.933, 0.925, 0.965, 1]
GROUND = [0.361, 0.408, 0.345, 1]
GLOW = [0.925, 0.894, 0.965, 1]
SOUND_ON = [0.3, 0.7, 0.95, 1]
SOUND_OFF = [0.55, 0.57, 0.62, 1]
CHOICE_ON = [0.18, 0.2, 0.27, 1]   # INK: cream words on it stand out far past 4.5 to 1
CHOICE_OFF = [0.36, 0.38, 0.44, 1]


def ref(path):
    return {"ref": path}


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def image(color, raycast=True, sprite="", **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(t, size, color=INK, align="center", raycast=False):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": raycast, "font": "DejaVuSans-Bold"}


def node(name, components, children=None, active=True, **extra):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    n.update(extra)
    return n


CLICK = {"type": "KyClickSound"}  # a button with no sound of its own clicks


def button(name, r, label, handler, target="GameManager", color=ACCENT, label_size=64, extra=None, children=None,
           argument=None, click=True, cancel=False):
    binding = {"target": ref(target), "method": handler}
    if argument is not None:
        binding["argument"] = argument
    press = {"type": "Button", "onClick": [binding]}
    if cancel:  # what Escape presses while it shows
        press["cancel"] = True
    comps = [r, image(color, sprite="rounded"), press,
             {"type": "KySizebutton", "scaleTo": 0.9}]
    if click:
        comps.append(CLICK)
    comps += extra or []
    kids = [node("Label", [stretch(), text(label, label_size, CREAM)])] if label else []
    return node(name, comps, kids + (children or []))


def slot(name, r, child):
    """A plain holder that takes a control's place, so an animation can scale it and leave the
    control's own scale alone."""
    return node(name, [r], [child])


# Screen layouts. Portrait: the reference 1080 x 1920 canvas, the interface along the top and
# bottom edges. Landscape (the screen wider than tall): a 1920 x 1080 reference, the interface in
# a column on the left and the corners on the right. Each screen also declares the part it
# leaves free for the house (a ViewArea); the camera's lens fits the house into it. Room is kept
# for a move counter under the level label and for stars under the ribbon.
LANDSCAPE_REFERENCE = [1920, 1080]
COLUMN_X = 490  # centre of the landscape column, from the left edge
COLUMN_W = 900


def inset(left, bottom, right, top):
    """A rectangle that fills its parent less these margins (canvas units)."""
    return rect((0, 0), (1, 1), ((left - right) / 2, (bottom - top) / 2), (-(left + right), -(bottom + top)))


def landscape(r, keep_x=False):
    """The LandscapeLayout that places an object as the RectTransform r does, in landscape."""
    c = {"type": "LandscapeLayout"}
    c.update({k: r[k] for k in ("anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta")})
    if keep_x:
        c["keepAnchoredX"] = True
    return c


def column(y, size, anchor_y=0.5):
    return rect((0, anchor_y), pos=(COLUMN_X, y), size=size)


# path under the canvas: (portrait rect, landscape rect or None, keep the animated anchored x)
SCREEN_LAYOUTS = {
    "Menu/Banner": (rect((0.5, 1), pos=(0, -330), size=(900, 240)), column(200, (COLUMN_W, 220)), False),
    "Menu/Logo": (rect((0.5, 1), pos=(0, -470), size=(520, 22)), column(70, (520, 22)), False),
    "Menu/Play": (rect((0.5, 0), pos=(0, 420), size=(1000, 420)), column(-130, (COLUMN_W, 360)), False),
    "Menu/TapToPlay": (rect((0.5, 0), pos=(0, 420), size=(760, 150)), column(-130, (700, 150)), False),
    "Menu/Brush": (rect((0.5, 0), pos=(0, 250), size=(980, 80)), column(-310, (COLUMN_W, 80)), False),
    "HUD/LevelLabel": (rect((0.5, 1), pos=(0, -150), size=(700, 130)),
                       rect((0, 1), pos=(COLUMN_X, -120), size=(700, 130)), False),
    # Below the house, clear of NEXT and the tutorial's panel, and of the ribbon at the level's end.
    "HUD/WallMarkers": (rect((0.5, 0), pos=(0, 150), size=(360, 70)),
                        rect((0, 0), pos=(COLUMN_X, 80), size=(360, 70)), False),
    # Anchored x 200 is off the right edge and -80 in view: the layouts move it only up and down,
    # to a corner the house never takes.
    "HUD/SkipWall": (rect((1, 0), pos=(200, 200), size=(200, 200), pivot=(0.62, 0.5)),
                     rect((1, 0), pos=(200, 150), size=(200, 200), pivot=(0.62, 0.5)), True),
    # In landscape held to the bottom edge as the retry controls under it are, 40 units above
    # them on every screen width (from the middle it came within a few pixels of them).
    "Tutorial/Panel": (rect((0.5, 0), pos=(0, 420), size=(860, 170)), column(270, (COLUMN_W, 170), 0), False),
    # The tutorial's hand places itself on the wall (KyMoveIndicator), on every layout.
    # The swipe counter bottom left beside the wall markers; the move tip top right, level with
    # the label; the stars under the ribbon.
    "HUD/SwipeCounter": (rect((0.5, 1), pos=(0, -262), size=(900, 80)),
                         rect((0, 1), pos=(COLUMN_X, -222), size=(COLUMN_W, 80)), False),
    # A passing line of the HUD, above the bottom row and clear of the tutorial's panel.
    "HUD/Note": (rect((0.5, 0), pos=(0, 480), size=(1000, 70)), column(10, (COLUMN_W, 70)), False),
    # Retry bottom left, beside the wall markers, clear of the tutorial's panel and the skip button;
    # in landscape still 44 pixels a side on a phone turned on its side (390 pixels tall, less its home bar).
    "HUD/Retry/Restart": (rect((0, 0), pos=(110, 150), size=(140, 140)),
                          rect((0, 0), pos=(97, 80), size=(130, 130)), False),
    "HUD/Retry/Undo": (rect((0, 0), pos=(270, 150), size=(140, 140)),
                       rect((0, 0), pos=(239, 80), size=(130, 130)), False),
    "HUD/MoveTip": (rect((1, 1), pos=(-100, -150), size=(160, 130)),
                    rect((1, 1), pos=(-120, -150), size=(160, 130)), False),
    "LevelCompleted/Stars": (rect((0.5, 1), pos=(0, -570), size=(600, 150)),
                             rect((0, 1), pos=(COLUMN_X, -490), size=(600, 150)), False),
    # In landscape the ribbon, the stars and the tally sit higher, to leave NEXT a clear margin.
    "LevelCompleted/Tally": (rect((0.5, 1), pos=(0, -720), size=(1000, 130)),
                             rect((0, 1), pos=(COLUMN_X, -635), size=(COLUMN_W + 40, 130)), False),
    "LevelCompleted/TopRibbon": (rect((0.5, 1), pos=(0, -370), size=(980, 200)),
                                 rect((0, 1), pos=(COLUMN_X, -320), size=(COLUMN_W, 200)), False),
    "LevelCompleted/ReplayMenu": (rect((0.5, 0), pos=(0, 180), size=(420, 110)),
                                  rect((0, 0), pos=(COLUMN_X, 75), size=(420, 100)), False),
    "LevelMap/Panel": (rect(size=(960, 1560)), rect(size=(1560, 1000)), False),
    "LevelCompleted/Next": (rect((0.5, 0), pos=(0, 360), size=(620, 200)),
                            rect((0, 0), pos=(COLUMN_X, 240), size=(620, 200)), False),
}

# layer: (order, portrait free part, landscape free part), margins left, bottom, right, top.
HOUSE_AREAS = {
    "Menu": (0, (40, 640, 40, 500), (COLUMN_X + COLUMN_W // 2 + 40, 40, 240, 40)),
    "HUD": (1, (40, 540, 40, 380), (COLUMN_X + COLUMN_W // 2 + 40, 40, 240, 40)),
    "LevelCompleted": (2, (40, 500, 40, 800), (COLUMN_X + COLUMN_W // 2 + 40, 40, 240, 40)),
}


def child(n, name):
    for c in n.get("children", []):
        if c["name"] == name:
            return c
    raise KeyError(f"no {name} under {n['name']}")


def lay_out_screens(canvas):
    """Places the screens' pieces for both layouts and adds each screen's free part for the house."""
    for c in canvas["components"]:
        if c["type"] == "Canvas":
            c["landscapeReferenceResolution"] = LANDSCAPE_REFERENCE
            c["expand"] = True
    for path, (portrait, wide, keep_x) in SCREEN_LAYOUTS.items():
        n = canvas
        for name in path.split("/"):
            n = child(n, name)
        comps = n["components"]
        i = next(i for i, c in enumerate(comps) if c["type"] == "RectTransform")
        comps[i] = portrait
        if wide:
            comps.insert(i + 1, landscape(wide, keep_x))
        if keep_x:
            # Its out position is measured from the screen's edge, so no notch leaves it peeking in;
            # its height keeps to the safe area, as every other control's does.
            comps.insert(i + 2, {"type": "ScreenEdgeAnchor", "vertical": False})
    for layer, (order, tall, wide) in HOUSE_AREAS.items():
        area = inset(*wide)
        child(canvas, layer).setdefault("children", []).insert(
            0, node("HouseArea", [inset(*tall), landscape(area), {"type": "ViewArea", "order": order}]))
    return canvas


def wall_markers(hud_path):
    """Four marks under the level label: walls done, the wall in play, walls to come."""
    path = f"{hud_path}/WallMarkers"
    marks = [node(f"Marker_{i + 1}", [rect(pos=(-120 + 80 * i, 0), size=(44, 44)),
                                      image([1, 1, 1, 0.45], raycast=False, sprite="rounded")]) for i in range(4)]
    return node("WallMarkers", [rect((0.5, 1), pos=(0, -250), size=(360, 70)),
                                {"type": "KyWallMarkers", "markers": [ref(f"{path}/Marker_{i + 1}") for i in range(4)]}],
                marks)


STAR = [1, 0.78, 0.2, 1]


def swipe_counter(hud):
    """The HUD's swipes on this wall beside its par, labelled, on one line under the level label
    (room for three digits each)."""
    return node("SwipeCounter", [rect((0.5, 1), pos=(0, -262), size=(900, 80)),
                                 {"type": "Ky_SwipeCounter", "label": ref(f"{hud}/SwipeCounter/Label")}],
                [node("Label", [stretch(), text("SWIPES 0 \u00b7 PAR 0", 54, INK)])])


def hud_note(hud):
    """A line the HUD shows for a moment: what the tip is, or that no tip video is ready."""
    return node("Note", [rect((0.5, 0), pos=(0, 480), size=(1000, 70)),
                         {"type": "Ky_HudNote", "panel": ref(f"{hud}/Note/Label"),
                          "label": ref(f"{hud}/Note/Label/Text")}],
                [node("Label", [stretch(), image([1, 1, 1, 0.9], raycast=False, sprite="rounded")],
                      [node("Text", [stretch(), text("", 40, INK)])], active=False)])


def retry_controls(hud):
    """Start the wall again and take the last swipe back; on desktop each shows its key."""
    holder = f"{hud}/Retry"

    def control(name, x, icon, handler, key):
        return button(name, rect((0, 0), pos=(x, 150), size=(140, 140)), "", f"KyGameManager.{handler}",
                      color=[1, 1, 1, 0.9], extra=[{"type": "CanvasGroup", "alpha": 1}],
                      children=[node("Icon", [stretch(), text(icon, 66, INK)]),
                                node("Key", [rect((1, 0), pos=(-3, 3), size=(34, 34), pivot=(1, 0)),
                                             image(INK, raycast=False, sprite="rounded")],
                                     [node("Label", [stretch(), text(key, 22, CREAM)])], active=False)])

    return node("Retry", [stretch(),
                          {"type": "Ky_RetryControls", "restartButton": ref(f"{holder}/Restart"),
                           "undoButton": ref(f"{holder}/Undo"), "restartKey": ref(f"{holder}/Restart/Key"),
                           "undoKey": ref(f"{holder}/Undo/Key")}],
                [control("Restart", 110, "\u21ba", "didSelectRestartWall", "R"),
                 control("Undo", 270, "\u21b6", "didSelectUndo", "Z")])


def levels_entry(parent):
    """The menu's way to the map of the levels, on the top bar beside the editor's entry."""
    return button("LevelsButton", rect((1, 0.5), pos=(-470, 0), size=(150, 150)), "", "KyLevelMap.open",
                  target="Canvas/LevelMap", color=[1, 1, 1, 0.9],
                  children=[node("Icon", [stretch(), text("\u25a6", 90, INK)])])


def level_map(canvas):
    """The map of the levels: finished ones with their stars and the one in progress, a grid of
    tiles the map makes itself, scrolled a row at a time."""
    m = f"{canvas}/LevelMap"
    panel = f"{m}/Panel"
    grey = [0.7, 0.72, 0.78, 1]
    close = button("Close", rect((1, 1), pos=(-85, -85), size=(110, 110)), "", "KyLevelMap.close", target=m,
                   color=grey, children=[node("Icon", [stretch(), text("\u2715", 60, CREAM)])])
    # Escape presses it: the map's way back.
    next(c for c in close["components"] if c["type"] == "Button")["cancel"] = True
    return node("LevelMap", [stretch(), image(SHADE),
                             {"type": "KyLevelMap", "layer": ref(m), "grid": ref(f"{panel}/Grid"),
                              "rangeLabel": ref(f"{panel}/Range"), "columns": 4, "rowsShown": 5}], [
        node("Panel", [rect(size=(960, 1560)), image(PANEL, sprite="rounded")], [
            node("Title", [rect((0.5, 1), pos=(0, -85), size=(600, 110)), text("LEVELS", 80, INK)]),
            close,
            node("Grid", [inset(40, 180, 40, 160)]),
            button("Up", rect((0, 0), pos=(120, 90), size=(160, 110)), "\u25b2", "KyLevelMap.scrollUp", target=m,
                   color=grey, label_size=56),
            node("Range", [rect((0.5, 0), pos=(0, 90), size=(560, 80)), text("", 40, INK)]),
            button("Down", rect((1, 0), pos=(-120, 90), size=(160, 110)), "\u25bc", "KyLevelMap.scrollDown",
                   target=m, color=grey, label_size=56),
        ]),
    ], active=False)


def level_tally(screen):
    """The level-complete screen's swipes against the level's par, and what the next star needs,
    under the stars."""
    holder = f"{screen}/Tally"
    return node("Tally", [rect((0.5, 1), pos=(0, -720), size=(1000, 130)),
                          {"type": "Ky_LevelTally", "total": ref(f"{holder}/Total"),
                           "nextStar": ref(f"{holder}/NextStar")}],
                [node("Total", [rect((0, 1), (1, 1), pos=(0, -35), size=(0, 70)), text("", 52, INK)]),
                 # The longest line ("★★ next time: no skip, 120 swipes or fewer") on one line.
                 node("NextStar", [rect((0, 0), (1, 0), pos=(0, 25), size=(0, 50)), text("", 36, INK)])],
                active=False)


def tip_button(hud):
    """The move tip in the bottom right corner, under the tutorial panel's reach and clear of the
    house; hidden until a tip can be had, and on phones it names its video."""
    holder = f"{hud}/MoveTip"
    return node("MoveTip", [rect((1, 0), pos=(-150, 135), size=(200, 200)),
                            {"type": "Ky_TipButton", "button": ref(f"{holder}/TipButton"),
                             "videoMark": ref(f"{holder}/TipButton/Video")}], [
        button("TipButton", stretch(), "TIP", "KyGameManager.didSelectMoveTip", color=[0.55, 0.45, 0.9, 1],
               label_size=60, children=[node("Video", [rect((0.5, 0), pos=(0, 30), size=(160, 40)),
                                                       text("\u25b6 video", 30, CREAM)], active=False)]),
    ])


def level_stars(screen):
    """The level-complete screen's three stars, under the ribbon."""
    holder = f"{screen}/Stars"
    return node("Stars", [rect((0.5, 1), pos=(0, -490), size=(600, 170)),
                          {"type": "Ky_LevelStars", "star1": ref(f"{holder}/Star1"), "star2": ref(f"{holder}/Star2"),
                           "star3": ref(f"{holder}/Star3")}],
                [node(f"Star{i + 1}", [rect(pos=(x, 0), size=(170, 170)), text("\u2605", 150, STAR)])
                 for i, x in enumerate((-180, 0, 180))], active=False)


def star_total(top_bar):
    """The menu's total of stars, at the free left end of its top bar."""
    # A plain label: nothing that looks pressable on the menu.
    return node("StarTotal", [rect((0, 0.5), pos=(190, 0), size=(300, 130)),
                              {"type": "Ky_StarTotal", "label": ref(f"{top_bar}/StarTotal/Label")}],
                [node("Label", [stretch(), text("\u2605 0", 64, INK)])])


def gameplay_scene():
    gm = "GameManager"
    canvas = "Canvas"
    menu = node("Menu", [stretch(), {"type": "Ky_Ui_Main",
                                     "tap_to_play": ref(f"{canvas}/Menu/TapToPlay"),
                                     "logo": ref(f"{canvas}/Menu/Logo"),
                                     "settings": ref(f"{canvas}/Menu/TopBar/SettingsButton"),
                                     "GamePlay": ref(f"{canvas}/HUD"),
                                     "play": ref(f"{canvas}/Menu/Play"),
                                     "shop": ref(f"{canvas}/Menu/TopBar"),
                                     "clem": ref(f"{canvas}/Menu/Brush"),
                                     "img": ref(f"{canvas}/Menu/Banner")}], [
        # The play control is the tap-to-play prompt and a wide margin round it, not the whole
        # screen: a pointer resting over the house must leave the back key working on desktop.
        # What a player sees of it is the prompt's plate (its face: high contrast outlines that).
        node("Play", [rect((0.5, 0), pos=(0, 420), size=(1000, 420)), image([1, 1, 1, 0]), {
            "type": "Button", "face": ref(f"{canvas}/Menu/TapToPlay"), "onClick": [
                {"target": ref(gm), "method": "KyGameManager.onLevelStarted"}]}]),
        # The title lives on the banner, which goes away when play starts; the logo is the paint
        # stripe under it, which fades.
        node("Banner", [rect((0.5, 1), pos=(0, -250), size=(900, 260)), image([1, 1, 1, 0.55], raycast=False,
                                                                               sprite="rounded")],
             [node("Title", [stretch(), text("housecoat", 150, INK)])]),
        node("Logo", [rect((0.5, 1), pos=(0, -400), size=(520, 22)), image(ACCENT, raycast=False, sprite="rounded")]),
        node("TapToPlay", [rect((0.5, 0), pos=(0, 420), size=(760, 150)), image(ACCENT, raycast=False,
                                                                                sprite="rounded"),
                           {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False}],
             [node("Label", [stretch(), text("TAP TO PLAY", 78, CREAM)])]),
        # The bar along the top holds the menu's corner controls and goes away when play starts,
        # so settings open only from the menu. Its left end is free for more menu pieces.
        node("TopBar", [rect((0, 1), (1, 1), pos=(0, -110), size=(0, 150))], [
            button("SettingsButton", rect((1, 0.5), pos=(-110, 0), size=(150, 150)), "",
                   "KyGameManager.didSelectMenuSettings", color=[1, 1, 1, 0.9],
                   children=[node("Icon", [stretch(), text("\u2699", 90, INK)])]),
            star_total(f"{canvas}/Menu/TopBar"),
            editor_entry(f"{canvas}/Menu/TopBar"),
            levels_entry(f"{canvas}/Menu/TopBar"),
        ]),
        node("Brush", [rect((0.5, 0), pos=(0, 250), size=(700, 80)), image([1, 1, 1, 0], raycast=False)],
             [node("Hint", [stretch(), text("paint every tile of every wall", 44, INK)])]),
    ])
    hud = node("HUD", [stretch(), {"type": "Ky_GamePlay", "levelLabel": ref(f"{canvas}/HUD/LevelLabel"),
                                   "skipWallButton": ref(f"{canvas}/HUD/SkipWall")}], [
        node("LevelLabel", [rect((0.5, 1), pos=(0, -150), size=(700, 130)), text("LEVEL 1", 96, INK)]),
        wall_markers(f"{canvas}/HUD"),
        # Anchored x 200 is off the right edge; -80 is in view.
        button("SkipWall", rect((1, 0.5), pos=(200, 0), size=(220, 220), pivot=(0.5, 0.5)), "SKIP",
               "KyGameManager.didSelectSkipWallVideoButton", color=[0.3, 0.7, 0.95, 1], label_size=52,
               extra=[{"type": "Ky_Skip_Btn", "iosContent": ref(f"{canvas}/HUD/SkipWall/Ios"),
                       "androidContent": ref(f"{canvas}/HUD/SkipWall/Android")}],
               children=[node("Ios", [rect((0.5, 0), pos=(0, 30), size=(160, 40)), text("\u25b6 video", 30, CREAM)],
                              active=False),
                         node("Android", [rect((0.5, 0), pos=(0, 30), size=(160, 40)),
                                          text("\u25b6 video", 30, CREAM)], active=False)]),
        swipe_counter(f"{canvas}/HUD"),
        tip_button(f"{canvas}/HUD"),
        hud_note(f"{canvas}/HUD"),
        retry_controls(f"{canvas}/HUD"),
    ], active=False)
    tutorial = node("Tutorial", [stretch(), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                                 {"type": "KyMoveIndicator", "pointer": ref(f"{canvas}/Tutorial/Hand")},
                                 {"type": "KyTutorialHand", "indicator": ref(f"{canvas}/Tutorial")}], [
        node("Panel", [rect((0.5, 0), pos=(0, 330), size=(860, 190)), image([1, 1, 1, 0.9], raycast=False,
                                                                            sprite="rounded")],
             [node("Label", [stretch(), text("SWIPE TO PAINT", 72, INK)])]),
        # The hand travels over the wall along the next move; its fingertip touches the dot,
        # which sits on the point of the wall it shows.
        node("Hand", [rect((0, 0), pos=(0, 0), size=(96, 96)), image([1, 1, 1, 0.9], raycast=False,
                                                                      sprite="rounded")], [
            node("Touch", [rect(size=(60, 60)), image(ACCENT, raycast=False, sprite="rounded")]),
            # Its box is the glyph's ink, so the hand knows how far it reaches (it keeps off the painter).
            node("Finger", [rect((0.5, 0.5), pos=(10, -92), size=(110, 150)), text("\u261d", 170, INK)]),
        ], active=False),
    ], active=False)
    completed = node("LevelCompleted", [stretch(), image([1, 1, 1, 0.0], raycast=False),
                                        {"type": "Ky_Level_Ui", "topRibbon": ref(f"{canvas}/LevelCompleted/TopRibbon"),
                                         "nextButton": ref(f"{canvas}/LevelCompleted/Next"),
                                         "btnskip": ref(f"{canvas}/LevelCompleted/BtnSkip")}], [
        node("TopRibbon", [rect((0.5, 1), pos=(0, -300), size=(980, 220)), image(ACCENT, raycast=False,
                                                                                 sprite="ribbon")],
             [node("Label", [stretch(), text("WELL DONE!", 100, CREAM)])]),
        button("Next", rect((0.5, 0), pos=(0, 360), size=(620, 200)), "", "KyGameManager.didSelectLevelCompletedNext",
               color=[0, 0, 0, 0], click=False, extra=[{"type": "KyNextBtn", "content": ref(f"{canvas}/LevelCompleted/Next/Content")}],
               children=[node("Content", [stretch(), image([0.35, 0.78, 0.45, 1], raycast=False, sprite="rounded")],
                              [node("Label", [stretch(), text("NEXT", 90, CREAM)])])]),
        node("BtnSkip", [rect((0.5, 0), pos=(0, 150), size=(400, 80)), text("skip", 40, INK)]),
        level_stars(f"{canvas}/LevelCompleted"),
        level_tally(f"{canvas}/LevelCompleted"),
        # A replay's way back to the menu (its NEXT leads to the map of the levels).
        button("ReplayMenu", rect((0.5, 0), pos=(0, 180), size=(420, 110)), "MENU", "KyGameManager.didSelectReplayMenu",
               color=[0.7, 0.72, 0.78, 1], label_size=56, extra=None) | {"active": False},
    ], active=False)
    panel = f"{canvas}/SettingsLayer/Panel"

    def toggle(slot_name, name, y, handler, on_look, off_look):
        """A switch with an on look and an off look, each its own colour and words."""
        path = f"{panel}/{slot_name}/{name}"
        return slot(slot_name, rect((0.5, 0.5), pos=(0, y), size=(700, 120)),
                    button(name, stretch(), "", handler, target=f"{canvas}/SettingsLayer", color=on_look[0],
                           extra=[{"type": "Ky_Toggle_Btn", "activeToggle": ref(f"{path}/On"),
                                   "inactiveToggle": ref(f"{path}/Off")}],
                           children=[node("On", [stretch(), image(on_look[0], raycast=False, sprite="rounded")],
                                          [node("Label", [stretch(), text(on_look[1], 50, CREAM)])]),
                                     node("Off", [stretch(), image(off_look[0], raycast=False, sprite="rounded")],
                                          [node("Label", [stretch(), text(off_look[1], 50, CREAM)])],
                                          active=False)]))

    settings = node("SettingsLayer", [stretch(), image(SHADE),
                                      {"type": "KyMoLayerSetting",
                                       "soundButton": ref(f"{panel}/SoundSlot/Sound"),
                                       "vibrationButton": ref(f"{panel}/VibrationSlot/Vibration"),
                                       "reducedMotionButton": ref(f"{panel}/MotionSlot/ReducedMotion"),
                                       "highContrastButton": ref(f"{panel}/ContrastSlot/HighContrast"),
                                       "listOfAnimationObjects": [ref(f"{panel}/SoundSlot"),
                                                                  ref(f"{panel}/VibrationSlot"),
                                                                  ref(f"{panel}/MotionSlot"),
                                                                  ref(f"{panel}/ContrastSlot"),
                                                                  ref(f"{panel}/BackSlot")]}], [
        # The entry pop scales each button's slot, never the button: a press shrinks the button
        # from the scale it has at that moment, and a release must bring it back to full size.
        node("Panel", [rect(size=(860, 900)), image(PANEL, sprite="rounded")], [
            node("Title", [rect((0.5, 1), pos=(0, -100), size=(700, 110)), text("SETTINGS", 80, INK)]),
            # Each look carries its own colour and icon: a note on blue when on, a crossed note on
            # grey when off.
            toggle("SoundSlot", "Sound", 210, "KyMoLayerSetting.didSelectSoundButton",
                   (SOUND_ON, "\u266b  SOUND ON"), (SOUND_OFF, "\u2715  SOUND OFF")),
            slot("VibrationSlot", rect((0.5, 0.5), pos=(0, 75), size=(700, 120)),
                 button("Vibration", stretch(), "VIBRATION", "KyMoLayerSetting.didSelectVibrationButton",
                        target=f"{canvas}/SettingsLayer", color=[0.7, 0.72, 0.78, 1], label_size=50)),
            # The player's own look and motion: dark when on, so its words read on it either way.
            toggle("MotionSlot", "ReducedMotion", -60, "KyMoLayerSetting.didSelectReducedMotionButton",
                   (CHOICE_ON, "\u2713  REDUCED MOTION"), (CHOICE_OFF, "REDUCED MOTION OFF")),
            toggle("ContrastSlot", "HighContrast", -195, "KyMoLayerSetting.didSelectHighContrastButton",
                   (CHOICE_ON, "\u2713  HIGH CONTRAST"), (CHOICE_OFF, "HIGH CONTRAST OFF")),
            slot("BackSlot", rect((0.5, 0), pos=(0, 120), size=(400, 120)),
                 button("Back", stretch(), "BACK", "KyGameManager.didSelectSettingsBack")),
        ]),
    ], active=False)
    exit_layer = node("ExitLayer", [stretch(), image(SHADE),
                                    {"type": "KyLayerManager", "popup": ref(f"{canvas}/ExitLayer/Popup"),
                                     "yesButton": ref(f"{canvas}/ExitLayer/Popup/Yes"),
                                     "noButton": ref(f"{canvas}/ExitLayer/Popup/No")}], [
        node("Popup", [rect(size=(860, 560)), image(PANEL, sprite="rounded")], [
            node("Question", [rect((0.5, 1), pos=(0, -150), size=(760, 160)), text("Leave the game?", 76, INK)]),
            button("Yes", rect((0.5, 0), pos=(-190, 130), size=(320, 150)), "YES", "KyGameManager.didSelectExitLayerYes",
                   color=[0.9, 0.4, 0.4, 1]),
            button("No", rect((0.5, 0), pos=(190, 130), size=(320, 150)), "NO", "KyGameManager.didSelectExitLayerNo",
                   color=[0.35, 0.78, 0.45, 1]),
        ]),
    ], active=False)

    rate = "RateManager"
    # A modal: the screen behind is dimmed and takes no touch; the panel itself is opaque. It is
    # the canvas's last layer, so it draws over every other.
    rate_popup = node("RatePopup", [stretch(), image(SHADE)], [node("Panel", [
        rect((0.5, 1), pos=(0, -560), size=(920, 270)), image([1, 1, 1, 1], sprite="rounded")], [
        node("Question", [rect((0.5, 1), pos=(0, -70), size=(860, 90)), text("Enjoying housecoat?", 60, INK)]),
        node("Rate", [rect((0.5, 0), pos=(-200, 80), size=(360, 120)), image(ACCENT, sprite="rounded"),
                      {"type": "Button", "onClick": [{"target": ref(rate), "method": "Ky_Rate_Manager.Ky_Rate"},
                                                     {"target": ref(rate), "method": "Ky_Rate_Manager.Ky_Close"}]},
                      {"type": "KySizebutton", "scaleTo": 0.9}, CLICK],
             [node("Label", [stretch(), text("RATE US", 52, CREAM)])]),
        node("Later", [rect((0.5, 0), pos=(200, 80), size=(360, 120)), image([0.7, 0.72, 0.78, 1], sprite="rounded"),
                       {"type": "Button", "onClick": [{"target": ref(rate), "method": "Ky_Rate_Manager.Ky_Close"}]},
                       {"type": "KySizebutton", "scaleTo": 0.9}, CLICK],
             [node("Label", [stretch(), text("LATER", 52, CREAM)])]),
    ])], active=False)

    # Sky and ground keep well clear of every level's paint, so a painted wall never melts into them.
    objects = [
        node("CameraPivot", [], [
            node("Main Camera", [{"type": "Camera", "fieldOfView": 16, "nearClip": 1, "farClip": 400,
                                  "clearColor": SKY}], tag="MainCamera",
                 position=[0, 3, -41], rotation=[4, 0, 0]),
        ]),
        node("Sun", [{"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 1.0,
                      "ambientColor": [0.45, 0.48, 0.55, 1]}], rotation=[50, 35, 0]),
        node("Ground", [{"type": "KyGroundManager", "gradient": ref("Ground/Gradient")},
                        {"type": "MeshRenderer", "mesh": "quad", "color": GROUND, "castShadows": False}], [
            # A soft band of colour that rises behind the house when the level is done.
            node("Gradient", [{"type": "MeshRenderer", "mesh": "quad", "color": GLOW,
                               "castShadows": False}], position=[0, -40, 80], rotation=[-90, 0, 0],
                 scale=[300, 1, 60]),
        ], position=[0, -3, 0], scale=[400, 1, 400]),
        node("SoundManager", [{"type": "AudioSource", "clip": "", "volume": 0.8, "playOnAwake": False},
                              {"type": "Ky_Sound_Manager", "audio": ref("SoundManager"),
                               "audioSources": ["paint_1", "paint_2", "paint_3", "paint_4", "paint_5", "paint_6",
                                                "zoom_in", "Spin_1_wall", "tool_appear", "Complete", "next",
                                                "Button_Click"]}]),
        node("LevelUp", [{"type": "AudioSource", "clip": "LevelUp", "volume": 1, "playOnAwake": False}]),
        lay_out_screens(node(canvas, [{"type": "Canvas", "referenceResolution": [1080, 1920],
                                       "matchWidthOrHeight": 0.5}],
                             [menu, hud, tutorial, completed, settings, exit_layer, level_map(canvas),
                              rate_popup])),
        node(gm, [{"type": "KyGameManager", "houseTemplate": "House/HouseRoot",
                   "cameraAncer": ref("CameraPivot"), "cam": ref("CameraPivot/Main Camera"),
                   "ground": ref("Ground"), "ky_Menu": ref(f"{canvas}/Menu"),
                   "ui_LevelCompleted": ref(f"{canvas}/LevelCompleted"), "ui_Gameplay": ref(f"{canvas}/HUD"),
                   "ui_Tutorial": ref(f"{canvas}/Tutorial"), "ui_SettingsLayer": ref(f"{canvas}/SettingsLayer"),
                   "ui_ExitLayer": ref(f"{canvas}/ExitLayer"), "levelup": ref("LevelUp")}]),
        # The services of a gameplay scene: video ads (the ad network's game id comes from the
        # build settings), the social SDK's start-up and the rate popup of levels 7, 20 and 60.
        node("Ads", [{"type": "adsrewrded"}]),
        node("FacebookSdk", [{"type": "Ky_fb_sdk"}]),
        node(rate, [{"type": "Ky_Rate_Manager", "RatePopup": ref(f"{canvas}/RatePopup")}]),
    ]
    return {"objects": objects}


def consent_popup():
    """The consent popup: the kit registers it after the first scene has loaded and keeps it.
    It starts hidden; while it shows, the loading scene waits."""
    root = "ConsentPopup"
    panel = f"{root}/Panel"
    return node(root, [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                        "sortingOrder": 10},
                       {"type": "KyMoUI", "checkedOn": "checkmark", "checkedOff": "checkbox_empty",
                        "textTitle": ref(f"{panel}/Title"), "textTop": ref(f"{panel}/Top"),
                        "textBottom": ref(f"{panel}/Bottom"), "buttonAccept": ref(f"{panel}/Accept"),
                        "buttonOk": ref(f"{panel}/Ok")}], [
        node("Shade", [stretch(), image(SHADE)]),
        node("Panel", [rect(size=(900, 1100)), image(PANEL, sprite="rounded")], [
            node("Title", [rect((0.5, 1), pos=(0, -110), size=(800, 110)), text("Your privacy", 72, INK)]),
            node("Top", [rect((0.5, 1), pos=(0, -330), size=(800, 300)),
                         text("We and our partners use data to show ads and improve the game.", 44, INK)]),
            node("Accept", [rect((0.5, 0.5), pos=(-330, -60), size=(110, 110)),
                            image([243 / 255, 202 / 255, 82 / 255, 1], sprite="rounded"), {"type": "Button"}], [
                node("Check", [stretch(), image([1, 1, 1, 1], raycast=False, sprite="checkbox_empty")]),
                node("Label", [rect((0, 0.5), pos=(420, 0), size=(600, 110), pivot=(0.5, 0.5)),
                               text("I agree", 48, INK)]),
            ]),
            node("Bottom", [rect((0.5, 0), pos=(0, 330), size=(800, 160)),
                            text("Terms and privacy policy", 40, ACCENT, raycast=True), {"type": "Button"}]),
            node("Ok", [rect((0.5, 0), pos=(0, 130), size=(420, 150)), image(ACCENT, sprite="rounded"),
                        {"type": "Button", "interactable": False}],
                 [node("Label", [stretch(), text("OK", 64, CREAM)])]),
        ]),
    ], active=False)


def loading_scene():
    canvas = "Canvas"
    return {"objects": [
        # The services kit starts here and stays for the whole run.
        node("UlmaroKit", [{"type": "KyKit"}]),
        node("Main Camera", [{"type": "Camera", "fieldOfView": 16, "clearColor": [0.98, 0.95, 0.9, 1]}],
             tag="MainCamera", position=[0, 1, -10]),
        node(canvas, [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}], [
            node("Background", [stretch(), image([0.98, 0.95, 0.9, 1], raycast=False)]),
            node("Title", [rect((0.5, 0.5), pos=(0, 260), size=(900, 200)), text("housecoat", 150, INK)]),
            node("BarBack", [rect((0.5, 0.5), pos=(0, -200), size=(760, 60)), image([0.85, 0.82, 0.78, 1],
                                                                                   raycast=False, sprite="rounded")]),
            node("Bar", [rect((0.5, 0.5), pos=(0, -200), size=(760, 60)),
                         image(ACCENT, raycast=False, sprite="rounded", fillAmount=0, fillMethod="Horizontal")]),
            node("Label", [rect((0.5, 0.5), pos=(0, -300), size=(760, 80)), text("loading", 48, INK)]),
        ]),
        consent_popup(),
        node("LoadingManager", [{"type": "KyLoadingManager", "fill_image": ref(f"{canvas}/Bar"),
                                 "ulmaro_gdpr_ui": ref("ConsentPopup")}]),
    ]}


def editor_entry(parent):
    """The menu's way into the wall editor, on the menu's top bar beside the settings control (the
    star total holds the bar's left end)."""
    name = "EditorButton"
    return button(name, rect((1, 0.5), pos=(-290, 0), size=(150, 150)), "", "KyEditorEntry.open",
                  target=f"{parent}/{name}", color=[1, 1, 1, 0.9], extra=[{"type": "KyEditorEntry"}],
                  children=[node("Icon", [stretch(), text("\u270e", 90, INK)])])


def editor_scene():
    """The wall editor: the wall's name, the wall as a grid of cells with the verdict's marks, its
    size, the fixture tools, play, copy, paste, save and back to the menu; while playing, the game's
    own wall and a back button; a question over everything before a change is lost. The editor
    lays every control out itself, for portrait or landscape, so their rectangles here are only
    where they start."""
    canvas = "Canvas"
    ed = "Editor"
    edit = f"{canvas}/Edit"
    grey = [0.7, 0.72, 0.78, 1]
    placed = rect((0, 0), pivot=(0, 0))

    def control(name, label, handler, color=ACCENT, cancel=False):
        return button(name, placed, label, f"KyWallEditor.{handler}", target=ed, color=color, label_size=46,
                      cancel=cancel)

    def words(name, t, size, align="center"):
        return node(name, [placed, text(t, size, INK, align=align)])

    edit_panel = node("Edit", [stretch()], [
        words("Name", "New wall", 52, align="left"),
        control("Rename", "RENAME", "openRename", color=[0.45, 0.6, 0.95, 1]),
        control("Delete", "DELETE", "deleteWall", color=[0.85, 0.42, 0.4, 1]),
        control("ColumnsLess", "-", "columnsLess", color=grey),
        words("Columns", "5 columns", 40),
        control("ColumnsMore", "+", "columnsMore", color=grey),
        control("RowsLess", "-", "rowsLess", color=grey),
        words("Rows", "5 rows", 40),
        control("RowsMore", "+", "rowsMore", color=grey),
        control("Paste", "PASTE", "pasteCode", color=[0.45, 0.6, 0.95, 1]),
        # Under a grid too large to show whole at a size a finger can tap: they move the part shown.
        control("PanLeft", "\u25c0", "panLeft", color=grey),
        control("PanRight", "\u25b6", "panRight", color=grey),
        control("PanDown", "\u25bc", "panDown", color=grey),
        control("PanUp", "\u25b2", "panUp", color=grey),
        control("PreviousTool", "<", "previousTool", color=grey),
        node("Tool", [placed, image(PANEL, raycast=False, sprite="rounded")],
             [node("Label", [rect((0, 0), (1, 1), pos=(-50, 0), size=(-100, 0)), text("small window", 46, INK)]),
              # The chosen fixture's footprint, two cells a side.
              node("Footprint", [rect((1, 0.5), pos=(-70, 0), size=(100, 100))])]),
        control("NextTool", ">", "nextTool", color=grey),
        control("Play", "PLAY", "play", color=[0.35, 0.78, 0.45, 1]),
        control("Share", "COPY", "share", color=[0.3, 0.7, 0.95, 1]),
        control("Save", "SAVE", "saveWall"),
        control("Saved", "SAVED", "openNextSaved", color=[0.95, 0.75, 0.3, 1]),
        control("Menu", "MENU", "openMenu", color=grey, cancel=True),
        words("Verdict", "", 44),
        words("Code", "", 30),
    ])
    play_panel = node("PlayPanel", [stretch()], [
        button("Back", placed, "BACK", "KyWallEditor.backToEditor", target=ed, color=grey, label_size=56,
               cancel=True),
    ], active=False)
    # A saved wall's new name, typed on the keyboard or on the letter pad the editor lays out in it.
    rename = node("Rename", [stretch(), image([0.1, 0.12, 0.16, 0.55])], [
        node("Box", [placed, image([1, 0.99, 0.96, 1], sprite="rounded")]),
        words("Title", "", 44),
        node("Field", [placed, image([1, 1, 1, 1], raycast=False, sprite="rounded")],
             [node("Label", [rect((0, 0), (1, 1), size=(-40, 0)), text("", 52, INK, align="left")])]),
        words("Reason", "", 36),
        control("Cancel", "CANCEL", "renameCancel", color=grey, cancel=True),
        control("Ok", "RENAME", "renameConfirm", color=[0.35, 0.78, 0.45, 1]),
    ], active=False)
    # Dims the screen and takes every press until it is answered.
    confirm = node("Confirm", [stretch(), image([0.1, 0.12, 0.16, 0.55])], [
        node("Box", [placed, image([1, 0.99, 0.96, 1], sprite="rounded")]),
        words("Question", "", 44),
        control("Yes", "SAVE", "confirmYes", color=[0.35, 0.78, 0.45, 1]),
        control("No", "DON'T SAVE", "confirmNo", color=[0.85, 0.42, 0.4, 1]),
        control("Cancel", "STAY", "confirmCancel", color=grey, cancel=True),
    ], active=False)
    return {"objects": [
        node("Main Camera", [{"type": "Camera", "fieldOfView": 16, "nearClip": 1, "farClip": 400,
                              "clearColor": [0.7, 0.86, 0.96, 1]}], tag="MainCamera", position=[0, 0, -41]),
        node("Sun", [{"type": "Light", "color": [1, 0.97, 0.9, 1], "intensity": 1.0,
                      "ambientColor": [0.45, 0.48, 0.55, 1]}], rotation=[50, 35, 0]),
        # The played wall stands where the house's front wall would, facing the camera; the
        # editor moves and scales it into the free part of the screen.
        node("PlayHolder", [], position=[0, 0.8, 0], rotation=[-90, 0, 0]),
        node("SoundManager", [{"type": "AudioSource", "clip": "", "volume": 0.8, "playOnAwake": False},
                              {"type": "Ky_Sound_Manager", "audio": ref("SoundManager"),
                               "audioSources": ["paint_1", "paint_2", "paint_3", "paint_4", "paint_5", "paint_6",
                                                "Complete"]}]),
        node(canvas, [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}], [
            node("Grid", [placed]),
            edit_panel,
            play_panel,
            words("Message", "", 38),
            rename,
            confirm,
        ]),
        node(ed, [{"type": "KyWallEditor", "canvas": ref(canvas), "grid": ref(f"{canvas}/Grid"),
                   "editPanel": ref(edit), "playPanel": ref(f"{canvas}/PlayPanel"), "playHolder": ref("PlayHolder"),
                   "confirmPanel": ref(f"{canvas}/Confirm"), "renamePanel": ref(f"{canvas}/Rename"),
                   "verdictLabel": ref(f"{edit}/Verdict"), "codeLabel": ref(f"{edit}/Code"),
                   "messageLabel": ref(f"{canvas}/Message"), "toolLabel": ref(f"{edit}/Tool/Label"),
                   "nameLabel": ref(f"{edit}/Name"), "footprint": ref(f"{edit}/Tool/Footprint")}]),
    ]}


def sandbox_scene():
    """A quiet scene for trying walls alone (the driver's `wall` command): no flow, just a
    camera, light, a canvas for pointer tests and the sound manager."""
    return {"objects": [
        node("Main Camera", [{"type": "Camera", "fieldOfView": 16}], tag="MainCamera", position=[0, 0, -41]),
        node("Sun", [{"type": "Light"}], rotation=[50, 35, 0]),
        node("Canvas", [{"type": "Canvas", "referenceResolution": [1080, 1920]}]),
        node("SoundManager", [{"type": "AudioSource", "clip": "", "volume": 0.8, "playOnAwake": False},
                              {"type": "Ky_Sound_Manager", "audio": ref("SoundManager"),
                               "audioSources": ["paint_1", "paint_2", "paint_3", "paint_4", "paint_5", "paint_6"]}]),
    ]}


def render(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    files = {"LoadingScene.json": render(loading_scene()),
             "GameplayScene.json": render(gameplay_scene()),
             "My_House.json": render(gameplay_scene()),
             "Sandbox.json": render(sandbox_scene()),
             "WallEditor.json": render(editor_scene())}
    bad = 0
    for name, body in files.items():
        path = os.path.join(SCENES, name)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == body
            except OSError:
                same = False
            if not same:
                print(f"{name}: differs from tools/scenes/make_scenes.py; run it and commit the result")
                bad += 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(body)
    if check:
        print("scenes: " + ("ok" if not bad else f"{bad} out of date"))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
