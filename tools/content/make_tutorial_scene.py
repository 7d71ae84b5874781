#!/usr/bin/env python3
"""Writes the tutorial level, assets/scenes/Tutorial.json ("Tutorial Scene"), and its clips and
timeline (assets/anims/Tutorial/*). Run scripts/content after changing a beat; never edit the JSON
it writes.

About a minute on the meadow, one idea per guide step, each step shown by a zone across the road:
  0 drag to steer (walls to steer round)          1 the hero fires by himself (three targets)
  2 crystals (a zigzag line)                      3 a ramp over a gap
  4 the shield by double tap (electro crystals first, then laser gates it keeps off)
  5 a wall with a gap (WallTutorial: a miss puts the hero back to try again)
  then a slow-motion stretch (TimelineTutorial) that also points at the finish.
Nothing can take a life before the shield step. Steps 6-8 live in the menu scene
(make_menu_scene.py)."""
import math

from contentlib import output
from contentlib.level import Level
from contentlib.objects import obj, mesh
from contentlib.ui import rect, stretch, ui

FINISH_Z = 620
GAP_Z = 280
L = Level(0, "Tutorial Scene", "meadow", FINISH_Z, seed=4242)


def write(rel, data):
    output.write(rel, data, __file__)


def zone(name, z, receiver, index=0, depth=2.0, x=0.0, width=8.0):
    """A trigger volume across the road that tells `receiver` (a Triggerable) with `index`."""
    return obj(name, (x, 1.5, z), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [width, 3, depth]},
                                         {"type": "Trigger", "triggerables": [receiver], "index": index}])

# ---- the guide layer: a canvas over the HUD ---------------------------------------------------

NAVY = "#1E2748F7"
DIM = "#0B1030A8"
CONFIRM = "#3DBE5AFF"
GOLD = "#FFCE3AFF"
WHITE = "#FFFFFFFF"
SOFT = "#E6ECFFFF"

def image(sprite="", color=WHITE, raycast=False, **kw):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast,
         "imageType": "Sliced" if sprite in ("Panel", "PanelSmall", "Button", "Shadow") else "Simple"}
    c.update(kw)
    return c

def text(s, size, color=WHITE, wrap=False, **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": "MiddleCenter", "bold": True,
         "shadow": True, "wrap": wrap}
    c.update(kw)
    return c


def clip_player(clip):
    return {"type": "ClipPlayer", "clip": clip, "loop": True, "playOnAwake": True}

def hand(name, anchor, pos, turn=0, clip="Tutorial/HandTap"):
    """The pointing hand: the finger is the top of the sprite, turned by `turn` degrees."""
    o = ui(name, rect(anchor, pos, (190, 190)), None, [
        ui("Icon", rect((0.5, 0.5), (0, 0), (170, 170)), [image("Hand", WHITE, preserveAspect=True), clip_player(clip)])])
    if turn:
        o["rotation"] = [0, 0, turn]
    return o

def card(title, body, anchor, pos, with_button):
    """The step's text on a panel; with a button, the lower part of the panel is left for it."""
    size = (940, 500) if with_button else (940, 420)
    text_y = 48 if with_button else -60
    return ui("Card", rect(anchor, pos, size), None, [
        ui("Shadow", {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                      "anchoredPosition": [0, -16], "sizeDelta": [68, 68]}, [image("Shadow", "#000000C0")]),
        ui("Body", stretch(), [image("Panel", NAVY)]),
        ui("Accent", rect((0.5, 1), (0, -26), (220, 12)), [image("PanelSmall", GOLD)]),
        ui("Title", rect((0.5, 1), (0, -100), (860, 100)), [text(title, 72, GOLD, bestFit=True, minSize=30)]),
        ui("Text", rect((0.5, 0.5), (0, text_y), (860, 160 if with_button else 220)),
           [text(body, 44, SOFT, wrap=True, bestFit=True, minSize=24)]),
    ])

# Most cards sit low, under the hero, so the road ahead (what the step is about) stays in view;
# their button is in the card's lower part. Anchored to the bottom edge, they keep their place on
# taller screens.
LOW, LOW_CARD, LOW_BUTTON = (0.5, 0), (0, 400), (0, 250)

def ok_button(name, caption, anchor=LOW, pos=LOW_BUTTON):
    # A direct child of the guide canvas, so it goes back there in place when pressed.
    return ui(name, rect(anchor, pos, (560, 150)), [{"type": "Button", "targetGraphic": f"Guide/{name}/Face"}], [
        ui("Shadow", {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                      "anchoredPosition": [0, -12], "sizeDelta": [48, 48]}, [image("Shadow", "#000000C0")]),
        ui("Face", stretch(), [image("Button", CONFIRM, raycast=True)]),
        ui("Label", rect((0.5, 0.5), (0, 4), (500, 120)), [text(caption, 64, bestFit=True, minSize=28)]),
    ], active=False)

def lock(name, kids):
    return ui(name, stretch(), [image("", DIM, raycast=True)], kids, active=False)

TL, TR, BL, BR, C = (0, 1), (1, 1), (0, 0), (1, 0), (0.5, 0.5)

STEPS = [
    # index, zone z, title, text, button caption, hand (anchor, position, turn, clip)
    (0, 4, "DRAG TO STEER", "Slide your finger left and right anywhere on the screen to move your hero.",
     "LET'S GO!", (C, (0, -170), 0, "Tutorial/HandSwipe")),
    (1, 90, "AUTO FIRE", "Your hero fires by himself at anything in front of him. Line up with the targets!",
     "GOT IT!", (C, (0, 250), 0, "Tutorial/HandTap")),
    (2, 165, "CRYSTALS", "Run through crystals to collect them. Spend them on new heroes and upgrades.",
     "COOL!", (TR, (-455, -245), -45, "Tutorial/HandTap")),
    (3, 250, "RAMP JUMP", "Run onto the ramp and your hero jumps over the gap.",
     "GOT IT!", (C, (0, 200), 0, "Tutorial/HandTap")),
    (4, 335, "SHIELD", "Double-tap the shield to raise it. It costs one electro crystal and keeps lasers off.",
     None, (BR, (-190, 790), 180, "Tutorial/HandTap")),
    (5, 395, "SQUEEZE THROUGH", "Steer through the gap in the wall. Miss it and you get another try.",
     "I'M READY!", (C, (0, -170), 0, "Tutorial/HandSwipe")),
]
SLOW = 0.15  # how slow the game runs while a step waits

guide_children, guide_steps, zones = [], [], []
for index, z, title, body, caption, (ha, hp, ht, hc) in STEPS:
    # The shield step points at the HUD's lower corner, so its card sits high.
    placed = (LOW, LOW_CARD) if caption else ((0.5, 1), (0, -560))
    kids = [card(title, body, *placed, bool(caption)), hand("Hand", ha, hp, ht, hc)]
    guide_children.append(lock(f"Lock{index}", kids))
    if caption:
        guide_children.append(ok_button(f"Ok{index}", caption))
        button, first_parent, invisible = f"Guide/Ok{index}", "Guide", True
    else:
        # The shield step's button is the HUD's shield itself: its double-tap control presses it.
        button, first_parent, invisible = "UI/HUD/Shield", "UI/HUD", False
    guide_steps.append({"type": "GuideUI", "_guideButton": button, "_lockPanel": f"Guide/Lock{index}",
                        "_firstParent": first_parent, "_timeScale": SLOW, "_guideIndex": index,
                        "_setInvizible": invisible})
    zones.append(zone(f"GuideZone{index}", z, f"Guides/Step{index}"))

# Captions of the slow-motion stretch, shown by its timeline.
captions = [
    ui("SlowCaption", rect(C, (0, 300), (900, 150)), None, [
        ui("Body", stretch(), [image("Panel", "#1E2748D0")]),
        ui("Text", rect(C, (0, 4), (840, 120)), [text("SLOW MOTION!", 78, GOLD, bestFit=True, minSize=30)])], active=False),
    ui("FinishCaption", rect(C, (0, 300), (900, 150)), None, [
        ui("Body", stretch(), [image("Panel", "#1E2748D0")]),
        ui("Text", rect(C, (0, 4), (840, 120)), [text("RUN INTO THE PORTAL TO FINISH", 56, WHITE, bestFit=True, minSize=24)])],
       active=False),
]

guide_canvas = obj("Guide", comps=[{"type": "Canvas", "sortingOrder": 15}], children=guide_children + captions)
guides = obj("Guides", children=[obj(f"Step{s['_guideIndex']}", comps=[s]) for s in guide_steps])

# ---- the course ------------------------------------------------------------------------------

# Step 0: walls to steer round, one side and then the other (each one unbroken block).
for z, side in ((34, -1), (52, 1), (70, -1)):
    L.put("level/Wall", side * 2.0, z, scale=[2, 1, 1])
# Step 1: targets that only stand and take the shots, one in each lane.
for x, z in ((0, 122), (-1.4, 134), (1.4, 146)):
    L.put("level/Target", x, z)
# Step 2: a zigzag line of crystals.
L.line(180, 232, step=2.5, zig=(1.8, 26))
# Step 3: the ramp, the gap and a crystal line over it.
L.gap(GAP_Z)
# Step 4: electro crystals across the whole road (every lane gets one), then lasers on both halves.
for zr in (310, 318):
    for x in (-2.2, -1.1, 0, 1.1, 2.2):
        L.pickup(zr, "ElectroCrystal", x)
L.laser(365, -1)
L.laser(365, 1)

# Step 5: the wall practice. Blocks cover x -3..0 and 2..3; the gap is x 0..2. The miss zones lie
# just in front of the blocks, the pass zone in the gap.
WALL_Z = 440
practice = obj("WallPractice", (0, 0, WALL_Z), comps=[
    {"type": "WallTutorial", "_spawnPoint": "WallSpawn", "_ui": "UI",
     "_tutorialText": "Great steering! You made it through.",
     "_tutorialMissText": "Missed! Steer into the gap and try again."}], children=[
    {"prefab": "prefabs/level/Wall.json", "name": "BlockLeft", "position": [-1.5, 0, 0], "scale": [3, 1, 1]},
    {"prefab": "prefabs/level/Wall.json", "name": "BlockRight", "position": [2.5, 0, 0]},
    obj("MissLeft", (-1.6, 1.5, -1.05), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [3.2, 3, 1.1]},
                                                {"type": "Trigger", "triggerables": ["WallPractice"], "index": 0}]),
    obj("MissRight", (2.6, 1.5, -1.05), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 3, 1.1]},
                                                {"type": "Trigger", "triggerables": ["WallPractice"], "index": 0}]),
    obj("Pass", (1.0, 1.5, 0), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [1.9, 3, 1.0]},
                                     {"type": "Trigger", "triggerables": ["WallPractice"], "index": 1}]),
    mesh("GapMarkL", "Box", "Unlit:#FFE45C", (0.05, 0.03, -3), [0.12, 0.02, 5], shadows=False),
    mesh("GapMarkR", "Box", "Unlit:#FFE45C", (1.95, 0.03, -3), [0.12, 0.02, 5], shadows=False),
])
spawn = obj("WallSpawn", (0, 0.95, 405))

# The slow-motion stretch: three targets slide onto the road while the hero runs through the zone.
SLOW_Z0, SLOW_Z1 = 480, 530
actors = [("SlideTarget1", -8, 0, 548), ("SlideTarget2", 8, -1.3, 558), ("SlideTarget3", -8, 1.3, 568)]
slow_actors = obj("SlowActors", children=[{"prefab": "prefabs/level/Target.json", "name": n, "position": [x0, 0, z]}
                                          for n, x0, _, z in actors])
timeline = {
    "duration": 7, "wrap": "hold",
    "tracks": [{"type": "transform", "target": f"/SlowActors/{n}", "interp": "smooth",
                "keys": [{"t": 0, "position": [x0, 0, z]}, {"t": 0.3 + 0.35 * k, "position": [x0, 0, z]},
                         {"t": 1.4 + 0.35 * k, "position": [x1, 0, z]}]}
               for k, (n, x0, x1, z) in enumerate(actors)] + [
        {"type": "activation", "target": "/Guide/SlowCaption", "ranges": [[0.1, 2.6]]},
        {"type": "activation", "target": "/Guide/FinishCaption", "ranges": [[3.2, 6.8]]},
        {"type": "audio", "clips": [{"t": 0.1, "clip": "Notification", "volume": 0.8}]},
        {"type": "signal", "signals": [{"t": 2.5, "name": "Signal"}]},
    ]}
write("anims/Tutorial/SlowMotion.timeline.json", timeline)
slow_zone = obj("SlowZone", (0, 1.5, (SLOW_Z0 + SLOW_Z1) / 2), comps=[
    {"type": "BoxCollider", "isTrigger": True, "size": [8, 3, SLOW_Z1 - SLOW_Z0]},
    {"type": "TimelinePlayer", "timeline": "Tutorial/SlowMotion", "playOnAwake": False},
    {"type": "AudioSource", "playOnAwake": False, "volume": 0.7},
    {"type": "TimelineTutorial", "_playble": "SlowZone", "_sourses": "Audio"}])
# A few crystals to run through in slow motion.
L.line(SLOW_Z0 + 6, SLOW_Z1 - 2, step=4, zig=(1.2, 40))

# ---- the level around it ---------------------------------------------------------------------

scene = L.scene()
# The first step teaches steering, so the level's own steering hint stays out.
scene["objects"] = [o for o in scene["objects"] if o["name"] != "Hint"]
for o in scene["objects"]:
    if o["name"] == "DragSurface":
        o["components"] = [{"type": "MoverLogic"}]
scene["objects"] += [guides, guide_canvas] + zones + [practice, spawn, slow_actors, slow_zone]
write("scenes/Tutorial.json", scene)

# ---- clips of the hand -----------------------------------------------------------------------

def curve(prop, keys, interp="smooth"):
    return {"path": "", "property": prop, "interp": interp, "keys": keys}

write("anims/Tutorial/HandTap.clip.json", {"length": 1.0, "loop": True, "curves": [
    curve("RectLayout.anchoredPosition", [[0, [0, -10]], [0.35, [0, 18]], [0.55, [0, -14]], [1.0, [0, -10]]]),
    curve("scale", [[0, [1, 1, 1]], [0.45, [0.9, 0.9, 1]], [0.6, [1.05, 1.05, 1]], [1.0, [1, 1, 1]]])]})
write("anims/Tutorial/HandSwipe.clip.json", {"length": 1.6, "loop": True, "curves": [
    curve("RectLayout.anchoredPosition", [[0, [0, 0]], [0.4, [-220, 0]], [1.2, [220, 0]], [1.6, [0, 0]]])]})
