# Writes the menu scene, assets/scenes/Menu.json, and its row prefabs, assets/prefabs/menu/*.json.
# This script is the source: it keeps the many widgets consistent (colours, sizes, object paths).
# Change it, then run scripts/content; never edit the JSON it writes.
import json, os
from contentlib import output

def hexc(h, a=1.0):
    """A colour as the one form every generated file uses: "#RRGGBB", or "#RRGGBBAA" when see-through."""
    h = h.lstrip('#').upper()
    return "#" + h if a >= 1 else "#%s%02X" % (h, round(a * 255))

def rgba(r, g, b, a=1.0):
    return hexc("%02X%02X%02X" % tuple(round(v * 255) for v in (r, g, b)), a)

GREEN = hexc("3CC35A"); GREY = hexc("9AA0AA"); VIOLET = hexc("8B5CF6"); WHITE = hexc("FFFFFF")
INK = hexc("2B2D42"); PANEL = rgba(1,1,1,0.92); DIM = rgba(0.05,0.07,0.15,0.55); CYAN = hexc("3EC8F2")
GOLD = hexc("FFC93C"); RED = hexc("F0506E"); TRACK = hexc("DDE3EE"); SHADOW = rgba(0,0,0,0.25)

def O(name, comps=(), children=(), active=True, **kw):
    o = {"name": name}
    if not active: o["active"] = False
    o.update(kw)
    if comps: o["components"] = list(comps)
    if children: o["children"] = list(children)
    return o

def R(anchor=(0.5,0.5), pos=(0,0), size=(100,100), pivot=None, amin=None, amax=None):
    r = {"type": "RectLayout", "anchorMin": list(amin or anchor), "anchorMax": list(amax or anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r

def STRETCH(insets=(0,0,0,0)):  # left, bottom, right, top
    l,b,r,t = insets
    return {"type": "RectLayout", "anchorMin": [0,0], "anchorMax": [1,1], "anchoredPosition": [(l-r)/2, (b-t)/2],
            "sizeDelta": [-(l+r), -(b+t)]}

def IMG(color=WHITE, sprite="Panel", sliced=True, raycast=True, **kw):
    d = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite: d["sprite"] = sprite
    if sliced and sprite: d["imageType"] = "Sliced"
    d.update(kw); return d

def TXT(s, size=48, color=INK, bold=False, align="MiddleCenter", **kw):
    d = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if bold: d["bold"] = True
    d.update(kw); return d

def label(name, s, rect, active=True, **kw):
    return O(name, [rect, TXT(s, **kw)], active=active)

def icon(name, sprite, rect, color=WHITE):
    return O(name, [rect, IMG(color, sprite, sliced=False, raycast=False, preserveAspect=True)])

def BUTTON(name, rect, color, text=None, size=60, icon_sprite=None, icon_color=WHITE, text_color=WHITE, children=(), active=True, sprite="Button", icon_size=90, icon_x=None):
    kids = []
    if icon_sprite:
        ix = icon_x if icon_x is not None else (0 if not text else -rect["sizeDelta"][0]/2 + icon_size/2 + 30)
        kids.append(icon("Icon", icon_sprite, R((0.5,0.5), (ix, 4), (icon_size, icon_size)), icon_color))
    if text is not None:
        tl = {"type": "RectLayout", "anchorMin": [0,0], "anchorMax": [1,1], "anchoredPosition": [ (icon_size/2+10) if (icon_sprite and icon_x is None) else 0, 4], "sizeDelta": [-(icon_size+40) if (icon_sprite and icon_x is None) else -30, 0]}
        kids.append(O("Label", [tl, TXT(text, size, text_color, bold=True, bestFit=True, outline=False, shadow=True, shadowColor=SHADOW, shadowOffset=[0,-3])]))
    kids += list(children)
    return O(name, [rect, IMG(color, sprite), {"type": "Button"}], kids, active=active)

def SLIDER(name, rect, value=0.5, fill=CYAN, handle=False, interactable=False, minv=0, maxv=1, path=""):
    kids = [O("Fill Area", [STRETCH((6,6,6,6))], [O("Fill", [R((0,0),(0,0),(0,0), amin=(0,0), amax=(0.5,1)), IMG(fill, "PanelSmall", raycast=False)])])]
    s = {"type": "Slider", "value": value, "minValue": minv, "maxValue": maxv, "interactable": interactable,
         "fillRect": f"{path}/Fill Area/Fill"}
    if handle:
        kids.append(O("Handle Area", [STRETCH((30,0,30,0))], [O("Handle", [R((0.5,0.5),(0,0),(70,70)), IMG(WHITE, "Knob", sliced=False)])]))
        s["handleRect"] = f"{path}/Handle Area/Handle"
    return O(name, [rect, IMG(TRACK, "PanelSmall", raycast=interactable), s], kids)

def marker(name, rect):
    return O(name, [rect])

def window(name, title, panel_size, kids, active=False, backdrop=True):
    panel = O("Panel", [R((0.5,0.5),(0,0),panel_size), IMG(rgba(1, 1, 1, 0.98), "Panel")],
              [label("Title", title, R((0.5,1),(0,-80),(panel_size[0]-80, 100)), size=64, bold=True)] + kids)
    items = []
    if backdrop: items.append(O("Backdrop", [STRETCH(), IMG(DIM, None)]))
    items.append(panel)
    return O(name, [STRETCH()], items, active=active)

def write(rel, doc):
    output.write(rel, doc, __file__)

# ---------------------------------------------------------------- row prefabs
def achieve_item():
    p = "AchieveItem"
    return O(p, [R((0.5,1),(0,0),(960,230)), IMG(WHITE, "Panel"), {"type": "AchieveItem",
        "_header": f"{p}/Header", "_description": f"{p}/Description", "_target": f"{p}/Target", "_get": f"{p}/Get",
        "_giftCrystals": f"{p}/Gift/Count", "_doneVisual": f"{p}/Done", "_slider": f"{p}/Progress"}], [
        label("Header", "Achievement", R((0,1),(40,-45),(600,70),pivot=(0,0.5)), size=46, bold=True, align="MiddleLeft"),
        label("Description", "", R((0,1),(40,-100),(600,50),pivot=(0,0.5)), size=34, align="MiddleLeft", color=hexc("5C6178")),
        SLIDER("Progress", R((0,0),(40,50),(430,40),pivot=(0,0.5)), 0.3, path=f"{p}/Progress"),
        label("Target", "0/0", R((0,0),(490,50),(170,50),pivot=(0,0.5)), size=34, bold=True, align="MiddleLeft"),
        O("Gift", [R((1,1),(-150,-50),(220,70))], [icon("Icon","Crystal",R((0,0.5),(35,0),(60,60))),
            label("Count","0",R((0,0.5),(140,0),(140,60)), size=44, bold=True, align="MiddleLeft")]),
        BUTTON("Get", R((1,0),(-150,70),(230,110)), GREEN, "GET", 50, active=False),
        O("Done", [R((1,0),(-150,70),(110,110)), IMG(GREEN, "Check", sliced=False, raycast=False)], active=False),
    ])

def quest_item():
    p = "DailyQuestItem"
    def goal(i, y):
        s = "" if i == 1 else "2"
        return [label(f"Description{s}", "", R((0,1),(40,y),(600,50),pivot=(0,0.5)), size=34, align="MiddleLeft", color=hexc("5C6178")),
                SLIDER(f"Progress{s}", R((0,1),(40,y-55),(430,40),pivot=(0,0.5)), 0.3, fill=GOLD, path=f"{p}/Progress{s}"),
                label(f"Target{s}", "0/0", R((0,1),(490,y-55),(170,50),pivot=(0,0.5)), size=34, bold=True, align="MiddleLeft")]
    return O(p, [R((0.5,1),(0,0),(960,330)), IMG(WHITE, "Panel"), {"type": "DailyQuestItem",
        "_header": f"{p}/Header", "_get": f"{p}/Get", "_giftCrystals": f"{p}/Gift/Count", "_doneVisual": f"{p}/Done",
        "_description": f"{p}/Description", "_target": f"{p}/Target", "_slider": f"{p}/Progress",
        "_description2": f"{p}/Description2", "_target2": f"{p}/Target2", "_slider2": f"{p}/Progress2"}], [
        label("Header", "Daily quest", R((0,1),(40,-45),(600,70),pivot=(0,0.5)), size=46, bold=True, align="MiddleLeft"),
        *goal(1, -105), *goal(2, -215),
        O("Gift", [R((1,1),(-150,-50),(220,70))], [icon("Icon","Crystal",R((0,0.5),(35,0),(60,60))),
            label("Count","0",R((0,0.5),(140,0),(140,60)), size=44, bold=True, align="MiddleLeft")]),
        BUTTON("Get", R((1,0),(-150,70),(230,110)), GREEN, "GET", 50, active=False),
        O("Done", [R((1,0),(-150,70),(110,110)), IMG(GREEN, "Check", sliced=False, raycast=False)], active=False),
    ])

def level_item():
    p = "LevelView"
    star = lambda n, x, act: O(n, [R((0,1),(x,-50),(70,70)), IMG(GOLD, "Star", sliced=False, raycast=False)], active=act)
    return O(p, [R((0.5,1),(0,0),(960,240)), IMG(WHITE, "Panel"), {"type": "LevelView",
        "_levelHeader": f"{p}/Header", "_replay": f"{p}/Main/Replay", "_kills": f"{p}/Main/Kills/Value",
        "_lifes": f"{p}/Main/Lifes/Value", "_killsSlider": f"{p}/Main/Kills/Bar", "_lifesSlider": f"{p}/Main/Lifes/Bar",
        "_replayBlinkAniamiton": f"{p}/Main/Replay/Blink", "_bonusLVText": f"{p}/Main/Bonus",
        "_secondStar": f"{p}/Main/Star2", "_thirdStar": f"{p}/Main/Star3", "_mainInfo": f"{p}/Main", "_noData": f"{p}/NoData"}], [
        label("Header", "LEVEL_1", R((0,1),(40,-50),(340,70),pivot=(0,0.5)), size=46, bold=True, align="MiddleLeft"),
        O("Main", [STRETCH()], [
            O("Star1", [R((0,1),(420,-50),(70,70)), IMG(GOLD, "Star", sliced=False, raycast=False)]),
            star("Star2", 500, False), star("Star3", 580, False),
            O("Kills", [R((0,0),(40,120),(560,50),pivot=(0,0.5))], [
                label("Name", "Kills", R((0,0.5),(0,0),(140,50),pivot=(0,0.5)), size=32, align="MiddleLeft", color=hexc("5C6178")),
                SLIDER("Bar", R((0,0.5),(150,0),(260,34),pivot=(0,0.5)), 0.5, fill=RED, path=f"{p}/Main/Kills/Bar"),
                label("Value", "0/0", R((0,0.5),(430,0),(130,50),pivot=(0,0.5)), size=32, bold=True, align="MiddleLeft")]),
            O("Lifes", [R((0,0),(40,55),(560,50),pivot=(0,0.5))], [
                label("Name", "Lives", R((0,0.5),(0,0),(140,50),pivot=(0,0.5)), size=32, align="MiddleLeft", color=hexc("5C6178")),
                SLIDER("Bar", R((0,0.5),(150,0),(260,34),pivot=(0,0.5)), 0.5, fill=GREEN, path=f"{p}/Main/Lifes/Bar"),
                label("Value", "0/0", R((0,0.5),(430,0),(130,50),pivot=(0,0.5)), size=32, bold=True, align="MiddleLeft")]),
            BUTTON("Replay", R((1,0.5),(-150,0),(220,130)), GREEN, None, icon_sprite="Play", icon_size=80,
                   children=[O("Blink", [R((0.5,0.5),(0,0),(250,160)), IMG(hexc("FFE27A",0.9), "Outline", raycast=False)])]),
            label("Bonus", "BONUS LEVEL", R((1,0.5),(-150,0),(260,80)), size=36, bold=True, color=VIOLET, active=False),
        ]),
        label("NoData", "Not played yet", R((0.5,0),(90,80),(520,60)), size=36, color=hexc("8A90A6"), active=False),
    ])

write("prefabs/menu/AchieveItem.json", achieve_item())
write("prefabs/menu/DailyQuestItem.json", quest_item())
write("prefabs/menu/LevelView.json", level_item())

# ---------------------------------------------------------------- 3D stage
HERO_X = [0, 5, 10, 15]
HERO_COLORS = ["3E8EF7", "F25C54", "3CC35A", "F7B538"]
HEADGEAR = ["cap", "helmet", "band", "crest"]

def mesh(name, m, pos, scale, color, rot=None, material=None):
    c = {"type": "MeshRenderer", "mesh": m, "color": hexc(color) if isinstance(color, str) else color}
    if material: c["material"] = material
    o = O(name, [c], position=list(pos), scale=list(scale) if isinstance(scale, (list, tuple)) else scale)
    if rot: o["rotation"] = list(rot)
    return o

def hero(i):
    col = HERO_COLORS[i]
    parts = [
        mesh("Legs", "Box", (0, 0.45, 0), (0.55, 0.9, 0.35), "3B3F58", material="#FFFFFF"),
        mesh("Body", "Capsule", (0, 1.15, 0), (0.75, 0.55, 0.5), col, material="#FFFFFF"),
        mesh("Head", "Sphere", (0, 1.72, 0), (0.5, 0.5, 0.5), "F2C9A0", material="#FFFFFF"),
        mesh("Gun", "Box", (0.42, 1.05, 0.35), (0.14, 0.18, 0.75), "2E3142", material="#FFFFFF"),
        mesh("Visor", "Box", (0, 1.74, 0.22), (0.38, 0.1, 0.08), "1B1F3B", material="#FFFFFF"),
    ]
    g = HEADGEAR[i]
    if g == "cap":
        parts += [mesh("Cap", "Cylinder", (0, 1.93, 0), (0.52, 0.12, 0.52), col, material="#FFFFFF"),
                  mesh("Brim", "Box", (0, 1.9, 0.25), (0.4, 0.05, 0.25), col, material="#FFFFFF")]
    elif g == "helmet":
        parts += [mesh("Helmet", "Sphere", (0, 1.82, -0.02), (0.58, 0.45, 0.58), "7A8194", material="#FFFFFF")]
    elif g == "band":
        parts += [mesh("Band", "Cylinder", (0, 1.84, 0), (0.53, 0.08, 0.53), "F25C54", material="#FFFFFF")]
    else:
        parts += [mesh("Crest", "Box", (0, 2.02, 0), (0.1, 0.25, 0.45), "8B5CF6", material="#FFFFFF")]
    model = O("Model", [{"type": "MenuHeroModel", "_prefab": f"prefabs/heroes/Hero{i}.json"}], parts, rotation=[0, 180, 0])
    return O(f"Hero{i}", [], [
        mesh("Pedestal", "Cylinder", (0, -0.1, 0), (2.4, 0.2, 2.4), "FFFFFF"),
        mesh("PedestalRim", "Cylinder", (0, -0.16, 0), (2.7, 0.12, 2.7), "8B5CF6"),
        model], position=[HERO_X[i], 0, 0])

def tree(name, x, z, s=1.0):
    return O(name, [], [mesh("Trunk", "Cylinder", (0, 0.6*s, 0), (0.35*s, 1.2*s, 0.35*s), "8A5A3C"),
                        mesh("Crown", "Cone", (0, 1.9*s, 0), (1.6*s, 2.2*s, 1.6*s), "4FAE3B")], position=[x, 0, z])

stage = O("Stage", [], [
    mesh("Ground", "Plane", (7.5, -0.2, 10), (80, 1, 80), "6BCB4B", material="MenuGround"),
    mesh("Path", "Box", (7.5, -0.19, 1.5), (24, 0.02, 3.2), "E8D9B0"),
    *[tree(f"Tree{k}", x, z, s) for k, (x, z, s) in enumerate([(-4, 7, 1.2), (3, 11, 1.5), (8, 8, 1.1), (13, 12, 1.6), (19, 7, 1.3), (-7, 14, 1.8), (24, 13, 1.7), (6, 18, 2.0)])],
    *[mesh(f"Rock{k}", "Gem", (x, 0.1, z), (s, s*0.6, s), "B8C1CC") for k, (x, z, s) in enumerate([(-2.5, 3, 0.7), (2.6, 4, 0.5), (7.4, 3.5, 0.6), (12.5, 4, 0.8), (17.5, 3, 0.6)])],
    *[hero(i) for i in range(4)],
])

cam_delta = [0, 2.9, -6.6]
camera = O("Main Camera", [
    {"type": "Camera", "fieldOfView": 55, "backgroundColor": hexc("8ED6FF"), "fogColor": hexc("E9F7FF"), "fogStart": 25, "fogEnd": 70},
    {"type": "CameraBuy", "_delta": cam_delta, "_target": "Stage/Hero0/Model", "_rotateAnimationPosition": [1.4, 0.5, 0], "_rotateAnimationAngle": [5, 9, 0]},
    {"type": "AudioListener"},
    # Survival mode turns the meadow to dusk: sky, fog and the ground's tint.
    {"type": "ClipPlayer", "loop": False, "playOnAwake": False},
    {"type": "FonChanger", "_newColor": hexc("FFFFFF"), "_material": "MenuGround", "_animation": "Main Camera",
     "_clips": ["Menu/Fon"], "_timeChange": 2}], position=cam_delta, rotation=[21, 0, 0])
write("materials/MenuGround.json", {"shader": "Lit", "colors": {"_Color": "#FFFFFF", "_TintColor": "#FFFFFF"}})
write("anims/Menu/Fon.clip.json", {"length": 2.0, "loop": False, "curves": [
    {"path": "", "property": prop, "interp": "smooth", "keys": [[0, a], [2.0, b]]}
    for prop, a, b in (("FonChanger._newColor", "#FFFFFF", "#9C90E8"), ("Camera.backgroundColor", "#8ED6FF", "#5B4B9E"),
                       ("Camera.fogColor", "#E9F7FF", "#B8A8F0"))]})
light = O("Sun", [{"type": "Light", "color": hexc("FFE7B0"), "intensity": 0.8, "ambientColor": hexc("6C7FA8")}], rotation=[50, -30, 0])

sparkles = O("Sparkles", [{"type": "ParticleSystem", "looping": True, "startLifetime": [5, 8], "startSpeed": [0.2, 0.6],
    "startSize": [0.08, 0.2], "startColor": hexc("FFFFFF", 0.9), "startColor2": hexc("B9F3FF", 0.7), "rateOverTime": 6,
    "shape": "Box", "shapeBox": [30, 6, 8], "gravityModifier": -0.02, "sizeOverLifetime": [0, 1, 0],
    "material": "Additive:#FFFFFF"}], position=[7.5, 3, 6])
def pack(n, x):
    return O(n, [{"type": "ParticleSystem", "looping": False, "duration": 1.5, "playOnAwake": False,
        "startLifetime": [1.2, 2.0], "startSpeed": [4, 7], "startSize": [0.12, 0.3], "startColor": hexc("FF3EA5"),
        "startColor2": hexc("3EF2FF"), "rateOverTime": 0, "bursts": [[0, 60, 1, 0]], "gravityModifier": 0.6,
        "shape": "Cone", "shapeAngle": 35, "material": "Additive:#FFFFFF"}], position=[x, 0.2, 1.5], rotation=[-90, 0, 0])
packs = O("ModeParticles", [], [pack("PackLeft", -1.8), pack("PackRight", 1.8)])

audio = O("Audio", [{"type": "AudioSourses", "SourceLevel": "Audio/Music"}], [
    O("Music", [{"type": "AudioSource", "clip": "MusicMeadow", "loop": True, "volume": 0.5, "playOnAwake": True}]),
    O("Click", [{"type": "AudioSource", "clip": "Button", "volume": 0.9, "playOnAwake": False}]),
    O("Effects", [{"type": "AudioSource", "clip": "Coin", "volume": 0.8, "playOnAwake": False}]),
    O("Sounds", [{"type": "SoundList"}]),
])

# ---------------------------------------------------------------- start screen
C = "Canvas"
S = f"{C}/StartUI"
def counter(name, sprite, x, w):
    return O(name, [R((0,1),(x + w/2, -95),(w, 110)), IMG(PANEL, "Panel")], [
        icon("Icon", sprite, R((0,0.5),(55,0),(84,84))),
        label("Value", "0", R((0,0.5),(110 + (w-130)/2, 0),(w-130, 90)), size=58, bold=True, align="MiddleLeft")])

settings_rows = []
def setting_row(name, text, y, widget):
    return O(name, [R((0.5,1),(0,y),(780,130))], [label("Name", text, R((0,0.5),(0,0),(300,80),pivot=(0,0.5)), size=44, align="MiddleLeft"), widget])

SW = "Overlay/Settings/Panel"
settings = window("Settings", "Settings", (900, 1280), [
    setting_row("Music", "Music", -220, SLIDER("Slider", R((1,0.5),(0,0),(440,60),pivot=(1,0.5)), 0.4, handle=True, interactable=True, path=f"{SW}/Music/Slider")),
    setting_row("Sensitivity", "Steering", -360, SLIDER("Slider", R((1,0.5),(0,0),(440,60),pivot=(1,0.5)), 1, handle=True, interactable=True, minv=0.3, maxv=2, path=f"{SW}/Sensitivity/Slider")),
    setting_row("Sound", "Sound", -500, SLIDER("Slider", R((1,0.5),(0,0),(440,60),pivot=(1,0.5)), 0.7, handle=True, interactable=True, path=f"{SW}/Sound/Slider")),
    setting_row("Quality", "Quality", -640, O("Dropdown", [R((1,0.5),(0,0),(440,110),pivot=(1,0.5)), IMG(TRACK, "Button"),
        {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1, "captionText": f"{SW}/Quality/Dropdown/Caption", "itemHeight": 120}],
        [label("Caption", "Medium", STRETCH((30,0,30,0)), size=44, bold=True)])),
    setting_row("ShowFps", "Show FPS", -780, O("Toggle", [R((1,0.5),(-20,0),(110,110),pivot=(1,0.5)), IMG(TRACK, "Button"),
        {"type": "Toggle", "isOn": False, "checkmark": f"{SW}/ShowFps/Toggle/Check"}],
        [O("Check", [R((0.5,0.5),(0,0),(80,80)), IMG(GREEN, "Check", sliced=False, raycast=False)])])),
    setting_row("FpsLimit", "FPS limit", -920, O("Input", [R((1,0.5),(0,0),(300,110),pivot=(1,0.5)), IMG(TRACK, "Button"),
        {"type": "InputField", "text": "60", "textComponent": f"{SW}/FpsLimit/Input/Text", "placeholder": f"{SW}/FpsLimit/Input/Placeholder", "characterLimit": 4, "contentType": "IntegerNumber"}],
        [label("Text", "60", STRETCH((20,0,20,0)), size=48, bold=True), label("Placeholder", "60", STRETCH((20,0,20,0)), size=48, color=hexc("9AA0AA"), active=False)])),
    BUTTON("Close", R((0.5,0),(0,110),(520,150)), GREEN, "OK", 64),
])

info = window("Information", "How to play", (900, 1200), [
    label("Body", "Drag a finger to steer. Your hero fires on his own at anything in range.\n\nCollect crystals, buy heroes and raise their lives, damage, shield and fire rate.\n\nFinish a level with every enemy down and 3 lives left for three stars.",
          R((0.5,1),(0,-470),(780,640)), size=40, align="UpperLeft"),
    BUTTON("Reset", R((0.5,0),(0,290),(520,130)), GREY, "Reset progress", 46),
    BUTTON("Close", R((0.5,0),(0,120),(520,150)), GREEN, "OK", 64),
])

confirm = window("ConfirmReset", "Reset progress?", (900, 720), [
    label("Body", "All crystals, heroes, upgrades and level records will be lost.", R((0.5,1),(0,-250),(780,200)), size=42),
    BUTTON("Yes", R((0.5,0),(-210,120),(380,150)), GREEN, "Reset", 56),
    BUTTON("No", R((0.5,0),(210,120),(380,150)), GREY, "Cancel", 56),
])

start_ui = O("StartUI", [STRETCH(), {"type": "StartUI",
    "_playButton": f"{S}/Play", "_reset": "Overlay/ConfirmReset/Panel/Yes", "_loadObjects": "Top/Loading", "_logText": "Top/Log",
    "_upgradeButton": f"{S}/Heroes", "_buyUI": f"{C}/BuyUI", "_info": f"{S}/InfoButton", "_hideInfo": "Overlay/Information/Panel/Close",
    "_modeButton": f"{S}/Mode", "_informationObj": "Overlay/Information", "_textUsualCrystals": f"{S}/Crystals/Value",
    "_textElectroCrystals": f"{S}/Electro/Value", "_getCrystalsButton": f"{S}/FreeCrystals", "_getCrystalsText": f"{S}/FreeCrystals/Label",
    "_getCrystalsAnimation": f"{S}/FreeCrystals/Glow", "_addMoney": f"{S}/Cheat/AddUsual", "_addMoney2": f"{S}/Cheat/AddElectro",
    "_moneyCount": f"{S}/Cheat/Amount/Text", "_cheatObj": f"{S}/Cheat", "_currentLevel": f"{S}/Cheat/Level/Text",
    "_settingsWindow": "Overlay/Settings", "_settingsButton": f"{S}/SettingsButton", "_hideSettings": "Overlay/Settings/Panel/Close",
    "_levelSound": f"{SW}/Music/Slider", "_sencetivity": f"{SW}/Sensitivity/Slider", "_soundValue": f"{SW}/Sound/Slider",
    "_quality": f"{SW}/Quality/Dropdown", "_showFps": f"{SW}/ShowFps/Toggle", "_notificationText": "Top/Notification/Text",
    "_notifiWindow": "Top/Notification", "_startPositon": "Top/NotificationRest", "_finishAniamtionPosition": "Top/NotificationShown",
    "_audioSource": "Audio/Click", "_soundList": "Audio/Sounds"}], [
    counter("Crystals", "Crystal", 30, 330),
    counter("Electro", "ElectroCrystal", 380, 250),
    BUTTON("SettingsButton", R((1,1),(-95,-95),(130,130)), WHITE, "\u2699", 70, text_color=INK),
    BUTTON("InfoButton", R((1,1),(-245,-95),(130,130)), WHITE, "i", 70, text_color=INK),
    BUTTON("FreeCrystals", R((0,1),(245,-265),(430,130)), VIOLET, "Get 100", 50, icon_sprite="Crystal", icon_size=80,
           children=[O("Glow", [R((0.5,0.5),(0,0),(470,170)), IMG(hexc("FFE27A",0.95), "Outline", raycast=False)])]),
    BUTTON("Mode", R((1,1),(-235,-265),(410,130)), WHITE, "Survival", 50, text_color=VIOLET, children=[
        O("NewBadge", [R((1,1),(-20,-10),(120,60)), IMG(RED, "PanelSmall", raycast=False)], [label("Text", "NEW", STRETCH(), size=34, bold=True, color=WHITE)]),
        O("BetaBadge", [R((1,1),(-20,-10),(120,60)), IMG(GREY, "PanelSmall", raycast=False)], [label("Text", "BETA", STRETCH(), size=32, bold=True, color=WHITE)], active=False)]),
    BUTTON("Heroes", R((0.5,0),(0,410),(520,150)), VIOLET, "HEROES", 60, icon_sprite="Shield", icon_size=86),
    BUTTON("Play", R((0.5,0),(0,190),(600,200)), GREEN, "PLAY", 96, icon_sprite="Play", icon_size=110, children=[
    # The reward and level lists belong to the start screen: they hide with its play button.
    BUTTON("AchievesButton", R((0.5,0.5),(-410,0),(190,190)), WHITE, None, icon_sprite="Star", icon_color=GOLD, icon_size=110, children=[
        O("Blink", [R((0.5,0.5),(0,0),(230,230)), IMG(hexc("FFE27A",0.95), "Outline", raycast=False)], active=False),
        O("Badge", [R((1,1),(-20,-20),(80,80)), IMG(RED, "Circle", sliced=False, raycast=False)], [label("Text", "1", STRETCH(), size=44, bold=True, color=WHITE)], active=False)]),
    BUTTON("LevelsButton", R((0.5,0.5),(410,0),(190,190)), WHITE, "LV", 64, text_color=VIOLET),
    ]),
    O("Cheat", [R((0,0),(200,900),(360,420)), IMG(PANEL, "Panel")], [
        O("Amount", [R((0.5,1),(0,-70),(300,100)), IMG(TRACK, "Button"), {"type": "InputField", "textComponent": f"{S}/Cheat/Amount/Text", "contentType": "IntegerNumber"}],
          [label("Text", "", STRETCH((20,0,20,0)), size=44)]),
        BUTTON("AddUsual", R((0.5,1),(-75,-180),(140,100)), CYAN, "+", 60),
        BUTTON("AddElectro", R((0.5,1),(75,-180),(140,100)), VIOLET, "+", 60),
        O("Level", [R((0.5,1),(0,-300),(300,100)), IMG(TRACK, "Button"), {"type": "InputField", "textComponent": f"{S}/Cheat/Level/Text", "contentType": "IntegerNumber"}],
          [label("Text", "", STRETCH((20,0,20,0)), size=44)]),
    ], active=False),
])
top_items = [
    label("Log", "", R((0.5,0),(0,40),(1040,60)), size=26, color=hexc("7A1F2B"), active=False, wrap=True),
    marker("NotificationRest", R((0.5,1),(0,120),(10,10))),
    marker("NotificationShown", R((0.5,1),(0,-440),(10,10))),
    O("Notification", [R((0.5,1),(0,120),(980,150)), IMG(hexc("2B2D42", 0.92), "Panel", raycast=False)],
      [label("Text", "", STRETCH((40,0,40,0)), size=44, bold=True, color=WHITE, bestFit=True)], active=False),
    O("Loading", [STRETCH(), IMG(hexc("1B1F3B", 0.9), None)], [label("Text", "Loading...", R((0.5,0.5),(0,0),(800,150)), size=80, bold=True, color=WHITE)], active=False),
]

# ---------------------------------------------------------------- standing panel, lists
S2 = f"{C}/StartUI_2"
def stat(name, sprite, color, x):
    return O(name, [R((0,0.5),(x,0),(230,220))], [
        icon("Icon", sprite, R((0.5,1),(-55,-55),(70,70)), color),
        label("Value", "0", R((0.5,1),(35,-55),(110,70)), size=54, bold=True, align="MiddleLeft"),
        SLIDER("Bar", R((0.5,0),(0,50),(190,34)), 0.5, fill=color, path=f"{S2}/Stats/{name}/Bar")])

def list_window(name, title, content_name, tabs=False):
    kids = [BUTTON("Close", R((1,1),(-85,-85),(120,120)), GREY, None, icon_sprite="Cross", icon_size=64)]
    top = -170
    if tabs:
        kids += [BUTTON("AchievesTab", R((0.5,1),(-240,-210),(440,120)), VIOLET, "ACHIEVEMENTS", 40),
                 BUTTON("DailyTab", R((0.5,1),(240,-210),(440,120)), WHITE, "DAILY", 40, text_color=INK)]
        top = -290
    base = f"Overlay/{name}/Panel/List"
    kids.append(O("List", [{"type": "RectLayout", "anchorMin": [0,0], "anchorMax": [1,1], "anchoredPosition": [0, (top+40)/2 ], "sizeDelta": [-40, top-40]},
        IMG(rgba(0,0,0,0.04), "Panel"), {"type": "Mask"}, {"type": "ScrollRect", "content": f"{base}/{content_name}", "viewport": base}], [
        O(content_name, [R((0.5,1),(0,0),(0,0), pivot=(0.5,1), amin=(0,1), amax=(1,1)),
            {"type": "VerticalLayout", "padding": [0, 20, 0, 20], "spacing": 20, "controlChildWidth": False, "fitHeight": True}])]))
    panel = O("Panel", [STRETCH((30, 160, 30, 160)), IMG(rgba(1, 1, 1, 0.97), "Panel")],
              [label("Title", title, R((0.5,1),(-60,-85),(700,100)), size=60, bold=True)] + kids)
    return O(name, [STRETCH()], [panel])

levels_window = list_window("LevelsWindow", "Levels", "Content")
levels_window["children"][0]["children"].append(
    O("NoMore", [R((0.5,1),(0,0),(960,140)), IMG(rgba(1,1,1,0.6), "Panel")], [label("Text", "More levels are on the way", STRETCH(), size=40, color=hexc("5C6178"))]))
ach_window = list_window("AchievesWindow", "Rewards", "Content", tabs=True)

start_ui2 = O("StartUI_2", [STRETCH(), {"type": "StartUI_2",
    "_textCountLifes": f"{S2}/Stats/Lifes/Value", "_textDamage": f"{S2}/Stats/Damage/Value", "_textShieldTime": f"{S2}/Stats/Shield/Value", "_textRate": f"{S2}/Stats/Rate/Value",
    "_lifesSlider": f"{S2}/Stats/Lifes/Bar", "_damageSlider": f"{S2}/Stats/Damage/Bar", "_shieldSlider": f"{S2}/Stats/Shield/Bar", "_rateSlider": f"{S2}/Stats/Rate/Bar",
    "_statsWindow": f"{S2}/Stats", "_secondYPosition": f"{S2}/StatsSecond", "_thirdYPosition": f"{S2}/StatsThird",
    "_killsVisualWindow": f"{S2}/Kills", "_killsVisualSecondPostion": f"{S2}/KillsSecond",
    "_levelVisualWindow": f"{S2}/LevelDisplay", "_secondLevelPosition": f"{S2}/HeaderHidden",
    "_killsCount": f"{S2}/Kills/Value",
    "_achieveCount": f"{S}/Play/AchievesButton/Badge", "_textAchieveCount": f"{S}/Play/AchievesButton/Badge/Text", "_blinkAchieves": f"{S}/Play/AchievesButton/Blink",
    "_achieveCountDailly": f"Overlay/AchievesWindow/Panel/DailyTab/Badge", "_textAchieveCountDaily": f"Overlay/AchievesWindow/Panel/DailyTab/Badge/Text",
    "_achivementsWindowButton": f"{S}/Play/AchievesButton", "_achivementHide": f"Overlay/AchievesWindow/Panel/Close",
    "_achieveShowListBtn": f"Overlay/AchievesWindow/Panel/AchievesTab", "_dailyAchieveShowListBtn": f"Overlay/AchievesWindow/Panel/DailyTab",
    "_achieveBackgroundIm": f"Overlay/AchievesWindow/Panel/AchievesTab", "_dailyAchieveBackgroundIm": f"Overlay/AchievesWindow/Panel/DailyTab",
    "_achieveButtonTxt": f"Overlay/AchievesWindow/Panel/AchievesTab/Label", "_dailyAchieveButtonTxt": f"Overlay/AchievesWindow/Panel/DailyTab/Label",
    "_achivementWindow": f"Overlay/AchievesWindow", "_finishPosition": f"{S2}/WindowAway", "_achievesContent": f"Overlay/AchievesWindow/Panel/List/Content",
    "_itemTemplate": "@prefabs/menu/AchieveItem.json", "_dailyAchieveTemplate": "@prefabs/menu/DailyQuestItem.json",
    "_currentLv": f"{S2}/LevelDisplay/Current", "_previousLv": f"{S2}/LevelDisplay/Previous", "_nextLv": f"{S2}/LevelDisplay/Next",
    "_scoreVisualWindow": f"{S2}/ScoreDisplay", "_scoreValue": f"{S2}/ScoreDisplay/Value", "_modeText": f"{S}/Mode/Label",
    "_listLevelsShow": f"{S}/Play/LevelsButton", "_listLevelsHide": f"Overlay/LevelsWindow/Panel/Close",
    "_listLevelsContent": f"Overlay/LevelsWindow/Panel/List/Content", "_listLevelsWindow": f"Overlay/LevelsWindow",
    "_levelItemTemplate": "@prefabs/menu/LevelView.json", "_noAwailableItem": f"Overlay/LevelsWindow/Panel/NoMore",
    "_audio": "Audio/Click", "_soundList": "Audio/Sounds"}], [
    marker("StatsSecond", R((0.5,0),(0,640),(10,10))),
    marker("StatsThird", R((0.5,0),(0,-400),(10,10))),
    marker("KillsSecond", R((0,1),(-300,-420),(10,10))),
    marker("HeaderHidden", R((0.5,1),(130,300),(10,10))),
    marker("WindowAway", R((1,0.5),(540,0),(10,10))),
    O("LevelDisplay", [R((0.5,1),(130,-420),(540,130)), IMG(PANEL, "Panel", raycast=False)], [
        label("Previous", "LV-0", R((0,0.5),(95,0),(150,80)), size=40, color=hexc("8A90A6")),
        label("Current", "LV-1", R((0.5,0.5),(0,0),(220,100)), size=64, bold=True, color=VIOLET),
        label("Next", "LV-2", R((1,0.5),(-95,0),(150,80)), size=40, color=hexc("8A90A6"))]),
    O("ScoreDisplay", [R((0.5,1),(130,-420),(540,130)), IMG(PANEL, "Panel", raycast=False)], [
        label("Name", "BEST", R((0,0.5),(110,0),(180,80)), size=44, color=hexc("8A90A6"), bold=True),
        label("Value", "0m", R((1,0.5),(-170,0),(300,100)), size=64, bold=True, color=VIOLET)], active=False),
    O("Kills", [R((0,1),(155,-420),(250,130)), IMG(PANEL, "Panel", raycast=False)], [
        label("Name", "KILLS", R((0.5,1),(0,-35),(220,50)), size=32, bold=True, color=hexc("8A90A6")),
        label("Value", "0", R((0.5,0),(0,42),(220,70)), size=54, bold=True, color=RED)]),
    O("Stats", [R((0.5,0),(0,700),(1000,240)), IMG(PANEL, "Panel", raycast=False)], [
        stat("Lifes", "Heart", RED, 130), stat("Damage", "Star", hexc("F28C28"), 375),
        stat("Shield", "Shield", hexc("3E8EF7"), 620), stat("Rate", "Lightning", hexc("E8B500"), 865)]),
])
# the quest badge sits on the daily tab
next(c for c in ach_window["children"][0]["children"] if c["name"] == "DailyTab")["children"].append(
    O("Badge", [R((1,1),(-10,-10),(70,70)), IMG(RED, "Circle", sliced=False, raycast=False)], [label("Text", "1", STRETCH(), size=40, bold=True, color=WHITE)], active=False))

# ---------------------------------------------------------------- hero shop
B = f"{C}/BuyUI"
buy_ui = O("BuyUI", [STRETCH(), {"type": "BuyUI", "_nextHeroButton": f"{B}/Next", "_previousHeroButton": f"{B}/Previous",
    "_selectButton": f"{B}/Select", "_buyButton": f"{B}/Buy", "_upgradeButton": f"{B}/Upgrade", "_back": f"{B}/Back",
    "_pricePlace": f"{B}/PricePlace", "_price": f"{B}/PricePlace/Price/Value", "_skinButtons": [f"{B}/PricePlace/Skins/Skin{k}" for k in range(3)],
    "_buttonSource": "Audio/Click"}], [
    BUTTON("Back", R((0,1),(110,-430),(150,130)), GREY, None, icon_sprite="ArrowLeft", icon_size=80),
    BUTTON("Previous", R((0,0.5),(100,250),(150,150)), WHITE, None, icon_sprite="ArrowLeft", icon_color=INK, icon_size=90),
    BUTTON("Next", R((1,0.5),(-100,250),(150,150)), WHITE, None, icon_sprite="ArrowRight", icon_color=INK, icon_size=90),
    O("PricePlace", [STRETCH()], [
        O("Skins", [R((1,0.5),(-90,-20),(120,380))], [
            BUTTON("Skin0", R((0.5,1),(0,-60),(110,110)), hexc("3E8EF7"), None, sprite="Circle"),
            BUTTON("Skin1", R((0.5,1),(0,-190),(110,110)), GOLD, None, sprite="Circle"),
            BUTTON("Skin2", R((0.5,1),(0,-320),(110,110)), hexc("C7CCD6"), None, sprite="Circle", icon_sprite="Lock", icon_color=INK, icon_size=60)]),
        O("Price", [R((0.5,0),(0,420),(460,120)), IMG(PANEL, "Panel", raycast=False)], [
            icon("Icon", "Crystal", R((0,0.5),(65,0),(84,84))),
            label("Value", "0", R((0.5,0.5),(40,0),(330,100)), size=60, bold=True)])]),
    BUTTON("Buy", R((0.5,0),(0,200),(560,190)), VIOLET, "BUY", 80, icon_sprite="Crystal", icon_size=100),
    BUTTON("Select", R((0.5,0),(-255,200),(470,180)), GREEN, "SELECT", 64),
    BUTTON("Upgrade", R((0.5,0),(255,200),(470,180)), VIOLET, "UPGRADE", 60, icon_sprite="Plus", icon_size=70),
])

# ---------------------------------------------------------------- upgrade screen
U = f"{C}/UpgradeUI"
def sel(name, sprite, color, x):
    return BUTTON(name, R((0.5,1),(x,-95),(215,150)), WHITE, None, icon_sprite=sprite, icon_color=color, icon_size=96)
boxes = [O(f"Box{k}", [R((0,0.5),(120 + k*220, 0),(200,70)), IMG(TRACK, "PanelSmall", raycast=False)],
           [O("Mark", [STRETCH((8,8,8,8)), IMG(VIOLET, "PanelSmall", raycast=False)], active=False)]) for k in range(4)]
upgrade_ui = O("UpgradeUI", [STRETCH(), {"type": "UpgradeUI", "_rootObj": f"{U}/Root", "_backButton": f"{U}/Root/Back",
    "_upgradeButton": f"{U}/Root/Panel/Upgrade", "_lifesSelectButton": f"{U}/Root/Panel/Lifes", "_damageSelectButton": f"{U}/Root/Panel/Damage",
    "_rateSelectButton": f"{U}/Root/Panel/Rate", "_shieldSelectButton": f"{U}/Root/Panel/Shield",
    "_priceUpgrade": f"{U}/Root/Panel/Upgrade/Label", "_selectButtonColor": VIOLET, "_defalultButtonColor": WHITE,
    "_viewBoxesUpdate": [f"{U}/Root/Panel/Boxes/Box{k}" for k in range(4)],
    "_useViewBoxesUpdate": [f"{U}/Root/Panel/Boxes/Box{k}/Mark" for k in range(4)],
    "_textUpgradeInformation": f"{U}/Root/Panel/Info", "_buttonSource": "Audio/Click"}], [
    O("Root", [STRETCH()], [
        BUTTON("Back", R((0,1),(110,-430),(150,130)), GREY, None, icon_sprite="ArrowLeft", icon_size=80),
        O("Panel", [R((0.5,0),(0,400),(1000,680)), IMG(PANEL, "Panel")], [
            sel("Lifes", "Heart", RED, -360), sel("Damage", "Star", hexc("F28C28"), -120),
            sel("Shield", "Shield", hexc("3E8EF7"), 120), sel("Rate", "Lightning", hexc("E8B500"), 360),
            O("Boxes", [R((0.5,1),(0,-250),(900,80))], boxes),
            label("Info", "", R((0.5,1),(0,-370),(900,120)), size=44, bestFit=True),
            BUTTON("Upgrade", R((0.5,0),(0,110),(560,170)), GREEN, "0", 64, icon_sprite="Crystal", icon_size=90),
        ]),
    ], active=False),
])

# ---------------------------------------------------------------- tutorial steps 6-8
# The last steps of the tutorial are in the menu: survival (a hint), the heroes button, the shop's
# upgrade button. One overlay dims the screen for the three; each hint is a full-screen button (no
# graphic of its own) holding a card and a hand anchored like the control it points at, so tapping
# the card counts as pressing. The overlay moves to the end of the start screen or the shop, which
# are drawn last on the canvas, so it lies over everything but the step's own button and hint.
def hint(name, title, body, card_pos, hand_anchor, hand_pos, turn=0, with_button=False):
    # The clip moves the icon inside its holder, so the holder keeps the place.
    hand = O("Hand", [R(hand_anchor, hand_pos, (190, 190))], [
        O("Icon", [R((0.5,0.5), (0, 0), (170, 170)), IMG(WHITE, "Hand", sliced=False, raycast=False, preserveAspect=True),
                   {"type": "ClipPlayer", "clip": "Tutorial/HandTap", "loop": True, "playOnAwake": True}])])
    if turn: hand["rotation"] = [0, 0, turn]
    h = 470 if with_button else 380
    card = O("Card", [R((0.5,0.5), card_pos, (940, h)), IMG(PANEL, "Panel")], [
        O("Accent", [R((0.5,1),(0,-26),(220,12)), IMG(VIOLET, "PanelSmall", raycast=False)]),
        label("Title", title, R((0.5,1),(0,-100),(860,100)), size=68, bold=True, color=VIOLET, bestFit=True),
        label("Text", body, R((0.5,0.5),(0, 40 if with_button else -50),(860,150 if with_button else 200)), size=42, color=INK,
              wrap=True, bestFit=True)])
    return O(name, [STRETCH(), {"type": "Button"}], [card, hand], active=False)

guide_lock = O("GuideLock", [STRETCH(), IMG(hexc("0B1030", 0.66), None)], active=False)
start_ui["children"] += [
    hint("GuideHint6", "SURVIVAL", "After these last steps, switch to SURVIVAL here: an endless road and a best distance to beat.",
         (0, 150), (1,1), (-235, -400), with_button=True),
    BUTTON("GuideOk6", R((0.5,0.5),(0,12),(520,140)), GREEN, "GOT IT!", 60, active=False),
    hint("GuideHint7", "YOUR HEROES", "Crystals buy new heroes. Take a look at them!", (0, 180), (0.5,0), (0, 600), 180),
    guide_lock,
]
buy_ui["children"] += [
    hint("GuideHint8", "UPGRADES", "Make your hero stronger: more lives, damage, shield time and fire rate.",
         (0, 480), (0.5,0), (255, 390), 180),
]
GS = "Guides"
guides = O(GS, [], [
    O("Step6", [{"type": "GuideUI", "_guideIndex": 6, "_startinAwake": True, "_setInvizible": True,
                 "_guideButton": f"{S}/GuideOk6", "_clickAnimation": f"{S}/GuideHint6", "_lockPanel": f"{S}/GuideLock",
                 "_firstParent": S, "_nextGuide": f"{GS}/Step7"}]),
    O("Step7", [{"type": "GuideUI", "_guideIndex": 7, "_startinAwake": True,
                 "_guideButton": f"{S}/Heroes", "_clickAnimation": f"{S}/GuideHint7", "_lockPanel": f"{S}/GuideLock",
                 "_firstParent": S, "_nextGuide": f"{GS}/Step8"}]),
    O("Step8", [{"type": "GuideUI", "_guideIndex": 8,
                 "_guideButton": f"{C}/BuyUI/Upgrade", "_clickAnimation": f"{C}/BuyUI/GuideHint8", "_lockPanel": f"{S}/GuideLock",
                 "_firstParent": f"{C}/BuyUI"}]),
])

# The start screen and the shop come last, so the guide overlay inside them covers the rest.
canvas = O("Canvas", [{"type": "Canvas"}], [start_ui2, upgrade_ui, start_ui, buy_ui])
overlay = O("Overlay", [{"type": "Canvas", "sortingOrder": 5}], [ach_window, levels_window, info, confirm, settings])
top = O("Top", [{"type": "Canvas", "sortingOrder": 10}], top_items)
# The local interstitial over everything of the menu, as in the levels: it takes every tap while
# it shows (the free crystals are paid when it closes).
advert = O("Advert", [{"type": "Canvas", "sortingOrder": 50},
                      {"type": "AdvertOverlay", "_overlay": "Advert/Screen", "_timeText": "Advert/Screen/Time",
                       "_closeButton": "Advert/Screen/Close"}], [
    O("Screen", [STRETCH(), IMG(hexc("05060C", 0.97), None)], [
        label("Title", "ADVERTISEMENT", R((0.5,0.5),(0,160),(900,120)), size=80, bold=True, color=rgba(1,1,1,0.72)),
        label("Time", "", R((0.5,0.5),(0,20),(900,80)), size=48, color=rgba(1,1,1,0.72)),
        BUTTON("Close", R((1,1),(-110,-110),(140,140)), GREY, None, icon_sprite="Cross", icon_size=70),
    ], active=False)])

logic = O("MenuLogic", [{"type": "UILogic",
    "_visualHeroes": [f"Stage/Hero{i}/Model" for i in range(4)], "_camera": "Main Camera", "_buyUI": f"{C}/BuyUI",
    "_startUI": f"{C}/StartUI", "_startUI_2": f"{C}/StartUI_2", "_upgradeUI": f"{C}/UpgradeUI", "_sourses": "Audio",
    "_fpsValue": f"{SW}/FpsLimit/Input", "_newModeDecoration": f"{S}/Mode/NewBadge", "_modeBackground": f"{S}/Mode",
    "_inDevelopmentMode": f"{S}/Mode/BetaBadge", "_defMaterial": "#FFFFFF", "_materials_2": ["#FFD54A"], "_materials_3": [],
    "_meshes": [f"Stage/Hero{i}/Model" for i in range(4)],
    "_packsParticles": ["ModeParticles/PackLeft", "ModeParticles/PackRight"], "_animationTime": 1, "_fonChanger": "Main Camera"},
    {"type": "AnalyticsInit"}])

# The confirm window's opener and cancel, and the info window's reset button.
# The confirm window's opener and its two answers (one of these per object: a file merges
# components of the same type on one object).
def wbutton(name, button, show, hide):
    return O(name, [{"type": "MenuWindowButton", "_button": button, "_show": show, "_hide": hide}])
wb = O("WindowButtons", [], [
    wbutton("OpenConfirm", "Overlay/Information/Panel/Reset", ["Overlay/ConfirmReset"], ["Overlay/Information"]),
    wbutton("Cancel", "Overlay/ConfirmReset/Panel/No", [], ["Overlay/ConfirmReset"]),
    wbutton("Confirm", "Overlay/ConfirmReset/Panel/Yes", [], ["Overlay/ConfirmReset"]),
])

# ---------------------------------------------------------------- review question (for levels)
# A zone to drop into a level: the hero running through it pauses the game behind the question.
def review_zone():
    p = "ReviewZone"
    q = f"{p}/Canvas/Question/Panel"
    return O(p, [{"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 2]}, {"type": "InUpReview",
        "_questionObj": f"{p}/Canvas/Question", "_yesButton": f"{q}/Yes", "_noButton": f"{q}/No", "_closeButton": f"{q}/Close"}], [
        O("Canvas", [{"type": "Canvas", "sortingOrder": 20}], [
            O("Question", [STRETCH()], [
                O("Backdrop", [STRETCH(), IMG(DIM, None)]),
                O("Panel", [R((0.5,0.5),(0,0),(900,760)), IMG(rgba(1,1,1,0.98), "Panel")], [
                    # Title, gem and text stand above the middle: after Rate the close button moves
                    # to just below it (InUpReview) and must cover none of them.
                    label("Title", "Enjoying the run?", R((0.5,1),(0,-75),(800,100)), size=64, bold=True),
                    icon("Gem", "Crystal", R((0.5,1),(0,-180),(110,110))),
                    label("Body", "Rate the game and get 100 crystals!", R((0.5,1),(0,-300),(780,120)), size=44, bestFit=True),
                    BUTTON("Yes", R((0.5,0),(-210,110),(380,150)), GREEN, "Rate", 56),
                    BUTTON("No", R((0.5,0),(210,110),(380,150)), GREY, "Not now", 52),
                    BUTTON("Close", R((1,1),(-85,-85),(130,130)), GREY, None, icon_sprite="Cross", icon_size=70),
                ]),
            ]),
        ]),
    ])
write("prefabs/menu/ReviewZone.json", review_zone())

# The steps start before the screens wire their buttons, so a step's completion runs first when
# its button is pressed, and the screens' own start-up (the shop hidden) comes after the steps'.
scene = {"name": "Menu", "objects": [camera, light, stage, sparkles, packs, audio, guides, canvas, overlay, top, advert, wb, logic]}
write("scenes/Menu.json", scene)
print("ok")
