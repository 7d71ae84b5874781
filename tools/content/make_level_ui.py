#!/usr/bin/env python3
"""Writes the level interface prefab (assets/prefabs/ui/LevelUI.json) and its small clips
(assets/anims/UI/*.clip.json). Run scripts/content after changing the layout; never edit
the JSON it writes.

Layout rules: the canvas is authored at 1080x1920 and grows in height on taller phones (20:9)
and in width on tablets (4:3). HUD pieces hang from the screen corners; windows sit at the centre
inside the 1080x1920 safe area, so nothing overlaps at any of those shapes. Windows and their
slide markers share the root as parent and the centre as anchor; banners and theirs the top edge."""
import json, os, sys

from contentlib import output
from contentlib.ui import rect

A = output.assets_dir()

# ---- palette ---------------------------------------------------------------------------------
NAVY = "#1E2748F7"
NAVY_DEEP = "#141A33FF"
PILL = "#0B1030A0"
CONFIRM = "#3DBE5AFF"
CANCEL = "#8A93A6FF"
PREMIUM = "#8E4BEAFF"
GOLD = "#FFCE3AFF"
WHITE = "#FFFFFFFF"
SOFT = "#FFFFFFB8"
RED = "#FF5A64FF"
BLUE = "#3D8BFFFF"
STAR_OFF = "#0B1030B0"

def obj(name, rect=None, comps=None, children=None, active=None):
    o = {"name": name}
    if active is not None: o["active"] = active
    cs = []
    if rect: cs.append(rect)
    cs += comps or []
    if cs: o["components"] = cs
    if children: o["children"] = children
    return o

def stretch(l=0, b=0, r=0, t=0):
    return {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}

def image(sprite="", color=WHITE, kind=None, raycast=True, **kw):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    c["imageType"] = kind or ("Sliced" if sprite in ("Panel", "PanelSmall", "Button", "Outline", "Shadow") else "Simple")
    c.update(kw)
    return c

def text(s, size, color=WHITE, align="MiddleCenter", bold=True, shadow=True, **kw):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "bold": bold,
         "shadow": shadow, "wrap": False}
    c.update(kw)
    return c

def label(name, s, size, anchor=(0.5, 0.5), pos=(0, 0), box=(600, 100), color=WHITE, align="MiddleCenter", **kw):
    return obj(name, rect(anchor, pos, box), [text(s, size, color, align, **kw)])

def icon(name, sprite, pos, size, color=WHITE, anchor=(0.5, 0.5)):
    return obj(name, rect(anchor, pos, (size, size)), [image(sprite, color, raycast=False, preserveAspect=True)])

def shadow(grow=34, drop=-16):
    # A soft shadow under a panel or button: a sibling drawn first, a little larger and lower.
    return obj("Shadow", stretch(-grow, -grow + drop, -grow, -grow - drop), [image("Shadow", "#000000C0", raycast=False)])

def panel(name, anchor, pos, size, color=NAVY, children=None, active=None, sprite="Panel", comps=None, drop=True):
    kids = ([shadow()] if drop else []) + [obj("Body", stretch(), [image(sprite, color)])] + (children or [])
    return obj(name, rect(anchor, pos, size), comps, kids, active)

def button(name, anchor, pos, size, color, caption="", caption_size=60, icon_sprite=None, extra=None, comps=None,
           active=None, path=None):
    """A button whose face is a child, so its shadow can be drawn under it. `path` is the object
    path of the button itself, for the tint's target."""
    kids = [shadow(24, -12), obj("Face", stretch(), [image("Button", color)])]
    if icon_sprite and caption:
        # The caption fills the room right of the icon, with a gap, so a long word never touches it.
        isize = min(84, size[1] - 50)
        ix = -size[0] / 2 + 80
        left, right = ix + isize / 2 + 14, size[0] / 2 - 24
        kids.append(icon("Icon", icon_sprite, (ix, 4), isize))
        kids.append(label("Label", caption, caption_size, pos=((left + right) / 2, 4), box=(right - left, size[1] - 20),
                          bestFit=True, minSize=24))
    elif icon_sprite:
        kids.append(icon("Icon", icon_sprite, (0, 4), min(size) * 0.55))
    elif caption:
        kids.append(label("Label", caption, caption_size, pos=(0, 4), box=(size[0] - 40, size[1] - 20), bestFit=True, minSize=24))
    kids += extra or []
    if path and path.split("/")[1] in ("Pause", "Death", "Result"):
        # The ring the interface shows round the selected button once keys or a gamepad are used.
        kids.append(obj("Focus", stretch(-14, -14, -14, -14), [image("Outline", GOLD, raycast=False)], active=False))
    b = {"type": "Button"}
    if path: b["targetGraphic"] = path + "/Face"
    return obj(name, rect(anchor, pos, size), [b] + (comps or []), kids, active)

def marker(name, anchor, pos):
    return obj(name, rect(anchor, pos, (10, 10)))

def clip_player(clip, loop=True, play_on_awake=False, speed=1.0):
    return {"type": "ClipPlayer", "clip": clip, "loop": loop, "playOnAwake": play_on_awake, "speed": speed}

# ---- HUD -------------------------------------------------------------------------------------
TOP, TL, TR, BL, BR = (0.5, 1), (0, 1), (1, 1), (0, 0), (1, 0)
P = "UI/HUD"

def pill(name, anchor, pos, size, pivot, kids):
    return obj(name, rect(anchor, pos, size, pivot), None,
               [shadow(22, -10), obj("Body", stretch(), [image("Panel", PILL, raycast=False)])] + kids)

hud = obj("HUD", stretch(), None, [
    button("PauseButton", TL, (110, -110), (140, 140), "#2F3A5FFF", icon_sprite="Pause", path=P + "/PauseButton"),
    pill("Lifes", TL, (210, -110), (380, 130), (0, 0.5), [
        icon("Heart", "Heart", (-120, 4), 86, RED),
        obj("Count", rect((0.5, 0.5), (-28, 8), (100, 100)), [text("START", 64, align="MiddleCenter", bestFit=True, minSize=20)]),
        obj("Bar", rect((0.5, 0.5), (110, 0), (150, 34)), [
            {"type": "Slider", "interactable": False, "value": 1, "fillRect": P + "/Lifes/Bar/Fill"}], [
            obj("Back", stretch(), [image("PanelSmall", "#00000090", raycast=False)]),
            obj("Fill", stretch(), [image("PanelSmall", RED, raycast=False)]),
        ]),
    ]),
    pill("Crystals", TR, (-40, -110), (340, 130), (1, 0.5), [
        icon("Icon", "Crystal", (-110, 2), 92),
        obj("Count", rect((0.5, 0.5), (40, 6), (210, 100)), [text("0", 64, align="MiddleRight", bestFit=True, minSize=24)]),
    ]),
    pill("Electro", TR, (-40, -260), (340, 130), (1, 0.5), [
        icon("Icon", "ElectroCrystal", (-110, 2), 92),
        obj("Count", rect((0.5, 0.5), (40, 6), (210, 100)), [text("0", 64, align="MiddleRight", bestFit=True, minSize=24)]),
    ]),
    # The 2x countdown: a gold ring that empties round a lightning bolt.
    obj("Rate2X", rect(TL, (110, -290), (150, 150)), [image("Circle", "#0B1030B0", raycast=False)], [
        obj("Ring", stretch(6, 6, 6, 6), [image("Ring", GOLD, kind="Filled", raycast=False, fillMethod="Radial360",
                                                 fillOrigin=2, fillAmount=1)]),
        icon("Bolt", "Lightning", (0, 12), 64, GOLD),
        label("X2", "2X", 36, pos=(0, -40), box=(120, 44), color=WHITE),
    ], active=False),
    # On its own dark pill: the road and the snow behind it are light.
    obj("Fps", rect(BL, (30, 36), (230, 64), (0, 0)), [image("PanelSmall", PILL, raycast=False),
                                                       text("", 34, WHITE, align="MiddleCenter")]),
    # The upgrade hint, above the lower-left corner (the lower middle holds the steering hint).
    obj("Upgrade", rect(BL, (40, 520), (340, 140), (0, 0.5)), None, [
        button("UpgradeButton", (0.5, 0.5), (0, 0), (340, 140), CONFIRM, "UPGRADE", 48, "Plus",
               path=P + "/Upgrade/UpgradeButton"),
    ], active=False),
    # The shield control: a double tap raises the shield for one electro crystal.
    # The shield is also a button (no graphic of its own, so taps land on the control): a double tap
    # presses it, which is how the tutorial's shield step knows it was done.
    obj("Shield", rect(BR, (-190, 520), (280, 280)), [{"type": "Button"}], [
        obj("Backing", rect((0.5, 0.5), (0, 0), (290, 290)), [image("Circle", "#0B1030B0", raycast=False)], active=False),
        obj("Shadow", rect((0.5, 0.5), (0, -10), (238, 238)), [image("Circle", "#00000048", raycast=False)]),
        obj("Control", rect((0.5, 0.5), (0, 0), (230, 230)), [image("Circle", BLUE), {"type": "DoubleClickController", "_guideButton": P + "/Shield"}], [
            icon("Icon", "Shield", (0, 26), 104),
            obj("Price", rect((0.5, 0.5), (0, -62), (128, 56)), [image("PanelSmall", "#0B1030C0", raycast=False)], [
                icon("Gem", "ElectroCrystal", (-30, 0), 46),
                label("Value", "1", 40, pos=(22, 2), box=(50, 50)),
            ]),
        ]),
        obj("Ring", rect((0.5, 0.5), (0, 0), (290, 290)), [image("Ring", "#8FD0FFFF", kind="Filled", raycast=False,
                                                                   fillMethod="Radial360", fillOrigin=2, fillAmount=1)], active=False),
        obj("Time", rect((0.5, 0.5), (0, 190), (220, 80)), [text("", 56, "#BFE6FFFF")], active=False),
    ]),
])

# Full-screen effects under the HUD: the shield glow and the damage flash.
effects = [
    obj("ShieldEffect", stretch(), [image("Outline", "#7FC8FFB0", raycast=False, pixelsPerUnit=0.22),
                                    clip_player("UI/ShieldPulse", True, True)], active=False),
    obj("DamageEffect", stretch(), [image("Vignette", "#FFFFFF00", raycast=False, pixelsPerUnit=0.14),
                                    clip_player("UI/LowHealth", True, False)], active=False),
]

# ---- windows ---------------------------------------------------------------------------------
C = (0.5, 0.5)
OFF_TOP, OFF_BOTTOM = (0, 2300), (0, -2300)

def stat(name, sprite, color, pos, caption):
    return obj(name, rect(C, pos, (400, 120)), None, [
        obj("Body", stretch(), [image("Panel", "#0B103080", raycast=False)]),
        icon("Icon", sprite, (-145, 0), 72, color),
        label("Caption", caption, 30, pos=(10, 28), box=(220, 40), color=SOFT, align="MiddleLeft", shadow=False),
        obj("Value", rect(C, (65, -14), (230, 70)), [text("0", 56, align="MiddleRight", bestFit=True, minSize=20)]),
    ])

def quest_marker(i):
    # Filled dots over dim slots: how far through the day's three quests the player is.
    return obj("Quest%d" % (i + 1), rect(C, (290 + 50 * i, 400), (34, 34)), [image("Circle", GOLD, raycast=False)], active=False)

def quest_slot(i):
    return obj("QuestSlot%d" % (i + 1), rect(C, (290 + 50 * i, 400), (34, 34)), [image("Circle", "#FFFFFF30", raycast=False)])

pause = panel("Pause", C, OFF_TOP, (900, 1240), active=False, children=[
    label("Title", "PAUSED", 100, pos=(0, 520), box=(800, 140)),
    label("QuestCaption", "DAILY QUEST", 36, pos=(-150, 400), box=(500, 50), color=GOLD, align="MiddleLeft"),
    # The day's quest as the menu shows it (the row's own prefab, scaled to the board).
    {"prefab": "prefabs/menu/DailyQuestItem.json", "name": "QuestItem", "scale": 0.86,
     "components": [{"type": "RectLayout", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                     "anchoredPosition": [0, 205]}]},
    quest_slot(0), quest_slot(1), quest_slot(2), quest_marker(0), quest_marker(1), quest_marker(2),
    button("Resume", C, (0, -150), (640, 160), CONFIRM, "RESUME", 64, "Play", path="UI/Pause/Resume"),
    button("Restart", C, (0, -330), (640, 140), CANCEL, "RESTART", 56, path="UI/Pause/Restart"),
    button("Exit", C, (0, -500), (640, 140), CANCEL, "EXIT", 56, path="UI/Pause/Exit"),
])

death = panel("Death", C, OFF_BOTTOM, (900, 1100), active=False, children=[
    label("Title", "OUCH!", 110, pos=(0, 430), box=(800, 150), color=RED),
    label("Subtitle", "Keep your run going?", 44, pos=(0, 330), box=(800, 60), color=SOFT, shadow=False),
    icon("LostIcon", "ElectroCrystal", (-90, 190), 100),
    obj("Lost", rect(C, (60, 190), (220, 110)), [text("-0", 80, RED, align="MiddleLeft")]),
    label("LostCaption", "electro crystals of this run are lost on restart", 32, pos=(0, 100), box=(820, 50),
          color=SOFT, shadow=False, bestFit=True, minSize=20),
    obj("Backing", rect(C, (0, -90), (720, 230)), [image("Panel", "#8E4BEA55", raycast=False)]),
    button("Continue", C, (0, -90), (640, 170), PREMIUM, "CONTINUE", 64, "Play", path="UI/Death/Continue"),
    button("Restart", C, (0, -320), (640, 150), CANCEL, "RESTART", 56, path="UI/Death/Restart",
           comps=[clip_player("UI/Wobble", True, False)]),
])

def star(name, pos, size):
    return obj(name, rect(C, pos, (size, size)), [image("Star", GOLD, raycast=False),
                                                   clip_player("UI/StarPop", False, True),
                                                   {"type": "AnimationEventListener"}], active=False)

result = panel("Result", C, OFF_BOTTOM, (940, 1500), active=False, children=[
    label("Header", "GREAT", 120, pos=(0, 620), box=(860, 150), color=GOLD),
    icon("Slot1", "Star", (-270, 380), 210, STAR_OFF), icon("Slot2", "Star", (0, 420), 250, STAR_OFF),
    icon("Slot3", "Star", (270, 380), 210, STAR_OFF),
    star("Star1", (-270, 380), 210), star("Star2", (0, 420), 250), star("Star3", (270, 380), 210),
    stat("Crystals", "Crystal", WHITE, (-210, 170), "CRYSTALS"),
    stat("Electro", "ElectroCrystal", WHITE, (210, 170), "ELECTRO"),
    stat("Kills", "Lightning", GOLD, (-210, 30), "KILLS"),
    stat("Lifes", "Heart", RED, (210, 30), "LIVES"),
    button("Add100Crystals", C, (-210, -150), (400, 140), PREMIUM, "+100", 56, "Play", path="UI/Result/Add100Crystals",
           extra=[icon("Gem", "Crystal", (150, 4), 64)]),
    button("AddECrystal", C, (210, -150), (400, 140), PREMIUM, "+1", 56, "Play", path="UI/Result/AddECrystal",
           extra=[icon("Gem", "ElectroCrystal", (150, 4), 64)]),
    button("Next", C, (0, -370), (640, 170), CONFIRM, "NEXT", 68, "ArrowRight", path="UI/Result/Next"),
    button("Restart", C, (-210, -580), (400, 130), CANCEL, "REPLAY", 52, path="UI/Result/Restart"),
    button("Menu", C, (210, -580), (400, 130), CANCEL, "MENU", 52, path="UI/Result/Menu"),
])

def banner(name, height, kids):
    # Banners sit above the windows and must never take a tap meant for a window's button.
    return obj(name, rect(TOP, (0, 200), (860, height)), None,
               [shadow(26, -12), obj("Body", stretch(), [image("Panel", NAVY, raycast=False)])] + kids, active=False)

notification = banner("Notification", 150, [
    obj("Accent", rect((0, 0.5), (22, 0), (12, 100)), [image("PanelSmall", "#3EF2FFFF", raycast=False)]),
    obj("Text", rect(C, (10, 0), (780, 130)), [text("", 44, wrap=True, bestFit=True, minSize=22)]),
])
achieve = banner("Achieve", 170, [
    obj("Frame", stretch(), [image("Outline", GOLD, raycast=False)]),
    icon("Check", "Check", (-360, 0), 80, GOLD),
    label("Caption", "ACHIEVEMENT!", 32, pos=(-60, 44), box=(520, 44), color=GOLD, align="MiddleLeft"),
    obj("Text", rect(C, (-60, -18), (520, 80)), [text("", 40, align="MiddleLeft", wrap=True, bestFit=True, minSize=20)]),
    obj("Price", rect(C, (320, 0), (170, 90)), [image("PanelSmall", "#0B1030C0", raycast=False)], [
        icon("Gem", "Crystal", (-44, 0), 60),
        obj("Value", rect(C, (28, 2), (90, 70)), [text("0", 44, align="MiddleLeft", bestFit=True, minSize=20)]),
    ]),
])

loading = obj("Loading", stretch(), [image("", NAVY_DEEP)], [
    obj("Spinner", rect(C, (0, 120), (160, 160)), [image("Ring", GOLD, kind="Filled", raycast=False, fillMethod="Radial360",
                                                          fillOrigin=2, fillAmount=0.3), clip_player("UI/Spin", True, True)]),
    label("Text", "LOADING...", 80, pos=(0, -60), box=(800, 120)),
], active=False)

advert = obj("Advert", stretch(), [image("", "#05060CF7")], [
    label("Title", "ADVERTISEMENT", 80, pos=(0, 160), box=(900, 120), color=SOFT),
    label("Time", "", 48, pos=(0, 20), box=(900, 80), color=SOFT, shadow=False),
    button("Close", TR, (-110, -110), (140, 140), "#2F3A5FFF", icon_sprite="Cross", path="UI/Advert/Close"),
], active=False)

R = "UI/"
ui_component = {
    "type": "UI",
    "_textLifes": P + "/Lifes/Count", "_lifesSlider": P + "/Lifes/Bar", "_shieldMode": P + "/Shield/Control",
    "_textCountUsualCrystals": P + "/Crystals/Count", "_textCountElectricCrystal": P + "/Electro/Count",
    "_damageEffect": R + "DamageEffect", "_lowHealthAnimation": R + "DamageEffect",
    "_menuBoard": R + "Pause", "_menuButton": P + "/PauseButton",
    "_startPosition": R + "StartPosition", "_finishPosition": R + "FinishPosition",
    "_menuContinue": R + "Pause/Resume", "_menuReplay": R + "Pause/Restart", "_exit": R + "Pause/Exit",
    "_add100Crystals": R + "Result/Add100Crystals", "_addECrystal": R + "Result/AddECrystal",
    "_loadWindow": R + "Loading", "_backgroundLock": R + "BackgroundLock",
    "_listMenuQuestsNumbers": [R + "Pause/Quest%d" % i for i in (1, 2, 3)],
    "_dailyQuestItem": R + "Pause/QuestItem",
    "_looseBoard": R + "Death", "_looseSubtitle": R + "Death/Subtitle", "_looseReplay": R + "Death/Restart", "_panel": R + "Panel",
    "_contiuneRevard": R + "Death/Continue", "_crystalCount": R + "Death/Lost", "_bachGround": R + "Death/Backing",
    "_upgradeAbility": P + "/Upgrade", "_upgradeButton": P + "/Upgrade/UpgradeButton",
    "_shieldImage": P + "/Shield/Ring", "_shieldBackground": P + "/Shield/Backing", "_shieldTimeText": P + "/Shield/Time",
    "_fpsValue": P + "/Fps",
    "_shieldPart": R + "ShieldEffect", "_shieldPartsAnimation": R + "ShieldEffect",
    "_2xImage": P + "/Rate2X/Ring", "_2xBackground": P + "/Rate2X",
    "_notificationText": R + "Notification/Text", "_notifiWindow": R + "Notification",
    "_finishAniamtionPosition": R + "NotificationShown", "_notificationSource": R[:-1],
    "_achieveText": R + "Achieve/Text", "_achieveWindow": R + "Achieve", "_finishAchievePosition": R + "AchieveShown",
    "_achievePriceText": R + "Achieve/Price/Value",
    "_finalScreen": R + "Result",
    "_catchedCrystals": R + "Result/Crystals/Value", "_catchedUCrystals": R + "Result/Electro/Value",
    "_killedEnemies": R + "Result/Kills/Value", "_remaningLifes": R + "Result/Lifes/Value",
    "_firstStar": R + "Result/Star1", "_secondStar": R + "Result/Star2", "_thirdStar": R + "Result/Star3",
    "_finishReplayButton": R + "Result/Restart", "_finishMenuButton": R + "Result/Menu",
    "_finishContiuneButton": R + "Result/Next", "_headerFinishText": R + "Result/Header",
    "_listenersStars": [R + "Result/Star%d" % i for i in (1, 2, 3)],
}

prefab = obj("UI", None, [
    {"type": "Canvas", "sortingOrder": 10},
    {"type": "AudioSource", "playOnAwake": False, "loop": False},
    ui_component,
    {"type": "AdvertOverlay", "_overlay": R + "Advert", "_timeText": R + "Advert/Time", "_closeButton": R + "Advert/Close"},
], [
    *effects,
    hud,
    obj("Panel", stretch(), [image("", "#05081AA6")], active=False),
    obj("BackgroundLock", stretch(), [image("", "#00000000")], active=False),
    marker("StartPosition", C, OFF_TOP), marker("FinishPosition", C, (0, 0)),
    marker("NotificationShown", TOP, (0, -470)), marker("AchieveShown", TOP, (0, -655)),
    pause, death, result,
    # Drawn after the windows, so "No internet connection :(" reads over the death board.
    notification, achieve,
    loading,
    advert,
])

# ---- clips -----------------------------------------------------------------------------------

def clip(length, curves, loop=True, events=None):
    c = {"length": length, "loop": loop, "curves": curves}
    if events: c["events"] = events
    return c

def curve(prop, keys, path="", interp="smooth"):
    return {"path": path, "property": prop, "interp": interp, "keys": keys}

clips = {
    # The low-health warning: a slow red pulse of the vignette.
    "UI/LowHealth": clip(1.0, [curve("Image.color", [[0, "#FFFFFF30"], [0.5, "#FFFFFFD0"], [1.0, "#FFFFFF30"]])]),
    "UI/ShieldPulse": clip(1.2, [curve("Image.color", [[0, "#7FC8FF70"], [0.6, "#7FC8FFD0"], [1.2, "#7FC8FF70"]])]),
    # A star pops in, overshoots and settles; its event plays the star sound at the pop.
    "UI/StarPop": clip(0.45, [curve("scale", [[0, [0.2, 0.2, 1]], [0.25, [1.3, 1.3, 1]], [0.45, [1, 1, 1]]])],
                       loop=False, events=[{"t": 0.2, "name": "Event"}]),
    "UI/Wobble": clip(0.9, [curve("scale", [[0, [1, 1, 1]], [0.45, [1.07, 1.07, 1]], [0.9, [1, 1, 1]]])]),
    "UI/Spin": clip(1.0, [curve("rotation", [[0, [0, 0, 0]], [0.5, [0, 0, -180]], [1.0, [0, 0, -360]]], interp="linear")]),
}

output.write("prefabs/ui/LevelUI.json", prefab, __file__)
for name, c in clips.items():
    output.write("anims/" + name + ".clip.json", c, __file__)
