#!/usr/bin/env python3
"""Builds the painter skins, the wall fixtures and the paint atlas from primitive meshes, then
checks what is on disk: valid JSON, parts inside their bounds, references that resolve, and the
atlas cells in the places the game looks them up.

    tools/art/make_content.py            # write content/Characters, Fixtures, Textures; check
    tools/art/make_content.py --check    # check only

Output is the same byte for byte on every run. Standard library only.
"""
import argparse
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------------------------------------
# Palette

def rgb(r, g, b):
    return [r / 255.0, g / 255.0, b / 255.0, 1.0]


# The level paint colours; the atlas holds them and fixtures keep clear of them.
PAINT = {
    "PINK": (248, 97, 169), "BLUE": (72, 177, 241), "RED": (255, 102, 96),
    "PURPLE": (135, 111, 219), "GREEN": (76, 188, 90), "YELLOW": (248, 194, 72),
}
FALLBACK = (255, 80, 80)

WHITE = rgb(252, 251, 247)
CREAM = rgb(247, 241, 226)
CREAM_SHADE = rgb(228, 220, 201)
GLASS = rgb(184, 220, 242)
GLASS_SHINE = rgb(226, 242, 252)
WOOD = rgb(153, 102, 64)
WOOD_DARK = rgb(120, 77, 46)
WOOD_LIGHT = rgb(181, 128, 84)
TERRACOTTA = rgb(204, 114, 77)
TERRACOTTA_DARK = rgb(168, 89, 59)
SOIL = rgb(102, 72, 50)
LEAF = rgb(97, 148, 77)
LEAF_DARK = rgb(74, 120, 60)
METAL = rgb(178, 184, 191)
METAL_LIGHT = rgb(214, 218, 222)
METAL_DARK = rgb(110, 116, 124)
CHARCOAL = rgb(64, 67, 74)
STONE = rgb(196, 192, 184)
PLASTER = rgb(124, 120, 134)  # a slate plate: reads neither as paint nor as an unpainted tile
BRASS = rgb(214, 176, 96)
LAMP_GLOW = rgb(255, 242, 196)
NAVY = rgb(52, 66, 97)
AC_BODY = rgb(232, 234, 236)
FLOWERS = [rgb(252, 250, 240), rgb(250, 148, 62), rgb(255, 204, 170), rgb(255, 238, 184)]
FLOWER_HEART = rgb(140, 96, 52)

SPONGE_FOAM = rgb(255, 226, 140)
SPONGE_PORE = rgb(196, 150, 70)
SCRUB_PAD = rgb(46, 112, 82)
ROLLER_HANDLE = rgb(196, 146, 98)
RUBBER = rgb(58, 60, 68)
BUCKET_METAL = rgb(186, 192, 200)
BUCKET_RIM = rgb(150, 157, 166)
SWATCH = [1.0, 1.0, 1.0, 1.0]  # white so the atlas cell shows true

# ---------------------------------------------------------------------------------------------
# Template building

MESH_HALF = {  # half extents of each built-in mesh in its own frame
    "quad": (0.5, 0.0, 0.5), "cube": (0.5, 0.5, 0.5), "roundedBox": (0.5, 0.5, 0.5),
    "cylinder": (0.5, 0.5, 0.5), "disc": (0.4, 0.01, 0.4), "sphere": (0.5, 0.5, 0.5),
}
ATLAS = "PaintAtlas"
ATLAS_SCALE = [0.25, 0.25]
ATLAS_DEFAULT = [0, 0.75]


def part(name, mesh, pos, scale, color, rot=None, swatch=False, shadows=True):
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": SWATCH if swatch else color}
    if swatch:
        renderer.update({"texture": ATLAS, "textureOffset": ATLAS_DEFAULT, "textureScale": ATLAS_SCALE})
    if not shadows:
        renderer["castShadows"] = False
    node = {"name": name, "position": list(pos)}
    if rot and any(rot):
        node["rotation"] = list(rot)
    node["scale"] = list(scale)
    node["components"] = [renderer]
    return node


def span(name, mesh, x, y, z, color, rot=None, shadows=True):
    """A part given by its extents along each axis, (lo, hi) pairs."""
    pos = [(x[0] + x[1]) / 2, (y[0] + y[1]) / 2, (z[0] + z[1]) / 2]
    scale = [x[1] - x[0], y[1] - y[0], z[1] - z[0]]
    return part(name, mesh, pos, scale, color, rot, shadows=shadows)


def glass(name, x, z, y=0.03, color=GLASS):
    """A flat pane lying in the wall plane, facing the viewer."""
    return part(name, "quad", [(x[0] + x[1]) / 2, y, (z[0] + z[1]) / 2], [x[1] - x[0], 1, z[1] - z[0]],
                color, shadows=False)


# A window's glass fills the opening of its frame a little in front of the frame's face
# (FRAME_FRONT): a frame standing out of the glass shows its inner sides, and the side turned
# from the sun draws as a dark sliver along the glass wherever it grazes a pixel. The glints and
# glazing bars are flat strips on the glass, each far enough above the layer under it for the
# depth buffer to tell them apart at the farthest view.
FRAME_FRONT = 0.1
WINDOW_GLASS_Y = 0.103
WINDOW_GLINT_Y = 0.106
WINDOW_BAR_Y = 0.109


def glazing_bar(name, x, z):
    """A flat bar lying on the glass, (lo, hi) extents along x and z."""
    return part(name, "quad", [(x[0] + x[1]) / 2, WINDOW_BAR_Y, (z[0] + z[1]) / 2], [x[1] - x[0], 1, z[1] - z[0]],
                WHITE, shadows=False)


# ---------------------------------------------------------------------------------------------
# Characters. Skin frame: y up on screen, -z toward the viewer, back against z = 0.

def character(name, parts, swatches):
    return {
        "name": name,
        "components": [
            {"type": "KyPlayerColorMaanager", "materials": [{"ref": "Rotator/" + s} for s in swatches]},
            {"type": "KyPlayerManager", "rotator": {"ref": "Rotator"}},
        ],
        "children": [{"name": "Rotator", "children": parts}],
    }


FACE = CHARCOAL  # fixed, so the face reads on every paint


def face(x, y, z, spread=0.11, size=0.085):
    """Two eyes and a smile on the front of a skin, just proud of the surface at depth z."""
    return [
        part("EyeLeft", "sphere", [-spread, y, z], [size, size * 1.3, 0.03], FACE, shadows=False),
        part("EyeRight", "sphere", [spread, y, z], [size, size * 1.3, 0.03], FACE, shadows=False),
        part("Smile", "roundedBox", [x, y - 0.12, z], [spread * 1.3, 0.03, 0.02], FACE, shadows=False),
    ]


def sponge():
    z = -0.21  # depth centre
    parts = [
        part("Foam", "roundedBox", [0, -0.03, z], [0.62, 0.66, 0.42], SPONGE_FOAM),
        part("ScrubPad", "roundedBox", [0, 0.34, z - 0.005], [0.64, 0.12, 0.43], SCRUB_PAD),
        part("SoakedBand", "roundedBox", [0, -0.3, z - 0.01], [0.66, 0.2, 0.44], None, swatch=True),
        # An uneven wet line where the paint crept up the foam.
        part("SoakBlobLeft", "sphere", [-0.14, -0.2, -0.42], [0.18, 0.1, 0.04], None, swatch=True),
        part("SoakBlobRight", "sphere", [0.17, -0.19, -0.42], [0.13, 0.12, 0.04], None, swatch=True),
    ]
    for i, (px, py, d) in enumerate([(-0.17, 0.13, 0.08), (0.13, 0.19, 0.06), (0.04, -0.02, 0.07),
                                     (-0.06, 0.22, 0.05)]):
        parts.append(part("Pore_%d" % (i + 1), "sphere", [px, py, -0.415], [d, d, d * 0.6], SPONGE_PORE))
    parts += face(0, 0.08, -0.425)
    return character("Character_Sponge", parts, ["SoakedBand", "SoakBlobLeft", "SoakBlobRight"])


def roller():
    z = -0.15  # the roller's axis sits this far out; its back touches the wall
    across = [0, 0, 90]  # a cylinder's axis turned from y onto x
    parts = [
        part("Roller", "cylinder", [0, 0.25, z], [0.3, 0.6, 0.3], None, across, swatch=True),
        part("Drip", "sphere", [-0.12, 0.09, -0.24], [0.06, 0.08, 0.06], None, swatch=True),
        part("CapLeft", "cylinder", [-0.31, 0.25, z], [0.14, 0.02, 0.14], METAL, across),
        part("CapRight", "cylinder", [0.31, 0.25, z], [0.14, 0.02, 0.14], METAL, across),
        span("Axle", "cube", (0.31, 0.39), (0.23, 0.27), (z - 0.02, z + 0.02), METAL),
        span("ArmSide", "cube", (0.35, 0.39), (-0.01, 0.27), (z - 0.02, z + 0.02), METAL),
        span("ArmCross", "cube", (-0.01, 0.39), (-0.02, 0.02), (z - 0.02, z + 0.02), METAL),
        part("Ferrule", "cylinder", [0, -0.06, z], [0.07, 0.1, 0.07], METAL_LIGHT),
        part("Handle", "cylinder", [0, -0.23, z], [0.09, 0.28, 0.09], ROLLER_HANDLE),
        part("Grip", "cylinder", [0, -0.25, z], [0.11, 0.17, 0.11], RUBBER),
        part("GripRingTop", "cylinder", [0, -0.2, z], [0.125, 0.02, 0.125], CHARCOAL),
        part("GripRingBottom", "cylinder", [0, -0.3, z], [0.125, 0.02, 0.125], CHARCOAL),
        part("HandleEnd", "sphere", [0, -0.36, z], [0.08, 0.08, 0.08], RUBBER),
    ]
    parts += face(0, 0.3, -0.3, spread=0.09, size=0.06)
    return character("Character_Roller", parts, ["Roller", "Drip"])


def bucket():
    z = -0.29
    wire = 0.025
    parts = [
        part("Body", "cylinder", [0, -0.11, z], [0.54, 0.58, 0.54], BUCKET_METAL),
        part("BottomRim", "cylinder", [0, -0.38, z], [0.56, 0.04, 0.56], BUCKET_RIM),
        part("Lip", "cylinder", [0, 0.19, z], [0.57, 0.04, 0.57], BUCKET_RIM),
        part("PaintSurface", "cylinder", [0, 0.215, z], [0.52, 0.02, 0.52], None, swatch=True),
        part("PaintRim", "cylinder", [0, 0.14, z], [0.555, 0.06, 0.555], None, swatch=True),
        part("DripLong", "sphere", [0.1, 0.04, -0.53], [0.07, 0.16, 0.07], None, swatch=True),
        part("DripShort", "sphere", [-0.13, 0.08, -0.52], [0.06, 0.1, 0.06], None, swatch=True),
        part("EarLeft", "cylinder", [-0.28, 0.0, z], [0.06, 0.03, 0.06], BUCKET_RIM, [0, 0, 90]),
        part("EarRight", "cylinder", [0.28, 0.0, z], [0.06, 0.03, 0.06], BUCKET_RIM, [0, 0, 90]),
        # The handle stands up as an arch over the bucket: sides, shoulders at 45 degrees, grip.
        part("HandleLeft", "cube", [-0.29, 0.13, z], [wire, 0.26, wire], METAL_DARK),
        part("HandleRight", "cube", [0.29, 0.13, z], [wire, 0.26, wire], METAL_DARK),
        part("ShoulderLeft", "cube", [-0.2325, 0.3175, z], [0.17, wire, wire], METAL_DARK, [0, 0, 45]),
        part("ShoulderRight", "cube", [0.2325, 0.3175, z], [0.17, wire, wire], METAL_DARK, [0, 0, -45]),
        part("Grip", "cylinder", [0, 0.375, z], [0.05, 0.36, 0.05], ROLLER_HANDLE, [0, 0, 90]),
    ]
    parts += face(0, -0.06, -0.565, spread=0.1, size=0.075)
    return character("Character_Bucked", parts, ["PaintSurface", "PaintRim", "DripLong", "DripShort"])


def ball():
    z = -0.3
    parts = [
        part("Ball", "sphere", [0, 0, z], [0.76, 0.76, 0.58], None, swatch=True),
        # A short wide cylinder wrapped round the middle stands just proud of the ball as a stripe.
        part("Band", "cylinder", [0, 0, z - 0.002], [0.775, 0.15, 0.596], WHITE, [0, 0, 15]),
        part("Highlight", "sphere", [-0.13, 0.17, -0.535], [0.12, 0.07, 0.04], WHITE, [0, 0, 30]),
        part("HighlightDot", "sphere", [-0.04, 0.23, -0.525], [0.045, 0.045, 0.03], WHITE),
        part("Valve", "cylinder", [0.12, 0.35, -0.33], [0.05, 0.03, 0.05], METAL_LIGHT, [0, 0, -18]),
    ]
    parts += face(0, 0.1, -0.585, spread=0.1, size=0.075)
    return character("Character_Ball", parts, ["Ball"])


# ---------------------------------------------------------------------------------------------
# Fixtures. Frame: x across the wall, z up the wall, y out of the wall toward the viewer; the
# origin is the lower-left corner of the footprint.

BACKING_TOP = 0.012  # above the tiles (0.005), below every other part of a fixture


def fixture(name, w, h, parts):
    # A slate plate fills the whole footprint, so the blocked cells under a fixture never
    # show and a finished wall reads as paint and fixtures only.
    backing = span("Backing", "cube", (0, w), (0.0, BACKING_TOP), (0, h), PLASTER, shadows=False)
    return {"name": name, "components": [{"type": "KyHomeObject", "size_x": w, "size_y": h}],
            "children": [backing] + parts}


def window(w, h):
    x0, x1, z0, z1 = 0.14, w - 0.14, 0.2, h - 0.14  # where the panes are laid out
    # The frame's opening, which the glass fills, reaching a little under the frame so that no
    # crack opens along the edge where the two meet.
    ox, oz = (0.15, w - 0.15), (0.21, h - 0.15)
    parts = [
        glass("Glass", ox, oz, y=WINDOW_GLASS_Y),
        span("FrameLeft", "cube", (0.08, 0.16), (0.01, FRAME_FRONT), (0.16, h - 0.08), CREAM),
        span("FrameRight", "cube", (w - 0.16, w - 0.08), (0.01, FRAME_FRONT), (0.16, h - 0.08), CREAM),
        span("FrameTop", "cube", (0.08, w - 0.08), (0.01, FRAME_FRONT), (h - 0.16, h - 0.08), CREAM),
        span("FrameBottom", "cube", (0.08, w - 0.08), (0.01, FRAME_FRONT), (0.16, 0.22), CREAM),
        span("Sill", "cube", (0.06, w - 0.06), (0.0, 0.18), (0.07, 0.17), CREAM_SHADE),
        span("Lintel", "cube", (0.06, w - 0.06), (0.0, 0.12), (h - 0.11, h - 0.06), CREAM_SHADE),
    ]
    # Mullions on cell lines, thinner glazing bars across the middle of each pane.
    for i in range(1, 2 * w):
        t = 0.06 if i % 2 == 0 else 0.035
        parts.append(glazing_bar("BarV_%d" % i, (i / 2 - t / 2, i / 2 + t / 2), oz))
    rows = [z0 + (z1 - z0) * (k + 0.5) / h for k in range(h)] + [float(k) for k in range(1, h)]
    for i, zc in enumerate(sorted(rows)):
        t = 0.06 if abs(zc - round(zc)) < 1e-9 and zc > 0.5 else 0.035
        parts.append(glazing_bar("BarH_%d" % (i + 1), ox, (zc - t / 2, zc + t / 2)))
    for cx in range(w):
        for cz in range(h):
            # A short diagonal glint in the upper-left of each cell's glass.
            parts.append(part("Glint_%d_%d" % (cx, cz), "quad", [cx + 0.32, WINDOW_GLINT_Y, cz + 0.7],
                              [0.05, 1, 0.22], GLASS_SHINE, [0, 45, 0], shadows=False))
    return fixture("Window_%dx%d" % (w, h), w, h, parts)


def door_single():
    parts = [
        span("Leaf", "cube", (0.14, 0.86), (0.01, 0.06), (0.08, 1.84), WOOD),
        span("PanelLow", "cube", (0.24, 0.76), (0.06, 0.08), (0.24, 0.7), WOOD_LIGHT),
        span("PanelMid", "cube", (0.24, 0.76), (0.06, 0.08), (0.8, 1.2), WOOD_LIGHT),
        glass("Peephole", (0.3, 0.7), (1.32, 1.7), y=0.065),
        span("PeepholeBar", "cube", (0.485, 0.515), (0.06, 0.09), (1.32, 1.7), CREAM),
        span("PostLeft", "cube", (0.06, 0.14), (0.0, 0.1), (0.08, 1.9), CREAM),
        span("PostRight", "cube", (0.86, 0.94), (0.0, 0.1), (0.08, 1.9), CREAM),
        span("Header", "cube", (0.06, 0.94), (0.0, 0.12), (1.82, 1.94), CREAM_SHADE),
        span("KnobPlate", "cube", (0.715, 0.765), (0.06, 0.08), (0.88, 1.02), BRASS),
        part("Knob", "sphere", [0.74, 0.1, 0.95], [0.07, 0.07, 0.07], BRASS),
        span("Step", "cube", (0.06, 0.94), (0.0, 0.22), (0.05, 0.1), STONE),
    ]
    return fixture("Door_1x2", 1, 2, parts)


def door_double():
    parts = [
        span("LeafLeft", "cube", (0.14, 0.99), (0.01, 0.06), (0.08, 1.46), WOOD),
        span("LeafRight", "cube", (1.01, 1.86), (0.01, 0.06), (0.08, 1.46), WOOD),
        span("Seam", "cube", (0.985, 1.015), (0.01, 0.065), (0.08, 1.46), WOOD_DARK),
        span("PanelLeftLow", "cube", (0.26, 0.87), (0.06, 0.08), (0.22, 0.7), WOOD_LIGHT),
        span("PanelLeftHigh", "cube", (0.26, 0.87), (0.06, 0.08), (0.84, 1.32), WOOD_LIGHT),
        span("PanelRightLow", "cube", (1.13, 1.74), (0.06, 0.08), (0.22, 0.7), WOOD_LIGHT),
        span("PanelRightHigh", "cube", (1.13, 1.74), (0.06, 0.08), (0.84, 1.32), WOOD_LIGHT),
        part("KnobLeft", "sphere", [0.91, 0.09, 0.78], [0.06, 0.06, 0.06], BRASS),
        part("KnobRight", "sphere", [1.09, 0.09, 0.78], [0.06, 0.06, 0.06], BRASS),
        span("Transom", "cube", (0.14, 1.86), (0.01, 0.1), (1.44, 1.52), CREAM),
        glass("Fanlight", (0.14, 1.86), (1.52, 1.84)),
    ]
    for i, x in enumerate((0.57, 1.0, 1.43)):
        parts.append(span("FanlightBar_%d" % (i + 1), "cube", (x - 0.02, x + 0.02), (0.01, 0.07), (1.52, 1.84), WHITE))
    parts += [
        span("PostLeft", "cube", (0.06, 0.14), (0.0, 0.1), (0.08, 1.9), CREAM),
        span("PostRight", "cube", (1.86, 1.94), (0.0, 0.1), (0.08, 1.9), CREAM),
        span("Header", "cube", (0.06, 1.94), (0.0, 0.12), (1.84, 1.94), CREAM_SHADE),
        span("Step", "cube", (0.06, 1.94), (0.0, 0.22), (0.05, 0.1), STONE),
    ]
    return fixture("Door_2x2", 2, 2, parts)


def vent():
    parts = [
        span("Back", "cube", (0.18, 0.82), (0.01, 0.03), (0.18, 0.82), CHARCOAL),
        span("FrameLeft", "cube", (0.14, 0.2), (0.01, 0.09), (0.14, 0.86), METAL_LIGHT),
        span("FrameRight", "cube", (0.8, 0.86), (0.01, 0.09), (0.14, 0.86), METAL_LIGHT),
        span("FrameTop", "cube", (0.14, 0.86), (0.01, 0.09), (0.8, 0.86), METAL_LIGHT),
        span("FrameBottom", "cube", (0.14, 0.86), (0.01, 0.09), (0.14, 0.2), METAL_LIGHT),
    ]
    # Slats tipped so their upper edge sits back against the wall, shedding rain outward.
    for i in range(5):
        zc = 0.28 + i * 0.11
        parts.append(part("Slat_%d" % (i + 1), "cube", [0.5, 0.05, zc], [0.6, 0.02, 0.1], METAL, [35, 0, 0]))
    for i, (x, z) in enumerate([(0.17, 0.17), (0.83, 0.17), (0.17, 0.83), (0.83, 0.83)]):
        parts.append(part("Screw_%d" % (i + 1), "sphere", [x, 0.09, z], [0.035, 0.035, 0.035], METAL_DARK))
    return fixture("Vent_1x1", 1, 1, parts)


def flower_box(w):
    parts = [
        span("Bracket_1", "cube", (0.18, 0.26), (0.01, 0.2), (0.06, 0.14), METAL_DARK),
        span("Bracket_2", "cube", (w - 0.26, w - 0.18), (0.01, 0.2), (0.06, 0.14), METAL_DARK),
        span("Box", "cube", (0.1, w - 0.1), (0.01, 0.3), (0.12, 0.4), TERRACOTTA),
        span("Rim", "cube", (0.08, w - 0.08), (0.0, 0.32), (0.38, 0.46), TERRACOTTA_DARK),
        span("Soil", "cube", (0.13, w - 0.13), (0.04, 0.28), (0.44, 0.48), SOIL),
    ]
    n = 3 if w == 1 else 6
    heights = [0.68, 0.79, 0.66, 0.76, 0.7, 0.8]
    for i in range(n):
        x = (i + 0.5) * (w - 0.24) / n + 0.12
        top = heights[i % len(heights)]
        parts.append(span("Stem_%d" % (i + 1), "cube", (x - 0.012, x + 0.012), (0.15, 0.174), (0.46, top), LEAF_DARK))
        parts.append(part("Flower_%d" % (i + 1), "sphere", [x, 0.17, top], [0.16, 0.12, 0.16], FLOWERS[i % len(FLOWERS)]))
        parts.append(part("Heart_%d" % (i + 1), "sphere", [x, 0.235, top], [0.05, 0.04, 0.05], FLOWER_HEART))
    for i in range(n + 1):
        x = 0.14 + i * (w - 0.28) / n
        turn = [-20, 15, -10, 25, -15, 10, -25][i % 7]
        parts.append(part("Leaf_%d" % (i + 1), "sphere", [x, 0.2, 0.52], [0.14, 0.08, 0.09], LEAF, [0, turn, 0]))
    return fixture("FlowerBox_%dx1" % w, w, 1, parts)


def lamp():
    x = 0.5
    y = (0.12, 0.32)  # the lantern's depth out of the wall
    parts = [
        span("Plate", "roundedBox", (0.43, 0.57), (0.01, 0.05), (0.36, 0.88), METAL_DARK),
        span("Arm", "cube", (x - 0.02, x + 0.02), (0.04, 0.24), (0.78, 0.82), METAL_DARK),
        span("Hook", "cube", (x - 0.015, x + 0.015), (0.205, 0.235), (0.71, 0.8), METAL_DARK),
        part("Ring", "sphere", [x, 0.22, 0.72], [0.05, 0.05, 0.05], METAL_DARK),
        span("CapTop", "cube", (0.43, 0.57), (0.16, 0.28), (0.675, 0.705), CHARCOAL),
        span("Cap", "roundedBox", (0.35, 0.65), (0.1, 0.34), (0.63, 0.68), CHARCOAL),
        span("Glow", "cube", (0.4, 0.6), (0.13, 0.31), (0.29, 0.63), LAMP_GLOW),
        span("PostLeft", "cube", (0.39, 0.415), y, (0.29, 0.63), CHARCOAL),
        span("PostRight", "cube", (0.585, 0.61), y, (0.29, 0.63), CHARCOAL),
        span("Base", "cube", (0.38, 0.62), (0.12, 0.32), (0.25, 0.29), CHARCOAL),
        part("Finial", "sphere", [x, 0.22, 0.23], [0.05, 0.05, 0.05], CHARCOAL),
    ]
    return fixture("Lamp_1x1", 1, 1, parts)


def air_con():
    fx, fz, r = 0.62, 0.5, 0.3  # fan centre and opening radius
    parts = [
        span("BracketLeft", "cube", (0.26, 0.34), (0.01, 0.3), (0.06, 0.14), METAL_DARK),
        span("BracketRight", "cube", (1.66, 1.74), (0.01, 0.3), (0.06, 0.14), METAL_DARK),
        span("Body", "roundedBox", (0.1, 1.9), (0.02, 0.32), (0.12, 0.88), AC_BODY),
        part("FanRim", "cylinder", [fx, 0.322, fz], [0.66, 0.02, 0.66], METAL_LIGHT),
        part("FanOpening", "disc", [fx, 0.335, fz], [2 * r / 0.8, 1, 2 * r / 0.8], CHARCOAL, shadows=False),
        part("Hub", "cylinder", [fx, 0.35, fz], [0.1, 0.03, 0.1], METAL),
    ]
    for i, turn in enumerate((0, 60, 120)):
        parts.append(part("Blade_%d" % (i + 1), "cube", [fx, 0.345, fz], [0.5, 0.01, 0.07], METAL_DARK, [0, turn, 0]))
    for i, dz in enumerate((-0.22, -0.11, 0.0, 0.11, 0.22)):
        half = math.sqrt(r * r - dz * dz)
        parts.append(span("Grille_%d" % (i + 1), "cube", (fx - half, fx + half), (0.365, 0.38),
                          (fz + dz - 0.0075, fz + dz + 0.0075), METAL_LIGHT))
    for i in range(4):
        zc = 0.36 + i * 0.1
        parts.append(span("Louvre_%d" % (i + 1), "cube", (1.1, 1.78), (0.32, 0.33), (zc - 0.015, zc + 0.015),
                          METAL, shadows=False))
    return fixture("AirCon_2x1", 2, 1, parts)


def shutters():
    ox, oz = (0.31, 0.69), (0.2, 1.79)  # the opening and a little under the frame, as in window(); the sill below
    parts = [
        glass("Glass", ox, oz, y=WINDOW_GLASS_Y),
        span("FrameLeft", "cube", (0.26, 0.32), (0.01, FRAME_FRONT), (0.16, 1.86), CREAM),
        span("FrameRight", "cube", (0.68, 0.74), (0.01, FRAME_FRONT), (0.16, 1.86), CREAM),
        span("FrameTop", "cube", (0.26, 0.74), (0.01, FRAME_FRONT), (1.78, 1.86), CREAM),
        glazing_bar("BarV", (0.4825, 0.5175), oz),
    ]
    for i, zc in enumerate((0.6, 1.0, 1.4)):
        parts.append(glazing_bar("BarH_%d" % (i + 1), ox, (zc - 0.0175, zc + 0.0175)))
    parts += [
        span("Sill", "cube", (0.22, 0.78), (0.0, 0.16), (0.1, 0.2), CREAM_SHADE),
        span("Lintel", "cube", (0.22, 0.78), (0.0, 0.12), (1.86, 1.93), CREAM_SHADE),
        span("ShutterLeft", "cube", (0.06, 0.255), (0.01, 0.06), (0.2, 1.84), WOOD),
        span("ShutterRight", "cube", (0.745, 0.94), (0.01, 0.06), (0.2, 1.84), WOOD),
        glass("Glint", (0.36, 0.44), (0.3, 0.5), y=WINDOW_GLINT_Y, color=GLASS_SHINE),
    ]
    for side, (a, b) in (("Left", (0.08, 0.235)), ("Right", (0.765, 0.92))):
        for i in range(7):
            zc = 0.32 + i * 0.233
            parts.append(span("Slat%s_%d" % (side, i + 1), "cube", (a, b), (0.06, 0.075), (zc - 0.02, zc + 0.02),
                              WOOD_DARK))
    return fixture("Shutters_1x2", 1, 2, parts)


def pipe():
    upright = [90, 0, 0]  # a cylinder's axis turned from y onto z, up the wall
    x, y = 0.5, 0.12
    parts = [part("Pipe", "cylinder", [x, y, 1.0], [0.16, 1.9, 0.16], METAL, upright)]
    for i, zc in enumerate((0.12, 1.0, 1.88)):
        parts.append(part("Collar_%d" % (i + 1), "cylinder", [x, y, zc], [0.19, 0.06, 0.19], METAL_LIGHT, upright))
    for i, zc in enumerate((0.45, 1.55)):
        parts.append(span("BracketPlate_%d" % (i + 1), "cube", (0.33, 0.67), (0.01, 0.03), (zc - 0.03, zc + 0.03),
                          METAL_DARK))
        parts.append(span("Strap_%d" % (i + 1), "cube", (0.405, 0.595), (0.03, 0.215), (zc - 0.025, zc + 0.025),
                          METAL_DARK))
    return fixture("Pipe_1x2", 1, 2, parts)


SEGMENTS = {"1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc", "7": "abc",
            "8": "abcdefg", "9": "abcdfg", "0": "abcdef"}


def digit(ch, cx, cz, name, w=0.2, h=0.34, t=0.045, y=(0.07, 0.085)):
    out = []
    for s in SEGMENTS[ch]:
        if s in "adg":
            zc = {"a": cz + h / 2 - t / 2, "g": cz, "d": cz - h / 2 + t / 2}[s]
            out.append(span("%s_%s" % (name, s), "cube", (cx - w / 2, cx + w / 2), y, (zc - t / 2, zc + t / 2), NAVY,
                            shadows=False))
        else:
            xc = cx + (w / 2 - t / 2) * (1 if s in "bc" else -1)
            zc = cz + h / 4 * (1 if s in "bf" else -1)
            out.append(span("%s_%s" % (name, s), "cube", (xc - t / 2, xc + t / 2), y, (zc - h / 4, zc + h / 4), NAVY,
                            shadows=False))
    return out


def sign():
    parts = [
        span("Board", "roundedBox", (0.2, 1.8), (0.01, 0.04), (0.17, 0.83), NAVY),
        span("Plate", "roundedBox", (0.25, 1.75), (0.01, 0.07), (0.22, 0.78), CREAM),
        # A little house beside the number.
        span("HouseBody", "cube", (0.4, 0.58), (0.07, 0.085), (0.3, 0.5), NAVY, shadows=False),
        part("RoofLeft", "cube", [0.43, 0.078, 0.56], [0.16, 0.015, 0.035], NAVY, [0, -40, 0], shadows=False),
        part("RoofRight", "cube", [0.55, 0.078, 0.56], [0.16, 0.015, 0.035], NAVY, [0, 40, 0], shadows=False),
    ]
    parts += digit("1", 1.02, 0.5, "One")
    parts += digit("2", 1.35, 0.5, "Two")
    for i, x in enumerate((0.32, 1.68)):
        parts.append(part("Screw_%d" % (i + 1), "sphere", [x, 0.075, 0.5], [0.04, 0.03, 0.04], BRASS))
    return fixture("Sign_2x1", 2, 1, parts)


FIXTURES = [lambda: window(1, 1), lambda: window(2, 1), lambda: window(1, 2), lambda: window(2, 2),
            door_single, door_double, vent, lambda: flower_box(1), lambda: flower_box(2), lamp, air_con,
            shutters, pipe, sign]
CHARACTERS = [sponge, roller, bucket, ball]

# ---------------------------------------------------------------------------------------------
# Writing JSON: objects indented, short number lists on one line, numbers rounded.

def num(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    s = format(round(v, 4), ".4f").rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def dump(v, indent=0):
    pad = "  " * indent
    if isinstance(v, dict):
        items = ['%s  %s: %s' % (pad, json.dumps(k), dump(x, indent + 1)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(isinstance(x, (int, float)) and not isinstance(x, bool) for x in v):
            return "[" + ", ".join(num(x) for x in v) + "]"
        if all(isinstance(x, dict) and "ref" in x and len(x) == 1 for x in v):
            return "[" + ", ".join('{"ref": %s}' % json.dumps(x["ref"]) for x in v) + "]"
        return "[\n" + ",\n".join(pad + "  " + dump(x, indent + 1) for x in v) + "\n" + pad + "]"
    if isinstance(v, (int, float)):
        return num(v)
    return json.dumps(v)


def write_text(path, text, binary=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text if binary else text.encode("utf-8"))


# ---------------------------------------------------------------------------------------------
# The paint atlas: 4x4 cells of 64 px; texture v grows upward, so v = 0.75 is the top row.

SIZE, CELL = 256, 64
GREY = (214, 214, 214)
CELLS = {(0.0, 0.75): PAINT["PINK"], (0.25, 0.75): PAINT["BLUE"], (0.5, 0.75): PAINT["RED"],
         (0.75, 0.75): PAINT["PURPLE"], (0.0, 0.5): PAINT["GREEN"], (0.25, 0.5): PAINT["YELLOW"],
         (0.0, 0.0): FALLBACK}


def cell_origin(u, v):
    """Top-left pixel (column, row) of the cell at atlas offset (u, v)."""
    return int(round(u * SIZE)), int(round((1.0 - v - 0.25) * SIZE))


def paint_pixel(base, i, j):
    """One pixel of a paint cell, i and j its column and row inside the cell."""
    edge = min(i, j, CELL - 1 - i, CELL - 1 - j)
    shade = 0.8 if edge < 2 else 0.9 if edge < 4 else 1.0
    # A short wet streak across the upper left, fading at its sides and ends.
    along = abs((i - j)) / 2.0
    across = abs(i + j - 30) / 2.0
    sheen = max(0.0, 1.0 - across / 3.0) * max(0.0, 1.0 - along / 12.0) * 0.22
    out = []
    for c in base:
        x = c * shade
        x = x + (255 - x) * sheen
        out.append(int(round(min(255.0, x))))
    return tuple(out) + (255,)


def atlas_pixels():
    px = [[GREY + (255,)] * SIZE for _ in range(SIZE)]
    for (u, v), base in CELLS.items():
        c0, r0 = cell_origin(u, v)
        for j in range(CELL):
            for i in range(CELL):
                px[r0 + j][c0 + i] = paint_pixel(base, i, j)
    return px


def png_bytes(px):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in px)
    ihdr = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def read_png(path):
    """Decodes the 8-bit RGBA PNGs this script writes (any row filter)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 6:
                raise ValueError("not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for r in range(h):
        f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for k in range(stride):
            a = line[k - 4] if k >= 4 else 0
            b, c = prev[k], prev[k - 4] if k >= 4 else 0
            if f == 1:
                line[k] = (line[k] + a) & 255
            elif f == 2:
                line[k] = (line[k] + b) & 255
            elif f == 3:
                line[k] = (line[k] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[k] = (line[k] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        prev = line
    return w, h, rows


# ---------------------------------------------------------------------------------------------
# Checks on what is on disk

def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def local_matrix(node):
    px, py, pz = node.get("position", [0, 0, 0])
    rx, ry, rz = (math.radians(a) for a in node.get("rotation", [0, 0, 0]))
    sx, sy, sz = node.get("scale", [1, 1, 1])
    cx, sx_, cy, sy_, cz, sz_ = math.cos(rx), math.sin(rx), math.cos(ry), math.sin(ry), math.cos(rz), math.sin(rz)
    Rx = [[1, 0, 0], [0, cx, -sx_], [0, sx_, cx]]
    Ry = [[cy, 0, sy_], [0, 1, 0], [-sy_, 0, cy]]
    Rz = [[cz, -sz_, 0], [sz_, cz, 0], [0, 0, 1]]
    m3 = lambda a, b: [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    R = m3(Ry, m3(Rx, Rz))  # z first, then x, then y
    S = (sx, sy, sz)
    return [[R[i][0] * S[0], R[i][1] * S[1], R[i][2] * S[2], (px, py, pz)[i]] for i in range(3)] + [[0, 0, 0, 1]]


def renderer(node):
    for c in node.get("components", []):
        if c.get("type") == "MeshRenderer":
            return c
    return None


def walk(node, parent, path, out):
    m = matmul(parent, local_matrix(node))
    out.append((path, node, m))
    names = [c.get("name", "GameObject") for c in node.get("children", [])]
    if len(set(names)) != len(names):
        raise CheckError("%s: children share a name" % (path or "."))
    for c in node.get("children", []):
        walk(c, m, (path + "/" if path else "") + c.get("name", "GameObject"), out)


def bounds(mesh, m):
    hx, hy, hz = MESH_HALF[mesh]
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    for a in (-hx, hx):
        for b in (-hy, hy):
            for c in (-hz, hz):
                p = [m[i][0] * a + m[i][1] * b + m[i][2] * c + m[i][3] for i in range(3)]
                lo = [min(lo[i], p[i]) for i in range(3)]
                hi = [max(hi[i], p[i]) for i in range(3)]
    return lo, hi


class CheckError(Exception):
    pass


IDENTITY = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
EPS = 1e-6


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def parts_of(tpl):
    nodes = []
    walk(tpl, IDENTITY, "", nodes)
    out = []
    for path, node, m in nodes:
        r = renderer(node)
        if r is None:
            continue
        mesh = r.get("mesh")
        if mesh not in MESH_HALF:
            raise CheckError("%s: unknown mesh %r" % (path, mesh))
        col = r.get("color")
        if not (isinstance(col, list) and len(col) == 4 and all(0 <= x <= 1 for x in col)):
            raise CheckError("%s: colour %r" % (path, col))
        out.append((path, node, r, bounds(mesh, m)))
    return nodes, out


def check_character(path, name):
    tpl = load(path)
    nodes, parts = parts_of(tpl)
    if tpl.get("name") != name:
        raise CheckError("root is named %r" % tpl.get("name"))
    comps = {c["type"]: c for c in tpl.get("components", [])}
    by_path = {p: n for p, n, _ in nodes}
    by_path["."] = tpl
    if set(comps) != {"KyPlayerColorMaanager", "KyPlayerManager"}:
        raise CheckError("root components %s" % sorted(comps))
    if comps["KyPlayerManager"]["rotator"]["ref"] not in by_path:
        raise CheckError("rotator does not resolve")
    listed = [m["ref"] for m in comps["KyPlayerColorMaanager"]["materials"]]
    textured = [p for p, _, r, _ in parts if r.get("texture")]
    if sorted(listed) != sorted(textured) or not listed:
        raise CheckError("swatches listed %s but textured %s" % (listed, textured))
    for p, _, r, _ in parts:
        if r.get("texture") and (r["texture"] != ATLAS or r.get("textureScale") != ATLAS_SCALE
                                 or r.get("textureOffset") != ATLAS_DEFAULT or r["color"] != SWATCH):
            raise CheckError("%s: swatch material %r" % (p, r))
    if not 5 <= len(parts) <= 18:
        raise CheckError("%d parts" % len(parts))
    lo = [min(b[0][i] for *_, b in parts) for i in range(3)]
    hi = [max(b[1][i] for *_, b in parts) for i in range(3)]
    # Inside one tile, upright, back on the wall and standing out toward the viewer.
    if lo[0] < -0.45 - EPS or hi[0] > 0.45 + EPS or lo[1] < -0.45 - EPS or hi[1] > 0.45 + EPS:
        raise CheckError("outside the tile: x %.3f..%.3f y %.3f..%.3f" % (lo[0], hi[0], lo[1], hi[1]))
    if not 0.7 <= hi[1] - lo[1] <= 0.9:
        raise CheckError("height %.3f" % (hi[1] - lo[1]))
    if not -0.02 <= hi[2] <= 0.006:
        raise CheckError("back at z %.3f, not on the wall" % hi[2])
    if not -0.65 <= lo[2] <= -0.25:
        raise CheckError("front at z %.3f" % lo[2])
    return "%d parts, %d swatches, x %.2f..%.2f y %.2f..%.2f z %.2f..%.2f" % (
        len(parts), len(listed), lo[0], hi[0], lo[1], hi[1], lo[2], hi[2])


def colour_distance(a, b):
    return math.sqrt(sum((a[i] - b[i] / 255.0) ** 2 for i in range(3)))


def check_fixture(path, name):
    tpl = load(path)
    _, parts = parts_of(tpl)
    if tpl.get("name") != name:
        raise CheckError("root is named %r" % tpl.get("name"))
    homes = [c for c in tpl.get("components", []) if c.get("type") == "KyHomeObject"]
    if len(homes) != 1 or renderer(tpl):
        raise CheckError("root needs one KyHomeObject and no mesh")
    w, h = homes[0]["size_x"], homes[0]["size_y"]
    if name.rsplit("_", 1)[1] != "%dx%d" % (w, h):
        raise CheckError("footprint %dx%d does not match the name" % (w, h))
    if "position" in tpl or "rotation" in tpl or "scale" in tpl:
        raise CheckError("the root keeps the placement the wall gives it")
    limit_lo, limit_hi = (0.05, 0.0, 0.05), (w - 0.05, 0.4, h - 0.05)
    top = 0.0
    backing = [b for p, _, _, b in parts if p.endswith("Backing")]
    if len(backing) != 1:
        raise CheckError("needs one backing over its footprint")
    (blo, bhi) = backing[0]
    if (abs(blo[0]) > EPS or abs(blo[2]) > EPS or abs(bhi[0] - w) > EPS or abs(bhi[2] - h) > EPS
            or not 0.005 < bhi[1] <= 0.02):
        raise CheckError("backing %s..%s does not cover the footprint just above the tiles" % (blo, bhi))
    for p, _, r, (lo, hi) in parts:
        if p.endswith("Backing"):
            continue
        for i, axis in enumerate("xyz"):
            if lo[i] < limit_lo[i] - EPS or hi[i] > limit_hi[i] + EPS:
                raise CheckError("%s: %s %.3f..%.3f outside %.2f..%.2f" % (p, axis, lo[i], hi[i], limit_lo[i],
                                                                         limit_hi[i]))
        if r.get("texture"):
            raise CheckError("%s: fixtures take no paint texture" % p)
        for pname, pc in list(PAINT.items()) + [("FALLBACK", FALLBACK)]:
            if colour_distance(r["color"], pc) < 0.15:
                raise CheckError("%s: colour reads as the paint %s" % (p, pname))
        top = max(top, hi[1])
    if top < 0.05:
        raise CheckError("stands only %.3f out of the wall" % top)
    return "%dx%d, %d parts, out of the wall by %.2f" % (w, h, len(parts), top)


def check_atlas(path):
    w, h, rows = read_png(path)
    if (w, h) != (SIZE, SIZE):
        raise CheckError("size %dx%d" % (w, h))
    for cu in range(4):
        for cv in range(4):
            u, v = cu * 0.25, cv * 0.25
            c0, r0 = cell_origin(u, v)
            want = CELLS.get((u, v), GREY)
            # The middle reads as the flat colour, the rim darker, the whole cell close to it.
            mid = rows[r0 + 40][c0 + 40][:3]
            if mid != tuple(want) or rows[r0 + 40][c0 + 40][3] != 255:
                raise CheckError("cell (%.2f, %.2f) middle is %s, wanted %s" % (u, v, mid, want))
            cell = [rows[r0 + j][c0 + i][:3] for j in range(CELL) for i in range(CELL)]
            flat = sum(1 for p in cell if p == tuple(want)) / len(cell)
            if (u, v) in CELLS:
                if not all(rows[r0][c0 + 30][k] < want[k] or want[k] == 0 for k in range(3)):
                    raise CheckError("cell (%.2f, %.2f) has no darker edge" % (u, v))
                if not 0.6 <= flat < 1.0:
                    raise CheckError("cell (%.2f, %.2f) is %.0f%% flat" % (u, v, flat * 100))
            elif flat != 1.0:
                raise CheckError("grey cell (%.2f, %.2f) is not flat" % (u, v))
    return "%dx%d, paint cells in place" % (w, h)


# ---------------------------------------------------------------------------------------------

def outputs():
    for make in CHARACTERS:
        t = make()
        yield os.path.join(CONTENT, "Characters", t["name"] + ".json"), t
    for make in FIXTURES:
        t = make()
        yield os.path.join(CONTENT, "Fixtures", t["name"] + ".json"), t


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only check the files already in content/")
    args = ap.parse_args()
    files = list(outputs())
    atlas = os.path.join(CONTENT, "Textures", "PaintAtlas.png")
    if not args.check:
        for path, tpl in files:
            write_text(path, dump(tpl) + "\n")
        write_text(atlas, png_bytes(atlas_pixels()), binary=True)
    failed = 0
    for path, tpl in files:
        rel = os.path.relpath(path, CONTENT)
        try:
            if rel.startswith("Characters"):
                note = check_character(path, tpl["name"])
            else:
                note = check_fixture(path, tpl["name"])
            print("ok   %-32s %s" % (rel, note))
        except (CheckError, OSError, ValueError, KeyError, TypeError) as e:
            failed += 1
            print("FAIL %-32s %s" % (rel, e))
    try:
        print("ok   %-32s %s" % ("Textures/PaintAtlas.png", check_atlas(atlas)))
    except (CheckError, OSError, ValueError) as e:
        failed += 1
        print("FAIL %-32s %s" % ("Textures/PaintAtlas.png", e))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
