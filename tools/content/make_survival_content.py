#!/usr/bin/env python3
"""Writes the survival mode's content: the segment templates of the four seasons, the bridge, the
trees and decorations (assets/prefabs/survival), the background materials and colour clips, and
the "Survival" and "Top Score Scene" scenes. Run scripts/content after changing a season;
never edit the JSON it writes.

A segment is 50 units long from its origin forward, its road surface at y = 0. The road is three
lanes of tiles; only side tiles are ever removed by the year's hardness, so the middle lane always
carries the hero through."""
import json, os, sys

from contentlib import output
from contentlib.objects import obj, mesh
from contentlib.level import level_audio

A = output.assets_dir()


def inst(prefab, name, pos, **kw):
    o = {"prefab": prefab, "name": name, "position": [round(v, 3) for v in pos]}
    o.update(kw)
    return o

def write(rel, data):
    output.write(rel, data, __file__)

SEG = 50
LANES = (-2.0, 0.0, 2.0)
ROWS = 5
SEASON_DROP = -4.0   # each bridge takes the road this much lower
BRIDGE_LEN = 40.0
L, P, SEASONS = 10, 3, 4

SEASONS_LOOK = [
    # name, road, edge, grass, sky, fog, trunk, crown, crown2, rock, accent, hills, music
    dict(name="Meadow", road="#E8D9B0", edge="#C9B88C", grass="#6BCB4B", sky="#8ED6FF", fog="#E9F7FF", trunk="#8A5A3C",
         crown="#3FA34D", crown2="#7BD35A", rock="#A7A3B5", accent="#FF6FA8", hills="#7FCB6A", music="MusicMeadow"),
    dict(name="Desert", road="#C98B4F", edge="#A8703C", grass="#F2C46B", sky="#FFD9A0", fog="#FFE9C8", trunk="#7A5232",
         crown="#5FA84A", crown2="#8CC65A", rock="#D89A5A", accent="#FF8A3D", hills="#E8A860", music="MusicDesert"),
    dict(name="Snow", road="#B8D4E8", edge="#9ABCD6", grass="#F4FAFF", sky="#DDEBFF", fog="#EEF5FF", trunk="#6A4A3A",
         crown="#2F7A5A", crown2="#4FA37A", rock="#C8D6E6", accent="#7FC8FF", hills="#FFFFFF", music="MusicSnow"),
    dict(name="Night", road="#2E335E", edge="#FF3EA5", grass="#1B1F3B", sky="#141833", fog="#1F2448", trunk="#3A3F6E",
         crown="#3EF2FF", crown2="#FF3EA5", rock="#4A4F86", accent="#3EF2FF", hills="#6A4FC8", music="MusicNight"),
]

LAYER_PICKUP = 11

# ---- materials and colour clips ----------------------------------------------------------------

write("materials/SurvivalHills.json", {"shader": "Unlit", "colors": {"_Color": "#FFFFFF", "_TintColor": SEASONS_LOOK[0]["hills"]}})
write("materials/NeonGlow.json", {"shader": "Unlit", "colors": {"_Color": "#3EF2FF"}, "floats": {"_GlowPower": 1.5}})

def fon_clip(a, b):
    def curve(prop, x, y):
        return {"path": "", "property": prop, "interp": "linear", "keys": [[0, x], [2.0, y]]}
    return {"length": 2.0, "loop": False, "curves": [
        curve("FonChanger._newColor", a["hills"], b["hills"]),
        curve("Camera.backgroundColor", a["sky"], b["sky"]),
        curve("Camera.fogColor", a["fog"], b["fog"])]}

FON_CLIPS = []
for k in range(SEASONS):
    a, b = SEASONS_LOOK[k], SEASONS_LOOK[(k + 1) % SEASONS]
    name = f"Survival/Fon{k + 1}"
    write(f"anims/{name}.clip.json", fon_clip(a, b))
    FON_CLIPS.append(name)

# ---- segments ----------------------------------------------------------------------------------

def deck(S, root, side_removable=True, keep_rows=()):
    """Three lanes of five tiles, supports under them and the season's verges. The side tiles of
    `keep_rows` are never removed."""
    tiles, removable = [], []
    for r in range(ROWS):
        for li, x in enumerate(LANES):
            nm = f"T{r}{'LMR'[li]}"
            z = r * 10 + 5
            tiles.append(obj(nm, (x, -0.5, z), tag="Road", comps=[{"type": "BoxCollider", "size": [2.0, 1.0, 10.0]}], children=[
                mesh("Top", "Box", S["road"], (0, 0, 0), [1.96, 1.0, 9.96], shadows=False),
                mesh("Lane", "Box", "Unlit:#FFFFFF" if li == 1 else S["edge"], (0, 0.505, 0), [0.12, 0.01, 4.0], shadows=False)]))
            if li != 1 and side_removable and r not in keep_rows:
                removable.append(f"{root}/Deck/{nm}")
    verges = [mesh("VergeL", "Box", S["grass"], (-4.0, -0.6, 25), [2.0, 1.0, 50], shadows=False),
              mesh("VergeR", "Box", S["grass"], (4.0, -0.6, 25), [2.0, 1.0, 50], shadows=False),
              obj("RailL", (-3.15, 0.3, 25), comps=[{"type": "BoxCollider", "size": [0.3, 0.8, 50]}], children=[
                  mesh("Rail", "Box", S["edge"], (0, 0, 0), [0.3, 0.8, 50], shadows=False)]),
              obj("RailR", (3.15, 0.3, 25), comps=[{"type": "BoxCollider", "size": [0.3, 0.8, 50]}], children=[
                  mesh("Rail", "Box", S["edge"], (0, 0, 0), [0.3, 0.8, 50], shadows=False)]),
              mesh("Under", "Box", S["rock"], (0, -3.0, 25), [7.0, 4.0, 49.6], shadows=False),
              mesh("PillarA", "Cylinder", S["rock"], (0, -14, 12), [2.4, 20, 2.4], shadows=False),
              mesh("PillarB", "Cylinder", S["rock"], (0, -14, 38), [2.4, 20, 2.4], shadows=False)]
    # A fall through a missing tile ends the run, as a pit does in a story level.
    kill = obj("Fall", (0, -7, 25), tag="Dead", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [14, 2, 50]}])
    # A hero that drops into a gap left by a missing tile runs into the face of the next one and
    # hangs there (its push forward holds it up), never reaching the fall below: it is caught
    # just under the tiles instead. Standing on a tile it is a whole unit above this.
    pit = obj("Pit", (0, -1.55, 25), tag="Dead", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [6.0, 0.9, 50]}])
    return obj("Deck", children=tiles + verges + [kill, pit]), removable

def crystals(z0, z1, xs, step=3.0, kind="Crystal", name="C"):
    out, z, i = [], z0, 0
    while z <= z1:
        x = xs(i, z) if callable(xs) else xs
        out.append(inst(f"prefabs/level/{kind}.json", f"{name}{i}", (round(x, 2), 1.0, round(z, 2))))
        z += step
        i += 1
    return out

def group(name, kids, active=None):
    return obj(name, children=kids, active=active)

def zig(amp, period):
    import math
    return lambda i, z: amp * math.sin(z / period * 2 * math.pi)

def hazard(kind, x, z, name, **kw):
    paths = {"Mine": "prefabs/track/Mine.json", "Keg": "prefabs/track/Keg.json", "KegPlain": "prefabs/track/KegPlain.json",
             "Wall": "prefabs/level/Wall.json", "Laser": "prefabs/level/Laser.json", "Target": "prefabs/level/Target.json",
             "Walker": "prefabs/enemies/Walker.json", "Shooter": "prefabs/enemies/Shooter.json",
             "Thrower": "prefabs/enemies/Thrower.json", "Heart": "prefabs/level/Heart.json",
             "ShieldPickup": "prefabs/level/ShieldPickup.json", "Rate2X": "prefabs/level/Rate2X.json",
             "ElectroCrystal": "prefabs/level/ElectroCrystal.json", "Drone": "prefabs/enemies/Drone.json",
             "SwingBlock": "prefabs/track/SwingBlock.json", "Spinner": "prefabs/track/Spinner.json"}
    y = 1.0 if kind in ("Heart", "ShieldPickup", "Rate2X", "ElectroCrystal") else 7.0 if kind == "Drone" else 0.0
    return inst(paths[kind], name, (x, y, z), **kw)

# The year's hardness: each completed year shows one more of a template's hard obstacles, and
# every template's list is used up by year HARD_YEARS, inside the first 10 km. The first new
# threat of year 1 is the drone, in one template of each season; then each template brings its
# season's moving hazard: sliding blocks on the meadow and the snow, spinning beams in the
# desert, both kinds in the night. (Drones are the late road's dearest objects: met from year 1,
# they cost an early run what they cost a long one.) Later years grow harder only by the side tiles they take away, up to
# PERIODICITY_CAP of them: fewer objects, not more, so a long run costs no more per frame than an
# early one. A woken drone leaves its segment to chase the hero; the road generator settles chasing
# drones at each world shift, so they never pile up on the endless road. One template in three
# keeps them few enough that all of them start (at most six may between two shifts).
HARD_YEARS = 4
LATE = {"Meadow": [("SwingBlock", 0, 28)], "Desert": [("Spinner", 0, 24)], "Snow": [("SwingBlock", 0, 30)],
        "Night": [("Spinner", 0, 40), ("SwingBlock", 0, 20)]}
DRONE = {"Meadow": ("B", 0, 40), "Desert": ("A", 0.5, 44), "Snow": ("C", -0.5, 42), "Night": ("A", 0, 46)}
# Side tiles taken away per completed year, reaching the cap by year 9 and staying there. Every
# year a run can reach has its entry (a year past the list would take none away): a year lasts
# about two and a half minutes, so YEARS covers well over four hours of running.
PERIODICITY_RAMP = (0, 2, 3, 4, 5, 6, 6, 7, 7)
PERIODICITY_CAP = 8
YEARS = 120
PERIODICITY = PERIODICITY_RAMP + (PERIODICITY_CAP,) * (YEARS - len(PERIODICITY_RAMP))

def blocking_rows(objs):
    """Rows whose middle lane a wall blocks (nothing gets through one, not even shot at): the side
    tiles there must stay, or a late year can leave no way past it at all."""
    rows = set()
    for o in objs:
        if o.get("prefab") == "prefabs/level/Wall.json" and abs(o["position"][0]) < 1.0:
            z = o["position"][2]
            rows |= {int((z - 0.5) // 10), int((z + 0.5) // 10)}
    return {r for r in rows if 0 <= r < ROWS}

def hard_list(season, key, hard):
    """The template's hard obstacles in the order the years show them: the drone where this
    template has one, its first own obstacle, the season's moving hazard, then its own next ones."""
    late = LATE[season]
    moving = late["ABC".index(key) % len(late)]
    drone_key, dx, dz = DRONE[season]
    extra = [hazard("Drone", dx, dz, "Drone")] if key == drone_key else []
    out = extra + [hard[0], hazard(moving[0], moving[1], moving[2], "Moving")] + hard[1:]
    return out[:HARD_YEARS]

def segment(S, key, base, hard, alternatives, periodicity=PERIODICITY, can_periodicity=True):
    root = f"{S['name']}{key}"
    hard = hard_list(S["name"], key, hard)
    d, removable = deck(S, root, keep_rows=blocking_rows(base + hard + [o for a in alternatives for o in a]))
    hard_objs = [group(f"Hard{i}", [h], active=False) for i, h in enumerate(hard)]
    alt_objs = [group(f"Alt{i}", a) for i, a in enumerate(alternatives)]
    comps = [{"type": "RoadPart", "_platformObjects": removable,
              "_hardPlatformObjects": [f"{root}/Hard{i}" for i in range(len(hard))],
              "_randomObjects": [f"{root}/Alt{i}" for i in range(len(alternatives))],
              "_levelsPeriodicity": [min(n, len(removable)) for n in periodicity], "_canPeriodicity": can_periodicity}]
    write(f"prefabs/survival/{root}.json",
          obj(root, comps=comps, children=[d, group("Base", base)] + hard_objs + alt_objs))
    return f"prefabs/survival/{root}.json"

TEMPLATES = []
S = SEASONS_LOOK[0]  # meadow: crystal lines and targets to line up with, kegs to shoot
TEMPLATES += [
    segment(S, "A", crystals(5, 30, zig(1.8, 25), name="Line"),
            [hazard("Keg", 2.0, 40, "Keg"), hazard("Mine", -2.0, 20, "Mine"), hazard("Target", 0, 46, "Target"), hazard("Keg", -2.0, 44, "Keg")],
            [[hazard("Target", -1.8, 42, "T1"), hazard("Target", 1.8, 46, "T2")], crystals(36, 48, 0, name="Tail"),
             [hazard("Heart", 0, 40, "Heart")]]),
    segment(S, "B", crystals(4, 20, 0, step=2.5, name="Run") + [hazard("Target", 0, 34, "Target")],
            [hazard("KegPlain", -2.0, 26, "Keg"), hazard("Mine", 2.0, 12, "Mine"), hazard("Mine", -2.0, 40, "Mine2"), hazard("Keg", 2.0, 30, "Keg2")],
            [crystals(38, 48, lambda i, z: -2 if i % 2 else 2, step=2.5, name="Alt"), [hazard("ElectroCrystal", 0, 44, "E")],
             [hazard("Target", 2.0, 44, "T")]]),
    segment(S, "C", [hazard("Keg", -1.0, 18, "Keg1"), hazard("Keg", 1.0, 19, "Keg2")] + crystals(26, 46, zig(2.0, 20), name="Line"),
            [hazard("Mine", 0, 8, "Mine"), hazard("Target", -2, 36, "Target"), hazard("Mine", 2, 44, "Mine2"), hazard("Keg", 0, 30, "Keg3")],
            [[hazard("Rate2X", 0, 10, "X2")], crystals(4, 12, 0, name="Lead"), [hazard("Target", 0, 10, "T")]]),
]
S = SEASONS_LOOK[1]  # desert: walls that squeeze the road, walkers that come at the hero
TEMPLATES += [
    segment(S, "A", [hazard("Wall", -2.0, 14, "W1"), hazard("Wall", -2.0, 17, "W2")] + crystals(10, 22, 1.2, step=3, name="Gap"),
            [hazard("Walker", 0, 40, "Walker"), hazard("Wall", 2.0, 32, "W3"), hazard("Mine", -2.0, 44, "Mine"), hazard("Walker", 1.5, 46, "Walker2")],
            [crystals(30, 46, zig(1.6, 16), name="Alt"), [hazard("Target", 0, 40, "T")], [hazard("Heart", 0, 38, "Heart")]]),
    segment(S, "B", [hazard("Wall", 2.0, 20, "W1"), hazard("Wall", 2.0, 23, "W2"), hazard("Wall", -2.0, 36, "W3"), hazard("Wall", -2.0, 39, "W4")]
            + crystals(16, 26, -1.2, step=2.5, name="L") + crystals(32, 42, 1.2, step=2.5, name="R"),
            [hazard("Walker", 0, 46, "Walker"), hazard("Mine", 0, 8, "Mine"), hazard("KegPlain", 0, 30, "Keg"), hazard("Mine", 2.0, 46, "Mine2")],
            [[hazard("ElectroCrystal", 0, 10, "E")], crystals(2, 12, 0, name="Lead"), [hazard("Target", 0, 12, "T")]]),
    segment(S, "C", [hazard("Walker", -1.2, 30, "Walker")] + crystals(6, 24, zig(2.0, 18), name="Line"),
            [hazard("Wall", 0, 40, "Wall"), hazard("Walker", 1.5, 44, "Walker2"), hazard("Mine", -2.0, 14, "Mine"), hazard("Keg", 2.0, 20, "Keg")],
            [[hazard("Rate2X", 0, 44, "X2")], crystals(36, 48, 0, name="Tail"), [hazard("ShieldPickup", 0, 42, "Shield")]]),
]
S = SEASONS_LOOK[2]  # snow: mine slaloms and laser gates across half the road
TEMPLATES += [
    segment(S, "A", [hazard("Mine", -2.0 if k % 2 else 2.0, 8 + k * 8, f"M{k}") for k in range(4)]
            + crystals(6, 38, lambda i, z: 2.0 if ((z - 4) // 8) % 2 else -2.0, step=4, name="Slalom"),
            [hazard("Laser", -3.6, 44, "Laser"), hazard("Mine", 0, 46, "Mine"), hazard("Target", 0, 40, "Target"), hazard("Mine", 0, 20, "Mine2")],
            [[hazard("Heart", 0, 46, "Heart")], crystals(42, 48, 0, step=2, name="Tail"), [hazard("ElectroCrystal", 0, 46, "E")]]),
    segment(S, "B", [hazard("Laser", -3.6, 16, "Laser")] + crystals(10, 22, 1.8, step=3, name="Pass"),
            [hazard("Laser", 3.6, 36, "Laser2", rotation=[0, 180, 0]), hazard("Mine", -2.0, 46, "Mine"), hazard("Shooter", 0, 48, "Shooter"), hazard("Mine", 2.0, 28, "Mine2")],
            [crystals(30, 46, zig(1.5, 16), name="Alt"), [hazard("Target", 0, 44, "T")], [hazard("Rate2X", 0, 40, "X2")]]),
    segment(S, "C", [hazard("Target", -1.5, 20, "T1"), hazard("Target", 1.5, 26, "T2")] + crystals(4, 14, 0, step=2.5, name="Lead"),
            [hazard("Mine", 0, 34, "Mine"), hazard("Laser", -3.6, 42, "Laser"), hazard("Mine", 2.0, 46, "Mine2"), hazard("Mine", -2.0, 38, "Mine3")],
            [crystals(30, 46, lambda i, z: -2 if i % 2 else 2, step=4, name="Alt"), [hazard("ShieldPickup", 0, 40, "Shield")],
             [hazard("Keg", 0, 42, "Keg")]]),
]
S = SEASONS_LOOK[3]  # night-neon: shooters and lasers between glowing posts
TEMPLATES += [
    segment(S, "A", [hazard("Shooter", 0, 44, "Shooter")] + crystals(6, 30, zig(2.0, 24), name="Line"),
            [hazard("Laser", 3.6, 22, "Laser", rotation=[0, 180, 0]), hazard("Mine", -2.0, 34, "Mine"), hazard("Shooter", 2.0, 48, "Shooter2"), hazard("Mine", 2.0, 10, "Mine2")],
            [[hazard("Heart", 0, 36, "Heart")], crystals(32, 40, 0, name="Mid"), [hazard("ElectroCrystal", 0, 36, "E")]]),
    segment(S, "B", [hazard("Laser", -3.6, 12, "Laser"), hazard("Laser", 3.6, 30, "Laser2", rotation=[0, 180, 0])]
            + crystals(8, 16, 1.8, step=2.5, name="A") + crystals(26, 34, -1.8, step=2.5, name="B"),
            [hazard("Thrower", 0, 48, "Thrower"), hazard("Mine", 0, 40, "Mine"), hazard("Keg", -2.0, 44, "Keg"), hazard("Mine", 2.0, 20, "Mine2")],
            [[hazard("Rate2X", 0, 42, "X2")], crystals(40, 48, 0, name="Tail"), [hazard("Target", 0, 46, "T")]]),
    segment(S, "C", [hazard("Target", 0, 24, "T1"), hazard("Shooter", -1.6, 46, "Shooter")] + crystals(4, 16, 0, step=2.5, name="Lead"),
            [hazard("Mine", 1.8, 30, "Mine"), hazard("Laser", -3.6, 38, "Laser"), hazard("Mine", 0, 12, "Mine2"), hazard("Shooter", 1.6, 48, "Shooter2")],
            [crystals(28, 40, zig(1.8, 12), name="Alt"), [hazard("ShieldPickup", 0, 34, "Shield")], [hazard("Keg", 0, 34, "Keg")]]),
]

def start_segment(name):
    S = SEASONS_LOOK[0]
    d, _ = deck(S, name, side_removable=False)
    write(f"prefabs/survival/{name}.json", obj(name, children=[d]))
start_segment("StartRoad")

# ---- the bridge: a landmark arch with lamps, its deck sloping to the next season ----------------

import math
slope = math.degrees(math.atan2(-SEASON_DROP, BRIDGE_LEN))
mid = (0, SEASON_DROP / 2 - 0.5, BRIDGE_LEN / 2)
deck_len = math.hypot(BRIDGE_LEN, SEASON_DROP) + 0.4
write("prefabs/survival/Bridge.json", obj("Bridge", children=[
    obj("Deck", mid, rot=[slope, 0, 0], tag="Road", comps=[{"type": "BoxCollider", "size": [6.0, 1.0, deck_len]}], children=[
        mesh("Top", "Box", "#D8D2C4", (0, 0, 0), [6.0, 1.0, deck_len], shadows=False),
        mesh("Lane", "Box", "Unlit:#FFD23D", (0, 0.505, 0), [0.16, 0.01, deck_len], shadows=False),
        obj("RailL", (-3.15, 0.8, 0), comps=[{"type": "BoxCollider", "size": [0.3, 0.8, deck_len]}], children=[
            mesh("Rail", "Box", "#7A5A3C", (0, 0, 0), [0.3, 0.8, deck_len], shadows=False)]),
        obj("RailR", (3.15, 0.8, 0), comps=[{"type": "BoxCollider", "size": [0.3, 0.8, deck_len]}], children=[
            mesh("Rail", "Box", "#7A5A3C", (0, 0, 0), [0.3, 0.8, deck_len], shadows=False)])]),
    obj("Arch", (0, 0, 6), children=[
        mesh("PillarL", "Box", "#FF3EA5", (-3.8, 3, 0), [0.7, 6, 0.7]),
        mesh("PillarR", "Box", "#FF3EA5", (3.8, 3, 0), [0.7, 6, 0.7]),
        mesh("Top", "Box", "#FFD23D", (0, 6.3, 0), [8.4, 0.7, 0.8]),
        mesh("LampL", "Sphere", "NeonGlow", (-3.8, 7.0, 0), 0.7, shadows=False),
        mesh("LampR", "Sphere", "NeonGlow", (3.8, 7.0, 0), 0.7, shadows=False),
        mesh("Ring", "Ring", "Additive:#3EF2FF", (0, 3.4, 0), 5.0, shadows=False)],
        comps=[{"type": "BrightnesChanger", "_material": "NeonGlow"}]),
    mesh("TowerA", "Cylinder", "#A7A3B5", (0, -16, 12), [3, 24, 3], shadows=False),
    mesh("TowerB", "Cylinder", "#A7A3B5", (0, -18, 30), [3, 24, 3], shadows=False),
    # The crossing: the road generator is told (index 1) and shifts the world back.
    obj("Crossing", (0, 1.5, 3), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [12, 4, 1.5]},
                                         {"type": "Trigger", "triggerables": [], "index": 1}]),
    obj("Sparkle", (0, 1.5, 6), comps=[{"type": "BoxCollider", "isTrigger": True, "size": [12, 4, 1.5]},
                                        {"type": "EnterParticlesAnimation", "_particles": "Bridge/Sparkle/Burst", "_zDelta": 3}],
        children=[obj("Burst", comps=[{"type": "ParticleSystem", "looping": False, "playOnAwake": False, "duration": 0.5,
                                       "rateOverTime": 0, "bursts": [[0, 40, 1, 0.1]], "startSpeed": [3, 8], "startSize": [0.2, 0.5],
                                       "startLifetime": [0.4, 0.9], "startColor": "#FFD23D", "startColor2": "#3EF2FF",
                                       "gravityModifier": 0.3, "shape": "Sphere", "simulationSpace": "World",
                                       "sizeOverLifetime": [1, 0.6, 0], "material": "Additive:#FFFFFF"}])]),
    obj("Fall", (0, SEASON_DROP - 7, BRIDGE_LEN / 2), tag="Dead", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [14, 2, BRIDGE_LEN]}]),
]))

# ---- trees and decorations: islands rising out of the haze ------------------------------------

def column(S, height=30):
    return mesh("Column", "Cylinder", S["rock"], (0, -height / 2, 0), [3.2, height, 3.2], shadows=False)

def tree(S, variant):
    name = f"Tree{S['name']}{variant}"
    if S["name"] == "Meadow":
        top = [mesh("Trunk", "Cylinder", S["trunk"], (0, 1.2, 0), [0.5, 2.4, 0.5]),
               mesh("Crown", "Sphere", S["crown"] if variant == "A" else S["crown2"], (0, 3.4, 0), [3.2, 2.8, 3.2]),
               mesh("Bloom", "Sphere", S["accent"], (0.9, 3.9, 0.9), 0.5)]
    elif S["name"] == "Desert":
        top = [mesh("Cactus", "Cylinder", S["crown"], (0, 2.0, 0), [0.8, 4.0, 0.8]),
               mesh("ArmL", "Cylinder", S["crown"], (-0.8, 2.6, 0), [0.5, 1.6, 0.5]),
               mesh("ArmR", "Cylinder", S["crown2"] if variant == "B" else S["crown"], (0.8, 3.0, 0), [0.5, 1.4, 0.5])]
    elif S["name"] == "Snow":
        top = [mesh("Trunk", "Cylinder", S["trunk"], (0, 0.8, 0), [0.4, 1.6, 0.4]),
               mesh("Low", "Cone", S["crown"], (0, 2.4, 0), [2.8, 2.6, 2.8]),
               mesh("High", "Cone", "#FFFFFF" if variant == "B" else S["crown2"], (0, 4.0, 0), [2.0, 2.2, 2.0])]
    else:
        top = [mesh("Post", "Cylinder", S["trunk"], (0, 2.0, 0), [0.4, 4.0, 0.4]),
               mesh("Orb", "Gem", S["crown"] if variant == "A" else S["crown2"], (0, 4.6, 0), [1.4, 1.8, 1.4], shadows=False),
               mesh("Halo", "Ring", "Additive:" + (S["crown"] if variant == "A" else S["crown2"]), (0, 4.6, 0), 2.4, rot=[90, 0, 0], shadows=False)]
    top.insert(0, mesh("Cap", "Cylinder", S["grass"], (0, -0.2, 0), [4.0, 0.4, 4.0], shadows=False))
    write(f"prefabs/survival/{name}.json", obj(name, children=[column(S)] + top))
    return f"@prefabs/survival/{name}.json"

def decoration(S):
    name = f"Decoration{S['name']}"
    if S["name"] == "Meadow":
        kids = [mesh("Balloon", "Sphere", S["accent"], (0, 6, 0), [2.6, 3.0, 2.6]),
                mesh("Basket", "Box", S["trunk"], (0, 3.6, 0), [0.9, 0.7, 0.9])]
    elif S["name"] == "Desert":
        kids = [column(S, 24), mesh("Mesa", "Box", S["rock"], (0, 1.0, 0), [6, 2.0, 5]),
                mesh("Rock", "Gem", S["accent"], (1.2, 2.6, 0.4), [1.4, 1.2, 1.2])]
    elif S["name"] == "Snow":
        kids = [column(S, 24), mesh("Spire", "Gem", "#E8F6FF", (0, 2.6, 0), [2.0, 5.2, 2.0]),
                mesh("Shard", "Gem", S["accent"], (1.4, 1.2, 0.6), [0.8, 2.0, 0.8])]
    else:
        kids = [mesh("Pylon", "Box", S["trunk"], (0, 0, 0), [0.6, 14, 0.6]),
                mesh("Sign", "Box", "NeonGlow", (0, 5, 0), [4.0, 1.2, 0.2], shadows=False),
                mesh("Ring", "Ring", "Additive:#FF3EA5", (0, 7, 0), 3.0, shadows=False)]
    write(f"prefabs/survival/{name}.json", obj(name, children=kids))
    return f"@prefabs/survival/{name}.json"

TREES = [tree(S, "A") for S in SEASONS_LOOK] + [tree(S, "B") for S in SEASONS_LOOK]
DECORATIONS = [decoration(S) for S in SEASONS_LOOK]

# ---- the survival scene -----------------------------------------------------------------------

M = SEASONS_LOOK[0]
HERO_START_Z = -65.0   # the score starts at 0 (the survival controller adds 65)

def hills():
    """A distant ring of hills hung from the camera, tinted per season by the background changer."""
    out = []
    for k, (x, h, w) in enumerate([(-90, 22, 60), (-45, 30, 50), (0, 18, 70), (40, 34, 56), (85, 24, 64), (-130, 26, 60), (130, 28, 60)]):
        out.append(mesh(f"Hill{k}", "Cone", "SurvivalHills", (x, h / 2 - 18, 150), [w, h, 20], shadows=False))
    return obj("Backdrop", children=out)

def label_obj(name, anchor, pos, size, txt, font, color="#FFFFFFFF", align="MiddleCenter", bold=True):
    return obj(name, comps=[{"type": "RectLayout", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
                             "anchoredPosition": list(pos), "sizeDelta": list(size)},
                            {"type": "Text", "text": txt, "fontSize": font, "color": color, "alignment": align, "bold": bold,
                             "shadow": True, "wrap": False, "bestFit": True, "minSize": 20}])

def panel_obj(name, anchor, pos, size, color, children, active=None):
    return obj(name, active=active, comps=[{"type": "RectLayout", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": [0.5, 0.5],
                                            "anchoredPosition": list(pos), "sizeDelta": list(size)},
                                           {"type": "Image", "sprite": "Panel", "imageType": "Sliced", "color": color, "raycastTarget": False}],
               children=children)

TOP = (0.5, 1)
# The score sits with the level's HUD (dimmed under its windows); the result above the windows.
# Right of the 2x countdown ring, which shows under the pause button while a 2x pickup runs.
survival_hud = obj("SurvivalHUD", comps=[{"type": "Canvas", "sortingOrder": 9}], children=[
    panel_obj("Score", (0, 1), (425, -290), (420, 110), "#0B1030A0", [
        label_obj("Value", (0.5, 0.5), (-30, 4), (300, 90), "0000000", 64),
        label_obj("Unit", (0.5, 0.5), (160, 0), (60, 80), "m", 48, "#FFFFFFB8")])])
# Shown with the death board: what the run made.
survival_result = obj("SurvivalResult", comps=[{"type": "Canvas", "sortingOrder": 11}], children=[
    panel_obj("Result", TOP, (0, -300), (900, 210), "#1E2748FF", [
        label_obj("Distance", (0.5, 0.5), (0, 50), (820, 100), "0m", 84, "#FFCE3AFF"),
        label_obj("Crystals", (0.5, 0.5), (-280, -50), (240, 70), "0", 48),
        label_obj("CrystalsCaption", (0.5, 0.5), (-280, -95), (240, 40), "crystals", 28, "#FFFFFFB8", bold=False),
        label_obj("ECrystals", (0.5, 0.5), (-90, -50), (160, 70), "0", 48, "#C8A0FFFF"),
        label_obj("ECrystalsCaption", (0.5, 0.5), (-90, -95), (160, 40), "electro", 28, "#FFFFFFB8", bold=False),
        label_obj("Kills", (0.5, 0.5), (90, -50), (160, 70), "0", 48, "#FF8A8AFF"),
        label_obj("KillsCaption", (0.5, 0.5), (90, -95), (160, 40), "kills", 28, "#FFFFFFB8", bold=False),
        label_obj("Continues", (0.5, 0.5), (290, -50), (200, 70), "1/3", 48, "#9FE8FFFF"),
        label_obj("ContinuesCaption", (0.5, 0.5), (290, -95), (200, 40), "continues", 28, "#FFFFFFB8", bold=False)],
        active=False)])

start_roads = [inst("prefabs/survival/StartRoad.json", f"StartRoad{k}", (0, 0, z)) for k, z in enumerate((-100, -50, 0, 50))]

gen_fields = {
    "type": "RoadGenerator", "_survivalLogic": "Level", "_roadParts": ["@" + t for t in TEMPLATES], "_trees": TREES,
    "_decorations": DECORATIONS, "_seasonPartsCount": P, "_seasonRoadLenght": L, "_seasonsCount": SEASONS,
    "_changerFon": "CameraRig", "_bridge": "@prefabs/survival/Bridge.json", "_seasonCangeDistance": [0, SEASON_DROP, BRIDGE_LEN],
    "_zPosition": 50, "_yPosition": 0, "_changePhysicRoad": "SafetyNet",
    "_trashRoads": [f"StartRoad{k}" for k in range(4)], "_trash": [],
}

objects = [
    obj("Sun", rot=[52, -30, 0], comps=[{"type": "Light", "color": "#FFF1D6", "intensity": 0.85, "ambientColor": "#5A6E96"}]),
    obj("CameraRig", (0, 5.9, HERO_START_Z - 8.5), rot=[20, 0, 0], comps=[
        {"type": "Camera", "fieldOfView": 60, "backgroundColor": M["sky"], "fog": True, "fogColor": M["fog"],
         "fogStart": 45, "fogEnd": 170, "farClipPlane": 200},
        {"type": "CameraController", "_deltaPosition": [0, 5.9, -8.5], "_camera": "CameraRig"},
        {"type": "AudioListener"},
        {"type": "ClipPlayer", "loop": False, "playOnAwake": False},
        {"type": "FonChanger", "_newColor": M["hills"], "_material": "SurvivalHills", "_animation": "CameraRig",
         "_clips": FON_CLIPS, "_timeChange": 2}], children=[hills()]),
    level_audio(M["music"]),
    obj("DragSurface", comps=[{"type": "MoverLogic"}]),
    obj("UI", prefab="prefabs/ui/LevelUI.json"),
    survival_hud,
    survival_result,
    obj("StartHero", (0, 0.95, HERO_START_Z)),
    # Off until the season is under way, so it never lies at the wrong height near a bridge.
    obj("SafetyNet", (0, 0, 50), tag="Dead", active=False, comps=[{"type": "BoxCollider", "isTrigger": True, "center": [0, -16, 0], "size": [80, 2, 400]}]),
    obj("Level", comps=[
        {"type": "Level", "_ui": "UI", "_moverLogic": "DragSurface", "_heroes": [f"@prefabs/heroes/Hero{i}.json" for i in range(4)],
         "_startHero": "StartHero", "_camera": "CameraRig", "SoundList": "Audio", "AudioSourses": "Audio", "_levelIsSurvival": True},
        {"type": "SurvivalUI", "_ui": "UI", "_scoreValueText": "SurvivalHUD/Score/Value",
         "_scoreFinishValueText": "SurvivalResult/Result/Distance", "_catchedCrystals": "SurvivalResult/Result/Crystals",
         "_catchedUCrystals": "SurvivalResult/Result/ECrystals", "_killsCount": "SurvivalResult/Result/Kills",
         "_contiuneCount": "SurvivalResult/Result/Continues", "_resultPanel": "SurvivalResult/Result"},
        {"type": "SurvivalLogic", "_level": "Level", "_survivalUI": "Level", "_continueImage": "UI/Death/Continue/Face",
         "_continueButton": "UI/Death/Continue", "_levelAudioSource": "Audio/Music",
         "_levelClipsList": [S["music"] for S in SEASONS_LOOK], "_levelSoundsDurations": [35, 36, 37]}]),
    # The volume goes to the newest season's height while the hero still runs on the last one,
    # SEASON_DROP above it; a low volume could be passed over by a hero thrown up a little, and
    # then the road would end. So it reaches well above and below the road.
    obj("RoadGenerator", (0, 0, -50), comps=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 6, 0], "size": [14, 24, 2]}, gen_fields]),
] + start_roads

write("scenes/Survival.json", {"name": "Survival", "objects": objects})

# ---- the top-score scene: the new best, the hero standing, a bullet flying at him ------------------

# The shot starts SHOT_Z ahead of the hero at the shot speed the scene's logic gives it, so it
# arrives about HIT seconds in; the pose turns from proud to startled just before.
SHOT_Z, SHOT_SPEED = 24.0, 20.0
HIT = SHOT_Z / SHOT_SPEED

def curve(path, prop, keys, interp="smooth"):
    return {"path": path, "property": prop, "interp": interp, "keys": keys}

def pose_clip():
    """Proud for the camera: chest out, chin up, the gun arm raised, the other on the hip, feet
    apart; then, as the shot comes in from behind, a start: a hop, a look back over the shoulder on
    the camera's side, both arms flung up. Model space: the hero faces +z."""
    t0, t1, t2, end = 0.3, HIT - 0.35, HIT - 0.12, HIT + 0.2
    rest = {"Body": (0, 0, 0), "Body/Head": (0, 0, 0), "Body/ArmL": (0, 0, 8), "Body/ArmR": (0, 0, -8),
            "Body/LegL": (0, 0, 0), "Body/LegR": (0, 0, 0)}
    proud = {"Body": (-6, 0, 0), "Body/Head": (-12, 0, 0), "Body/ArmL": (8, 0, -38), "Body/ArmR": (-12, 0, 150),
             "Body/LegL": (0, 0, -9), "Body/LegR": (0, 0, 9)}
    proud2 = dict(proud, **{"Body": (-8, 0, 0), "Body/ArmR": (-14, 0, 158)})
    startled = {"Body": (4, -28, 0), "Body/Head": (-18, -75, 0), "Body/ArmL": (-30, 0, -125), "Body/ArmR": (-30, 0, 125),
                "Body/LegL": (0, 0, -12), "Body/LegR": (0, 0, 12)}
    curves = [curve(path, "rotation", [[0, list(rest[path])], [t0, list(proud[path])], [t1, list(proud2[path])],
                                       [t2, list(startled[path])], [end, list(startled[path])]]) for path in rest]
    curves.append(curve("Body", "position", [[0, [0, 1, 0]], [t0, [0, 1.04, 0]], [t1, [0, 1.03, 0]],
                                             [t2 - 0.06, [0, 1.16, 0]], [t2, [0, 1.1, 0]], [end, [0, 1.02, 0]]]))
    return {"length": end, "loop": False, "curves": curves}

def fall_clip():
    """The fall when the shot hits: the body goes over backwards as in a run's death, the arms and
    head carry on from the startled pose instead of snapping back to the sides first."""
    return {"length": 0.8, "loop": False, "curves": [
        curve("Body", "position", [[0, [0, 1.1, 0]], [0.8, [0, 0.3, 0]]]),
        curve("Body", "rotation", [[0, [4, -28, 0]], [0.8, [-85, -20, 0]]]),
        curve("Body/Head", "rotation", [[0, [-18, -75, 0]], [0.8, [-8, -25, 0]]]),
        curve("Body/ArmL", "rotation", [[0, [-30, 0, -125]], [0.8, [-10, 0, -150]]]),
        curve("Body/ArmR", "rotation", [[0, [-30, 0, 125]], [0.8, [-10, 0, 150]]]),
        curve("Body/LegL", "rotation", [[0, [0, 0, -12]], [0.8, [8, 0, -6]]]),
        curve("Body/LegR", "rotation", [[0, [0, 0, 12]], [0.8, [-8, 0, 6]]])]}

write("anims/TopScore/Proud.clip.json", pose_clip())
write("anims/TopScore/Fall.clip.json", fall_clip())
PARAMS = [{"name": "MainLayer", "type": "int", "default": 0}, {"name": "HandLayer", "type": "int", "default": 0},
          {"name": "SpeedJump", "type": "float", "default": 0.2}, {"name": "SpeedShoot", "type": "float", "default": 1}]
# Only the death leaves the pose: the Die state, driven by the hero's death as in a run.
write("anims/TopScore/Hero.controller.json", {"parameters": PARAMS, "layers": [
    {"name": "MainLayer", "default": "Proud",
     "states": [{"name": "Proud", "clip": "TopScore/Proud"}, {"name": "Die", "clip": "TopScore/Fall"}],
     "transitions": [{"from": "*", "to": "Die", "when": ["MainLayer == 5"], "duration": 0.1}]}]})

# A slow push in on the hero while the shot comes, then up a little to look down at the fall.
CAM_FROM, CAM_ROT = (3.5, 2.6, -5.5), (8, -32, 0)
write("anims/TopScore/Camera.clip.json", {"length": 3.2, "loop": False, "curves": [
    curve("", "position", [[0, list(CAM_FROM)], [HIT, [2.7, 2.2, -4.5]], [3.2, [2.9, 3.1, -4.9]]]),
    curve("", "rotation", [[0, list(CAM_ROT)], [HIT, [6, -30, 0]], [3.2, [22, -31, 0]]])]})

top_objects = [
    obj("Sun", rot=[38, -20, 0], comps=[{"type": "Light", "color": "#FFE0C0", "intensity": 0.9, "ambientColor": "#5A4E8A"}]),
    obj("CameraRig", CAM_FROM, rot=list(CAM_ROT), comps=[
        {"type": "Camera", "fieldOfView": 55, "backgroundColor": "#2E335E", "fog": True, "fogColor": "#3A2E6E",
         "fogStart": 20, "fogEnd": 90, "farClipPlane": 120}, {"type": "AudioListener"},
        {"type": "ClipPlayer", "clip": "TopScore/Camera", "loop": False, "playOnAwake": True}]),
    obj("Audio", comps=[{"type": "SoundList"}], children=[
        obj("Hit", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.8}]),
        obj("Music", comps=[{"type": "AudioSource", "clip": "Win", "loop": False, "playOnAwake": True, "volume": 0.5}])]),
    obj("Stage", children=[
        obj("Floor", (0, -0.5, 0), tag="Road", comps=[{"type": "BoxCollider", "size": [12, 1, 40]}], children=[
            mesh("Top", "Box", "#2E335E", (0, 0, 0), [12, 1, 40], shadows=False),
            mesh("LaneL", "Box", "Unlit:#FF3EA5", (-3, 0.505, 0), [0.15, 0.01, 40], shadows=False),
            mesh("LaneR", "Box", "Unlit:#3EF2FF", (3, 0.505, 0), [0.15, 0.01, 40], shadows=False)]),
        mesh("Podium", "Cylinder", "#FFD23D", (0, 0.1, 0), [2.4, 0.2, 2.4], shadows=False),
        mesh("Ring", "Ring", "Additive:#FFD23D", (0, 0.25, 0), 3.2, rot=[90, 0, 0], shadows=False),
        obj("Confetti", (0, 3, 0), comps=[{"type": "ParticleSystem", "looping": True, "rateOverTime": 40, "startSpeed": [1, 3],
                                           "startSize": [0.1, 0.25], "startLifetime": [1.0, 2.0], "startColor": "#FFD23D",
                                           "startColor2": "#FF3EA5", "gravityModifier": 0.2, "shape": "Sphere", "shapeRadius": 3,
                                           "material": "Additive:#FFFFFF"}])]),
    # Where the run's hero stands (TopScoreLogic builds it there, its mover off): turned to the
    # camera, the shot coming from behind his shoulder.
    obj("HeroPlace", (0, 0.95, 0), rot=[0, 148, 0]),
    # The shot that ends the celebration: it flies at the hero along -z.
    obj("Shot", (0, 1.2, SHOT_Z), tag="EnemyBullet", comps=[
        {"type": "Rigidbody", "mass": 0.05, "useGravity": False},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.3}], children=[
        mesh("Core", "Sphere", "Unlit:#FF5A64", scale=0.35, shadows=False),
        mesh("Halo", "Sphere", "Additive:#FF3B5C", scale=0.7, shadows=False)]),
    obj("Canvas", comps=[{"type": "Canvas", "sortingOrder": 0}], children=[
        obj("Tap", comps=[{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                          {"type": "Image", "sprite": "", "color": "#00000000"}, {"type": "Button"},
                          {"type": "TopScoreLogic", "_topScoreValueText": "Canvas/Board/Value",
                           "_heroes": [f"@prefabs/heroes/Hero{i}.json" for i in range(4)], "_heroPlace": "HeroPlace",
                           "_button": "Canvas/Hint", "_list": "Audio", "_source": "Audio/Hit", "_bulletBody": "Shot",
                           "_poseController": "TopScore/Hero"}]),
        panel_obj("Board", TOP, (0, -330), (860, 380), "#1E2748E0", [
            label_obj("Title", (0.5, 0.5), (0, 110), (780, 110), "NEW BEST!", 96, "#FFCE3AFF"),
            label_obj("Value", (0.5, 0.5), (0, -50), (780, 160), "0m", 140)]),
        panel_obj("Hint", (0.5, 0), (0, 260), (700, 140), "#0B1030C0", [
            label_obj("Text", (0.5, 0.5), (0, 0), (640, 110), "tap to go on", 64)], active=False)]),
]
write("scenes/TopScore.json", {"name": "Top Score Scene", "objects": top_objects})
print("survival content written")
