"""Builders of the bosses and cut-scenes: the jumping boss's rig, prefab, clips and state
machine, the boss display, a cut-scene's skip button, its actors and its root. Used by
make_boss_content.py (prefabs and clips) and by the level builder's boss and cut-scene beats."""
import math

from contentlib.objects import obj, mesh, particles, burst, explosion, glowing_bullet
from contentlib.ui import rect, stretch, ui

LAYER_ENEMY, LAYER_BULLET, LAYER_DEBRIS, LAYER_ENEMY_ZONE = 9, 10, 13, 14
FREEZE_X, FREEZE_ROTATION = 2, 112

# ---- the jumping boss's animations ---------------------------------------------------------------

def clip(length, curves, loop=True, events=None):
    c = {"length": length, "loop": loop, "curves": curves}
    if events: c["events"] = events
    return c

def rot(path, keys, interp="smooth"):
    return {"path": path, "property": "rotation", "interp": interp, "keys": keys}

def pos(path, keys, interp="smooth"):
    return {"path": path, "property": "position", "interp": interp, "keys": keys}

BODY_Y = 1.7
ARM = (1.3, 1.45, 0)
BOSS_CLIPS = {
    # Heavy breathing: the body bobs, the fists hang.
    "Stay": clip(1.6, [pos("Body", [[0, [0, BODY_Y, 0]], [0.8, [0, BODY_Y - 0.08, 0]], [1.6, [0, BODY_Y, 0]]]),
                       rot("Body/ArmL", [[0, [0, 0, -8]], [0.8, [6, 0, -12]], [1.6, [0, 0, -8]]]),
                       rot("Body/ArmR", [[0, [0, 0, 8]], [0.8, [6, 0, 12]], [1.6, [0, 0, 8]]])]),
    # A stomping run for the cut-scene.
    "Run": clip(0.6, [rot("Body/LegL", [[0, [30, 0, 0]], [0.3, [-30, 0, 0]], [0.6, [30, 0, 0]]]),
                      rot("Body/LegR", [[0, [-30, 0, 0]], [0.3, [30, 0, 0]], [0.6, [-30, 0, 0]]]),
                      rot("Body/ArmL", [[0, [-35, 0, -10]], [0.3, [35, 0, -10]], [0.6, [-35, 0, -10]]]),
                      rot("Body/ArmR", [[0, [35, 0, 10]], [0.3, [-35, 0, 10]], [0.6, [35, 0, 10]]]),
                      pos("Body", [[0, [0, BODY_Y, 0]], [0.15, [0, BODY_Y + 0.15, 0]], [0.3, [0, BODY_Y, 0]],
                                   [0.45, [0, BODY_Y + 0.15, 0]], [0.6, [0, BODY_Y, 0]]])]),
    # The telegraph: a deep crouch with the fists thrown back, then the stretch and a tuck in the air.
    "Jump": clip(1.2, [pos("Body", [[0, [0, BODY_Y, 0]], [0.2, [0, BODY_Y - 0.55, 0]], [0.35, [0, BODY_Y + 0.2, 0]],
                                    [0.8, [0, BODY_Y + 0.1, 0]], [1.2, [0, BODY_Y, 0]]]),
                       rot("Body", [[0, [0, 0, 0]], [0.2, [18, 0, 0]], [0.35, [-10, 0, 0]], [1.2, [0, 0, 0]]]),
                       rot("Body/ArmL", [[0, [0, 0, -8]], [0.2, [60, 0, -20]], [0.35, [-150, 0, -25]], [0.8, [-60, 0, -40]],
                                         [1.2, [0, 0, -8]]]),
                       rot("Body/ArmR", [[0, [0, 0, 8]], [0.2, [60, 0, 20]], [0.35, [-150, 0, 25]], [0.8, [-60, 0, 40]],
                                         [1.2, [0, 0, 8]]]),
                       rot("Body/LegL", [[0, [0, 0, 0]], [0.2, [-40, 0, 0]], [0.35, [10, 0, 0]], [0.8, [-50, 0, 0]], [1.2, [0, 0, 0]]]),
                       rot("Body/LegR", [[0, [0, 0, 0]], [0.2, [-40, 0, 0]], [0.35, [10, 0, 0]], [0.8, [-50, 0, 0]], [1.2, [0, 0, 0]]])],
                 loop=False),
    "Die": clip(0.8, [rot("Body", [[0, [0, 0, 0]], [0.8, [-70, 0, 12]]]),
                      rot("Body/ArmL", [[0, [0, 0, -8]], [0.8, [-120, 0, -50]]]),
                      rot("Body/ArmR", [[0, [0, 0, 8]], [0.8, [-120, 0, 50]]])], loop=False),
}
STATES = [("Stay", 0, None), ("Run", 1, None), ("Jump", 2, "SpeedJump"), ("Shoot", 3, None), ("Die", 5, None)]


def boss_controller():
    """The boss's state machine: "MainLayer" picks the state, "SpeedJump" the jump's playback speed."""
    return {
        "parameters": [{"name": "MainLayer", "type": "int", "default": 0}, {"name": "SpeedJump", "type": "float", "default": 1}],
        "layers": [{"name": "MainLayer", "default": "Stay",
                    "states": [dict({"name": n, "clip": f"Boss/{'Stay' if n == 'Shoot' else n}"}, **({"speedParam": p} if p else {}))
                               for n, _, p in STATES],
                    "transitions": [{"from": "*", "to": n, "when": [f"MainLayer == {v}"], "duration": 0.1} for n, v, _ in STATES]}]}


# ---- the jumping boss ----------------------------------------------------------------------------

LOOK = dict(body="#4A2A6A", dark="#24163A", accent="#FF3B5C", plate="#7A3DB8", glow="Additive:#FF5A7A", core="Additive:#FFB23D")

def boss_rig(look):
    c, d, a, p, g = look["body"], look["dark"], look["accent"], look["plate"], look["glow"]
    arm = lambda s: [mesh("Upper", "Box", c, (0, -0.45, 0), [0.55, 1.0, 0.6]),
                     mesh("Pad", "Box", a, (s * 0.05, 0.05, 0), [0.8, 0.42, 0.8], rot=[0, 0, s * 14]),
                     mesh("Spike", "Cone", p, (s * 0.2, 0.42, 0), [0.22, 0.45, 0.22], rot=[0, 0, -s * 30]),
                     mesh("Fist", "Box", d, (0, -1.15, 0.05), [0.78, 0.66, 0.78]),
                     mesh("Knuckles", "Box", a, (0, -1.15, 0.42), [0.7, 0.2, 0.1])]
    leg = [mesh("Thigh", "Box", d, (0, -0.55, 0), [0.66, 1.1, 0.72]),
           mesh("Boot", "Box", p, (0, -1.28, 0.12), [0.82, 0.36, 1.05])]
    head = [mesh("Skull", "Box", c, (0, 0, 0), [0.95, 0.72, 0.85]),
            mesh("Jaw", "Box", d, (0, -0.3, 0.12), [0.8, 0.24, 0.7]),
            mesh("Eyes", "Box", g, (0, 0.06, 0.43), [0.7, 0.14, 0.06], shadows=False),
            mesh("HornL", "Cone", a, (-0.42, 0.45, 0), [0.2, 0.6, 0.2], rot=[0, 0, 28]),
            mesh("HornR", "Cone", a, (0.42, 0.45, 0), [0.2, 0.6, 0.2], rot=[0, 0, -28])]
    torso = [mesh("Chest", "Box", c, (0, 0.85, 0), [2.0, 1.5, 1.3]),
             mesh("Belly", "Box", d, (0, 0.05, 0.05), [1.6, 0.5, 1.1]),
             mesh("Plate", "Box", p, (0, 0.95, 0.66), [1.2, 0.9, 0.08], rot=[0, 0, 45]),
             # The glowing core: what a player aims at.
             mesh("Core", "Sphere", look["core"], (0, 0.95, 0.74), 0.55, shadows=False),
             mesh("CoreRim", "Ring", "Unlit:#FF3B5C", (0, 0.95, 0.72), 0.7, rot=[90, 0, 0], shadows=False),
             mesh("Back", "Box", p, (0, 1.0, -0.7), [1.4, 1.0, 0.3]),
             obj("Head", (0, 1.95, 0.1), children=head),
             obj("ArmL", (-ARM[0], ARM[1], 0), rot=[0, 0, -8], children=arm(-1)),
             obj("ArmR", (ARM[0], ARM[1], 0), rot=[0, 0, 8], children=arm(1)),
             obj("LegL", (-0.55, -0.1, 0), children=leg),
             obj("LegR", (0.55, -0.1, 0), children=leg)]
    return obj("Body", (0, BODY_Y, 0), children=torso)

def wave_gun(N, name, angle, x):
    r = math.radians(angle)
    # Knee high: the height a hero's eyes (and the bot's look-ahead) catch it at.
    return obj(name, (x, 1.35, 1.75), comps=[
        {"type": "Gun", "_bullet": "@prefabs/bosses/ShockWave.json", "_bulletVelocity": 8, "_bulletLifeTime": 3.5,
         "_muzzlePoint": f"{N}/{name}/Aim", "_backPoint": f"{N}/{name}"}],
        children=[obj("Aim", (round(math.sin(r), 3), 0, round(math.cos(r), 3)))])

BOSS_LIVES = 24
# Long, low bounds: about 1 s in the air and 25 units ahead, never higher than the hero's shots.
# Zones 25 apart come every 1.67 s at the hero's 15 units/s, so the boss lands, sends its shock
# wave, and waits a moment before it leaps again: the gap stays within the firing zone.
BOSS_JUMP = (0, 50, 245)
BOSS_LEAP = 25

def jump_boss(N, lives=BOSS_LIVES, jump=BOSS_JUMP, look=LOOK):
    parts = ["@prefabs/enemies/" + p + ".json" for p in
             ("DebrisPlate", "DebrisShard", "DebrisBolt", "DebrisChip", "DebrisPlate", "DebrisShard", "DebrisChip", "DebrisBolt")]
    # The side balls leave the road within a few metres; near the boss all three are in the way.
    waves = [wave_gun(N, "WaveL", -25, -0.6), wave_gun(N, "WaveC", 0, 0), wave_gun(N, "WaveR", 25, 0.6)]
    comps = [
        # Kept in its lane and upright; a death frees it.
        {"type": "Rigidbody", "mass": 10, "constraints": FREEZE_ROTATION | FREEZE_X, "angularDrag": 0.5},
        # Bullets meet this box; the body stands on the hull below it.
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.1, 0], "size": [3.2, 4.0, 2.2]},
        {"type": "EnemyDestroyer", "_countLifes": lives, "_animator": N, "_dieThrowPlayerEnter": False},
        # Before the jump trigger: a landing clears the airborne mark before the boss asks to stand.
        {"type": "BossManagerAniamtion", "_animator": N, "_pushForce": 24, "_boomParticles": N + "/Boom", "_destroyObj": N,
         "_sourseExplouseion": N + "/BoomSound", "_withParts": True, "_parts": parts, "_material": look["body"],
         "_flyAnimation": N + "/Trail", "_landDust": "@prefabs/bosses/BossDust.json",
         "_landWeapons": [f"{N}/{w['name']}" for w in waves]},
        {"type": "BossBehavior_1", "_enamyAnimator": N, "_jumpForce": list(jump)},
        {"type": "Animator", "controller": "Boss"},
    ]
    trail = particles("Trail", (0, 0.3, 0), looping=True, playOnAwake=False, rateOverTime=60, startSpeed=[0.5, 2],
                      startSize=[0.3, 0.7], startLifetime=[0.3, 0.6], startColor="#FF8A3D", startColor2="#B03DFF",
                      shape="Sphere", shapeRadius=0.8, simulationSpace="World", sizeOverLifetime=[1, 0], material="Additive:#FFFFFF")
    children = [boss_rig(look),
                # Solid on the debris layer: it stands the boss on the ground, but the hero and
                # bullets pass it (the boss box above counts the hits).
                obj("Hull", tag="EnemyPart", layer=LAYER_DEBRIS, comps=[{"type": "BoxCollider", "center": [0, 1.6, 0], "size": [2.4, 3.2, 1.8]}]),
                trail, *waves,
                explosion("Boom", (0, 2, 0), 1.8),
                obj("BoomSound", (0, 1.5, 0), comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 1.0}])]
    # It faces the hero, who comes from -z.
    return obj(N, rot=[0, 180, 0], tag="Enemy", layer=LAYER_ENEMY, comps=comps, children=children)

def shock_wave():
    """The landing's shock wave: a glowing dust ball rolling out along the ground (three leave at once)."""
    return obj("ShockWave", tag="EnemyBullet", layer=LAYER_BULLET, comps=[
    {"type": "Rigidbody", "mass": 0.05, "useGravity": False},
    {"type": "SphereCollider", "isTrigger": True, "radius": 0.35},
    {"type": "Bullet", "_isEnemy": True, "_finishParticles": "ShockWave/Impact", "_mainParticles": "ShockWave/Dust"}], children=[
    mesh("Core", "Sphere", "Unlit:#FFE0A0", scale=[0.5, 0.36, 0.5], shadows=False),
    mesh("Halo", "Sphere", "Additive:#FF8A3D", scale=[0.8, 0.5, 0.8], shadows=False),
    particles("Dust", looping=True, rateOverTime=40, startSpeed=[0.2, 1.0], startSize=[0.3, 0.6], startLifetime=[0.2, 0.45],
              startColor="#FFB23DC0", startColor2="#D8CBB0A0", simulationSpace="World", sizeOverLifetime=[1, 0],
              material="Additive:#FFFFFF"),
    burst("Impact", "#FFE0A0", "#FF8A3D", count=16, speed=(2, 6), size=(0.15, 0.35), life=(0.2, 0.4), gravity=0.3)])


def boss_dust():
    """The dust a landing throws up: a cloud, grit and a fast ring along the ground."""
    return burst("BossDust", "#D8CBB0D0", "#A89A80B0", count=40, speed=(4, 9), size=(0.8, 1.8),
                                            life=(0.6, 1.3), gravity=-0.05, material="Transparent:#FFFFFF", shape="Hemisphere",
                                            size_curve=(0.5, 1.5), children=[
    burst("Grit", "#6A5A4A", "#8A7A5A", count=20, speed=(4, 9), size=(0.12, 0.26), life=(0.4, 0.9), gravity=1.6,
          material="#FFFFFF", shape="Hemisphere"),
    burst("Ring", "#FFF2C0A0", "#FFB23D80", count=30, speed=(8, 10), size=(0.3, 0.5), life=(0.2, 0.35), gravity=0,
          shape="Hemisphere", size_curve=(1, 0))])


# ---- the boss display ----------------------------------------------------------------------------

PILL = "#0B1030C8"
def image(sprite, color, kind=None, raycast=False, **kw):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast,
         "imageType": kind or ("Sliced" if sprite in ("Panel", "PanelSmall", "Button", "Shadow") else "Simple")}
    c.update(kw)
    return c

def text(s, size, color="#FFFFFFFF", align="MiddleCenter"):
    return {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align, "bold": True, "shadow": True,
            "wrap": False, "bestFit": True, "minSize": 20}

def boss_hud(N, boss, lives, title, hit_points=False):
    """The boss's bar under the top row of the level's display, and the red flash over the screen.
    hit_points adds the plainer second display (number and scroll bar) used where two bosses meet."""
    P = N + "/Panel"
    kids = [ui("Flash", stretch(), [image("Vignette", "#FF2A3A00", pixelsPerUnit=0.14)]),
            ui("Panel", rect((0.5, 1), (0, -430), (700, 130)), None, [
                ui("Shadow", {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                              "anchoredPosition": [0, -10], "sizeDelta": [40, 40]}, [image("Shadow", "#000000B0")]),
                ui("Body", stretch(), [image("Panel", PILL)]),
                ui("Title", rect((0, 0.5), (30, 30), (300, 56), (0, 0.5)), [text(title, 40, "#FFCE3AFF", "MiddleLeft")]),
                ui("Bar", rect((0, 0.5), (30, -24), (520, 40), (0, 0.5)),
                   [{"type": "Slider", "interactable": False, "value": 1, "fillRect": P + "/Bar/Fill"}], [
                    ui("Back", stretch(), [image("PanelSmall", "#00000090")]),
                    ui("Fill", stretch(), [image("PanelSmall", "#FF3B5CFF")])]),
                ui("Count", rect((1, 0.5), (-26, 0), (120, 100), (1, 0.5)), [text(str(lives), 64, align="MiddleRight")])])]
    comps = [{"type": "Canvas", "sortingOrder": 9},
             {"type": "BossUI", "_lifesSlider": P + "/Bar", "_bossDestroyer": boss, "_textHP": P + "/Count",
              "_damageEffect": N + "/Flash"}]
    if hit_points:
        H = N + "/HitPoints"
        kids.append(ui("HitPoints", rect((0.5, 1), (0, -560), (520, 90)), None, [
            ui("Body", stretch(), [image("Panel", PILL)]),
            ui("Scroll", rect((0, 0.5), (24, 0), (360, 30), (0, 0.5)),
               [image("PanelSmall", "#00000090"), {"type": "Scrollbar", "value": 1, "size": 0.08, "direction": "LeftToRight",
                                                   "handleRect": H + "/Scroll/Handle", "interactable": False}], [
                ui("Handle", stretch(), [image("PanelSmall", "#FFCE3AFF")])]),
            ui("Count", rect((1, 0.5), (-20, 0), (110, 80), (1, 0.5)), [text(str(lives), 48, align="MiddleRight")])]))
        comps.append({"type": "BossHitPointsUI", "_destroyer": boss, "_textHP": H + "/Count", "_barHP": H + "/Scroll"})
    return obj(N, comps=comps, children=kids)

# ---- cut-scenes ----------------------------------------------------------------------------------

def skip_canvas(N):
    return obj(N, comps=[{"type": "Canvas", "sortingOrder": 12}], children=[
        ui("Skip", rect((1, 0), (-50, 720), (330, 130), (1, 0)), [{"type": "Button", "targetGraphic": N + "/Skip/Face"}], [
            ui("Shadow", {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                          "anchoredPosition": [0, -12], "sizeDelta": [40, 40]}, [image("Shadow", "#000000C0")]),
            ui("Face", stretch(), [image("Button", "#2F3A5FF0", raycast=True)]),
            ui("Label", rect((0.5, 0.5), (-30, 4), (200, 100)), [text("SKIP", 56)]),
            ui("Icon", rect((0.5, 0.5), (100, 4), (64, 64)), [image("Play", "#FFFFFFFF", preserveAspect=True)])])])

ACTORS = "CutScene/Actors/"

def hero_actor(name, pos_, body, legs, skin, gear, speed, run=True):
    """A hero-like actor running the cut-scene's road, stopped by a shot."""
    N = ACTORS + name
    model = obj("Model", (0, -0.9, 0), comps=[{"type": "Animator", "controller": "Hero"}], children=[
        obj("Body", (0, 1, 0), children=[
            mesh("Torso", "Box", body, (0, 0.22, 0), [0.56, 0.6, 0.34]),
            mesh("Pack", "Box", gear, (0, 0.26, -0.22), [0.36, 0.4, 0.14]),
            obj("Head", (0, 0.72, 0), children=[mesh("Face", "Sphere", skin, (0, 0, 0), 0.42),
                                                mesh("Helmet", "Sphere", gear, (0, 0.08, 0), [0.5, 0.4, 0.5])]),
            obj("LegL", (-0.15, -0.08, 0), children=[mesh("Leg", "Box", legs, (0, -0.4, 0), [0.2, 0.8, 0.22])]),
            obj("LegR", (0.15, -0.08, 0), children=[mesh("Leg", "Box", legs, (0, -0.4, 0), [0.2, 0.8, 0.22])]),
            obj("ArmL", (-0.38, 0.45, 0), children=[mesh("Arm", "Box", body, (0, -0.3, 0), [0.16, 0.6, 0.18])]),
            obj("ArmR", (0.38, 0.45, 0), children=[mesh("Arm", "Box", body, (0, -0.3, 0), [0.16, 0.6, 0.18]),
                                                   obj("Gun", (0, -0.62, 0.3), children=[
                                                       mesh("Barrel", "Box", "#30343F", (0, 0, 0.05), [0.12, 0.14, 0.55])])])])])
    dust = particles("RunDust", (0, -0.85, -0.2), looping=True, playOnAwake=True, rateOverTime=25, startSpeed=[0.3, 1.2],
                     startSize=[0.2, 0.45], startLifetime=[0.3, 0.6], startColor="#D8CBB0C0", startColor2="#FFFFFF80",
                     shape="Sphere", shapeRadius=0.2, simulationSpace="World", sizeOverLifetime=[0.6, 1.2],
                     material="Transparent:#FFFFFF")
    return obj(name, pos_, layer=LAYER_DEBRIS, comps=[
        # Drag settles a stopped actor within a few steps.
        {"type": "Rigidbody", "mass": 0.6, "constraints": FREEZE_ROTATION, "drag": 1.5},
        {"type": "CapsuleCollider", "radius": 0.38, "height": 1.8},
        {"type": "ManagerAnimation", "_animator": N + "/Model"},
        {"type": "HeroCatController", "_speed": speed, "_managerAnimation": N, "_run": run, "_runEffect": N + "/RunDust"}],
        children=[model, dust])

def boss_actor(name, pos_, speed, run=True, look=LOOK):
    N = ACTORS + name
    return obj(name, pos_, layer=LAYER_DEBRIS, comps=[
        {"type": "Rigidbody", "mass": 0.3, "constraints": FREEZE_ROTATION},
        {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [2.4, 3.2, 1.8]},
        {"type": "Animator", "controller": "Boss"},
        {"type": "ManagerAnimation", "_animator": N},
        {"type": "BossCatController", "_speed": speed, "_managerAnimation": N, "_run": run}],
        children=[boss_rig(look)])

def cut_shot(N, pos_):
    """The shot that stops a running actor: carried along by the sequence."""
    return obj(N, pos_, tag="EnemyBullet", layer=LAYER_DEBRIS, comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.35}], children=[
        mesh("Core", "Sphere", "Unlit:#FFD0E0", scale=0.3, shadows=False),
        mesh("Halo", "Sphere", "Additive:#FF3B5C", scale=0.7, shadows=False)])

def cut_scene(N, timeline, cam_from, cam_to, cam_rot, skip_time, actors, fov=55):
    """The cut-scene root: the sequence player and controller, the camera that glides, its
    destination, and the actors. The camera comes first in the scene, so it is the one drawn while
    it is on; the sequence switches it off at the end."""
    return obj(N, comps=[
        {"type": "TimelinePlayer", "timeline": timeline, "playOnAwake": True},
        {"type": "CatSceneController", "_timeLine": N, "_firstCamera": N + "/CutCamera", "_moveTo_1": N + "/CameraTo",
         "_skipButton": "SkipCanvas/Skip", "_skipTime": skip_time}], children=[
        obj("CutCamera", cam_from, rot=cam_rot, comps=[
            {"type": "Camera", "fieldOfView": fov, "fog": True, "fogStart": 40, "fogEnd": 140, "farClipPlane": 170}]),
        obj("CameraTo", cam_to),
        obj("Actors", children=actors)])



# ---- the drone boss ------------------------------------------------------------------------------
# A big low-poly flying machine: a hull with four rotor arms, a gun under its eye and a laser in
# its chin. It flies low in front of the hero (its hull where the hero's shots fly) and its eye,
# the muzzle, glows while a shot charges.

DRONE_BOSS_LIVES = 30
MUZZLE_IDLE, MUZZLE_CHARGE = "#5A1E3A", "Unlit:#FF3B5C"

def boss_bullet():
    return glowing_bullet("BossBullet", "#FFE0F0", "#FF2E7A", radius=0.3, core=0.32, halo=0.75, rate=40, speed=0.4,
                          size=(0.2, 0.4), life=(0.1, 0.25), sparks=16, spark_size=(0.12, 0.3), layer=LAYER_BULLET)


def drone_boss(N="DroneBoss", lives=DRONE_BOSS_LIVES, rate=2.2):
    hull, dark, accent, glow = "#3A3F6E", "#1E2248", "#FF3EA5", "Additive:#3EF2FF"
    rotors = []
    for i, (x, z) in enumerate(((-2.4, 1.4), (2.4, 1.4), (-2.4, -1.4), (2.4, -1.4))):
        rotors += [mesh(f"Arm{i}", "Box", dark, (x / 2, 0.3, z / 2), [round(math.hypot(x, z), 3), 0.2, 0.3],
                        rot=[0, round(-math.degrees(math.atan2(z, x)), 2), 0]),
                   mesh(f"Pod{i}", "Cylinder", hull, (x, 0.3, z), [0.7, 0.35, 0.7]),
                   obj(f"Rotor{i}", (x, 0.55, z), comps=[{"type": "Rotator", "_speed": 30 if i % 2 else -30, "_axis": 1}], children=[
                       mesh("BladeA", "Box", "Additive:#9FE8FF", scale=[1.9, 0.04, 0.22], shadows=False),
                       mesh("BladeB", "Box", "Additive:#9FE8FF", scale=[0.22, 0.04, 1.9], shadows=False)])]
    model = obj("Model", children=[
        mesh("Hull", "Gem", hull, (0, 0, 0), [2.8, 1.5, 3.2]),
        mesh("Keel", "Cone", dark, (0, -0.9, 0), [1.6, 0.8, 2.0], rot=[180, 0, 0]),
        mesh("Crest", "Cone", accent, (0, 0.95, -0.4), [0.5, 0.7, 1.4]),
        mesh("Visor", "Box", dark, (0, 0.15, 1.35), [1.6, 0.55, 0.4]),
        # The eye is the gun's muzzle: it lights while a shot charges.
        mesh("Muzzle", "Sphere", MUZZLE_IDLE, (0, 0.15, 1.58), [0.6, 0.42, 0.3], shadows=False),
        mesh("Barrel", "Cylinder", dark, (0, -0.35, 1.6), [0.28, 0.9, 0.28], rot=[90, 0, 0]),
        mesh("LaserEmitter", "Sphere", glow, (0, -0.75, 1.45), 0.32, shadows=False),
        mesh("Thruster", "Cylinder", dark, (0, 0, -1.7), [0.9, 0.5, 0.9], rot=[90, 0, 0]),
        particles("Exhaust", (0, 0, -2.0), looping=True, rateOverTime=40, startSpeed=[2, 4], startSize=[0.3, 0.6],
                  startLifetime=[0.2, 0.4], startColor="#3EF2FF", startColor2="#B03DFF", shape="Cone", shapeAngle=12,
                  simulationSpace="World", sizeOverLifetime=[1, 0], material="Additive:#FFFFFF")] + rotors)
    gun = obj("Gun", (0, -0.35, 2.3), comps=[
        {"type": "Gun", "_bullet": "@prefabs/bosses/BossBullet.json", "_muzzleFlash": N + "/Gun/Muzzle/Flash",
         "_bulletVelocity": 16, "_bulletLifeTime": 4.0, "_muzzlePoint": N + "/Gun/Muzzle", "_backPoint": N + "/Gun",
         "_audio": N + "/Gun"},
        {"type": "AudioSource", "clip": "EnemyShoot", "playOnAwake": False, "volume": 0.7}], children=[
        obj("Muzzle", (0, 0, 1.0), children=[
            particles("Flash", looping=False, playOnAwake=False, duration=0.1, rateOverTime=0, bursts=[[0, 14, 1, 0.1]],
                      startSpeed=[1, 5], startSize=[0.3, 0.7], startLifetime=[0.05, 0.15], startColor="#FFD0E0",
                      startColor2="#FF2E7A", shape="Cone", shapeAngle=20, material="Additive:#FFFFFF")])])
    # The beam: from the chin towards the back point ahead; where it lands a marker the hero's
    # eyes (and the bot's) catch, tagged as a laser.
    laser = obj("Laser", (0, -0.75, 2.0), comps=[
        {"type": "Laser", "_muzzlePoint": N + "/Laser", "_backPoint": N + "/Laser/Ahead", "_distance": 45,
         "_hitModel": N + "/LaserHit", "_laserLine": N + "/LaserBeam", "_hitGradient": ["#FFFFFF", "#FF3EA5"],
         "_isActive": False, "_warmUp": 1.0}], children=[obj("Ahead", (0, 0, 10))])
    beam = obj("LaserBeam", comps=[{"type": "LineRenderer", "startWidth": 0.35, "endWidth": 0.25, "startColor": "#3EF2FF",
                                    "endColor": "#B03DFF", "material": "Unlit:#FFFFFF", "positions": [[0, 0, 0], [0, 0, 0]]}])
    hit = obj("LaserHit", tag="Laser", active=False, comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "size": [1.4, 3.2, 1.4]},
        {"type": "ParticleSystem", "rateOverTime": 60, "startSpeed": [2, 5], "startSize": [0.15, 0.35], "startLifetime": [0.15, 0.35],
         "startColor": "#FFFFFF", "startColor2": "#3EF2FF", "shape": "Hemisphere", "simulationSpace": "World",
         "material": "Additive:#FFFFFF"}])
    parts = ["@prefabs/enemies/" + p + ".json" for p in ("DebrisPlate", "DebrisShard", "DebrisBolt", "DebrisChip") * 2]
    comps = [
        {"type": "Rigidbody", "mass": 5, "useGravity": False, "constraints": FREEZE_ROTATION},
        # Out to the rotor pods: the hero's shots land from anywhere across the road.
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0], "size": [6.2, 2.4, 3.6]},
        {"type": "EnemyDestroyer", "_countLifes": lives, "_animator": N, "_dieThrowPlayerEnter": False},
        {"type": "EnemyAnimator", "_pushForce": 2.0, "_boomParticles": N + "/Boom", "_destroyObj": N,
         "_sourseExplouseion": N + "/BoomSound", "_withParts": True, "_parts": parts, "_material": hull},
        {"type": "DronBossShootLogic", "_gun": N + "/Gun", "_rateFire": rate, "_muzzleFire": N + "/Model/Muzzle",
         "_animMuzzleMaterial": MUZZLE_CHARGE, "_laser": N + "/Laser"},
        # The curves and the platform chain are the level's: the scene fills them in.
        {"type": "DronBossMover"},
        {"type": "DronBossManager", "_mover": N, "_shootLogic": N, "_destroyer": N,
         "_droneEnemy": "@prefabs/enemies/Drone.json"},
    ]
    return obj(N, tag="Enemy", layer=LAYER_ENEMY, comps=comps, children=[
        model, gun, laser, beam, hit, explosion("Boom", (0, 0, 0), 2.2, ("#3EF2FF", "#FF3EA5")),
        obj("BoomSound", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 1.0}])])


def drone_boss_scene(z, lives=DRONE_BOSS_LIVES, platforms="Platforms1", title="OVERSEER", N="DroneBoss"):
    """The boss as the level places it, with its curves (world points for the opening; roots with
    points laid out relative to the boss for the others) and the zone that gives it the hero's
    speed. `z` is where the opening ends: 20 ahead of where the hero is 10 s after the start."""
    def points(root, pts):
        return [f"{root}/P{k}" for k in range(len(pts))], obj(root, children=[obj(f"P{k}", p) for k, p in enumerate(pts)])
    # Every curve but the exit keeps the boss in the level camera's view on both phone shapes: the
    # hero runs 15 units a second, and each curve eases out, so the boss first races ahead and
    # then falls back to the hero. Far off, anything higher than the camera sits behind the HUD's
    # top row, so the curves stay low. The opening comes in low out of the fog on the right.
    intro = [(6, 5.2, z - 35), (-3.5, 4.3, z - 14), (-2.5, 2.8, z - 2), (0, 1.6, z)]
    intro_names = [f"{N}Intro/P{k}" for k in range(len(intro))]
    intro_root = obj(N + "Intro", children=[obj(f"P{k}", p) for k, p in enumerate(intro)])
    # The wave curve pulls away to the left, out of the hero's reach (too high and too far), and
    # hangs there watching its drones: about 45 ahead and 4 above the hero, in the clear band
    # between the HUD's top row and the boss bar.
    second, second_root = points(N + "Wave", [(-2.5, 1.4, 32), (-4, 2.6, 80), (1, 3.6, 94), (-3, 3.4, 143)])
    # The return swings right and down to its end point, which the mover puts back in front of
    # the hero; the wave curve may also start from anywhere late in it.
    third, third_root = points(N + "Return", [(4.5, -1.1, 37), (5, -2.5, 60), (3, -3.5, 67)])
    lose, lose_root = points(N + "Exit", [(5, 6, 40), (14, 18, 90), (28, 40, 160)])
    boss = {"prefab": "prefabs/bosses/DroneBoss.json", "name": N, "position": [8, 5.15, z - 55], "components": [
        {"type": "EnemyDestroyer", "_countLifes": lives},
        {"type": "DronBossMover", "_introTrajectoryList": intro_names, "_secondTrajectory": N + "Wave",
         "_secondTrajectoryList": second, "_thirdTrajectory": N + "Return", "_thirdTrajectoryList": third,
         "_thirdTrajectoryEndPoint": third[-1], "_loseTrajectory": N + "Exit", "_loseTrajectoryList": lose,
         "_aroundPoint": N + "Look"},
        {"type": "DronBossManager", "_platformGenerator": platforms}]}
    look = obj(N + "Look", (0, 1, z - 120))
    # The waves' drone: one waiting switched off, copied for each wave. It flies low, where a drone
    # placed in a level would not: its band is centred on the hero's shots (1.3 over the deck), and
    # starts there, in case its probe does not see the platforms below for a while.
    wave_drone = {"prefab": "prefabs/enemies/Drone.json", "name": N + "WaveDrone", "active": False, "position": [0, 30, z - 150],
                  "components": [{"type": "DroneMover", "_heightOverRoad": 1.3, "_flyHeight": 1.3, "_flyDiapasoneY": 0.35}]}
    zone = obj(N + "Zone", (0, 1, z - 110), layer=LAYER_ENEMY_ZONE, comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "size": [8, 3, 0.6]},
        {"type": "Trigger", "triggerables": [N], "index": 0}])
    boss["components"][2]["_droneEnemy"] = N + "WaveDrone"
    return [boss, intro_root, second_root, third_root, lose_root, look, zone, wave_drone], boss_hud("BossHUD", N, lives, title)
