#!/usr/bin/env python3
"""Writes the hero and level prefabs and the story levels 1-3 (assets/prefabs/heroes,
assets/prefabs/level, assets/scenes/Level1-3.json). Run scripts/content after changing a beat;
never edit the JSON it writes."""
import json, os, sys

from contentlib import output

A = output.assets_dir()

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=None, prefab=None):
    o = {}
    if prefab: o["prefab"] = prefab
    o["name"] = name
    if tag: o["tag"] = tag
    if layer is not None: o["layer"] = layer
    if active is not None: o["active"] = active
    if pos is not None: o["position"] = [round(v, 3) for v in pos]
    if rot is not None: o["rotation"] = rot
    if scale is not None: o["scale"] = scale
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def mesh(name, m, col, pos=(0, 0, 0), scale=1, rot=None, shadows=True, children=None):
    return obj(name, pos, rot, scale, [{"type": "MeshRenderer", "mesh": m, "material": col, "castShadows": shadows}], children)

def particles(name, pos=(0, 0, 0), **kw):
    c = {"type": "ParticleSystem"}
    c.update(kw)
    return obj(name, pos, comps=[c])

def burst(name, color, color2, count=24, speed=(3, 7), size=(0.15, 0.35), life=(0.3, 0.7), gravity=0.6, pos=(0, 0, 0), shape="Sphere"):
    return particles(name, pos, looping=False, playOnAwake=False, duration=0.5, rateOverTime=0,
                     bursts=[[0, count, 1, 0.1]], startSpeed=list(speed), startSize=list(size), startLifetime=list(life),
                     startColor=color, startColor2=color2, gravityModifier=gravity, shape=shape, simulationSpace="World",
                     sizeOverLifetime=[1, 0.6, 0], material="Additive:#FFFFFF")

def write(rel, data):
    output.write(rel, data, __file__)

LAYER_PLAYER, LAYER_ENEMY, LAYER_BULLET, LAYER_PICKUP, LAYER_DECOR = 8, 9, 10, 11, 3
FREEZE_ROTATION = 112

# ---- heroes ---------------------------------------------------------------------------------

HEROES = [
    # name, body, trousers, skin, headgear kind, headgear colour
    ("Rookie", "#FF8A3D", "#3B4A8C", "#F2C9A0", "cap", "#2F7BFF"),
    ("Ranger", "#3DBE6B", "#4A3B2A", "#E0B48A", "helmet", "#2E5E3A"),
    ("Blaze", "#E8434F", "#2A2A36", "#F5D0B0", "crest", "#FFC93D"),
    ("Frost", "#4FC9E8", "#E9F4FF", "#F0D8C0", "tophat", "#5A3CC8"),
]

def headgear(kind, col):
    if kind == "cap":
        return [mesh("Cap", "Sphere", col, (0, 0.1, 0), [0.46, 0.28, 0.46]),
                mesh("Brim", "Box", col, (0, 0.04, 0.2), [0.4, 0.05, 0.28])]
    if kind == "helmet":
        return [mesh("Helmet", "Sphere", col, (0, 0.08, 0), [0.5, 0.4, 0.5]),
                mesh("Visor", "Box", "#9FE8FF", (0, 0.0, 0.2), [0.36, 0.1, 0.1])]
    if kind == "crest":
        return [mesh("Crest", "Cone", col, (0, 0.3, -0.02), [0.16, 0.34, 0.3]),
                mesh("Band", "Cylinder", "#222233", (0, 0.08, 0), [0.44, 0.06, 0.44])]
    return [mesh("Hat", "Cylinder", col, (0, 0.32, 0), [0.32, 0.4, 0.32]),
            mesh("HatBrim", "Cylinder", col, (0, 0.13, 0), [0.52, 0.04, 0.52])]

def hero(i):
    name, body, legs, skin, gear, gearCol = HEROES[i]
    H = "Hero"
    model = obj("Model", (0, -0.9, 0), comps=[{"type": "Animator", "controller": "Hero"}, {"type": "AnimationEventListener"}], children=[
        obj("Body", (0, 1, 0), children=[
            mesh("Torso", "Box", body, (0, 0.22, 0), [0.56, 0.6, 0.34]),
            mesh("Belt", "Box", "#2A2A36", (0, -0.05, 0), [0.58, 0.08, 0.36]),
            mesh("Pack", "Box", gearCol, (0, 0.26, -0.22), [0.36, 0.4, 0.14]),
            obj("Head", (0, 0.72, 0), children=[mesh("Face", "Sphere", skin, (0, 0, 0), 0.42),
                                                mesh("EyeL", "Sphere", "#1B1F3B", (-0.09, 0.03, 0.19), 0.06),
                                                mesh("EyeR", "Sphere", "#1B1F3B", (0.09, 0.03, 0.19), 0.06)] + headgear(gear, gearCol)),
            obj("LegL", (-0.15, -0.08, 0), children=[mesh("Leg", "Box", legs, (0, -0.4, 0), [0.2, 0.8, 0.22]),
                                                     mesh("Shoe", "Box", "#222233", (0, -0.82, 0.06), [0.22, 0.1, 0.34])]),
            obj("LegR", (0.15, -0.08, 0), children=[mesh("Leg", "Box", legs, (0, -0.4, 0), [0.2, 0.8, 0.22]),
                                                    mesh("Shoe", "Box", "#222233", (0, -0.82, 0.06), [0.22, 0.1, 0.34])]),
            obj("ArmL", (-0.38, 0.45, 0), children=[mesh("Arm", "Box", body, (0, -0.3, 0), [0.16, 0.6, 0.18]),
                                                    mesh("Hand", "Sphere", skin, (0, -0.62, 0), 0.16)]),
            obj("ArmR", (0.38, 0.45, 0), children=[mesh("Arm", "Box", body, (0, -0.3, 0), [0.16, 0.6, 0.18]),
                                                   mesh("Hand", "Sphere", skin, (0, -0.62, 0), 0.16),
                                                   obj("Gun", (0, -0.62, 0.3), children=[
                                                       mesh("Barrel", "Box", "#30343F", (0, 0, 0.05), [0.12, 0.14, 0.55]),
                                                       mesh("Tip", "Cylinder", "#FFD23D", (0, 0, 0.34), [0.1, 0.05, 0.1], rot=[90, 0, 0]),
                                                       mesh("Grip", "Box", "#30343F", (0, -0.1, -0.1), [0.08, 0.18, 0.1])])]),
        ])])
    # The gun that fires sits still on the body: bullets always leave straight ahead.
    mount = obj("GunMount", (0.38, 0.35, 0.5), comps=[{"type": "Gun", "_bullet": "@prefabs/level/HeroBullet.json",
                                                        "_muzzleFlash": H + "/GunMount/Muzzle/Flash",
                                                        "_bulletVelocity": 42, "_bulletLifeTime": 1.1,
                                                        "_muzzlePoint": H + "/GunMount/Muzzle", "_backPoint": H + "/GunMount/Back",
                                                        "_audio": H + "/GunMount"},
                                                       {"type": "AudioSource", "playOnAwake": False, "volume": 0.45}],
               children=[obj("Muzzle", (0, 0, 0.5), children=[
                   particles("Flash", looping=False, playOnAwake=False, duration=0.1, rateOverTime=0, bursts=[[0, 10, 1, 0.1]],
                             startSpeed=[1, 4], startSize=[0.25, 0.5], startLifetime=[0.05, 0.12], startColor="#FFF6A0",
                             startColor2="#FF9A2E", shape="Cone", shapeAngle=18, material="Additive:#FFFFFF")]),
                         obj("Back", (0, 0, 0.1))])
    def volume(nm, center, size, index):
        return obj(nm, (0, 0, 0), comps=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                                        {"type": "BoxCollider", "isTrigger": True, "center": center, "size": size},
                                        {"type": "Trigger", "triggerables": [H, H + "/Zone"], "index": index}], layer=LAYER_PLAYER)
    zone = obj("Zone", comps=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                              {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.3, 15], "size": [3.2, 2.4, 28]},
                              {"type": "ShootLogic", "_gun": H + "/GunMount", "_managerAniamtion": H, "_heroDestroyer": H,
                               "_shootEvent": H + "/Model"}], layer=LAYER_PLAYER)
    bubble = obj("ShieldBubble", active=False, comps=[{"type": "ShieldFollower", "_followObj": H}], children=[
        mesh("Bubble", "Sphere", "Additive:#3FA0FF", (0, 0, 0), 0.42, shadows=False),
        mesh("Rim", "Ring", "Additive:#9FDcFF", (0, 0, 0), 0.44, rot=[90, 0, 0], shadows=False)])
    trail = particles("Trail", (0, -0.6, -0.3), looping=True, playOnAwake=False, rateOverTime=40, startSpeed=[0.2, 1],
                      startSize=[0.2, 0.45], startLifetime=[0.3, 0.6], startColor="#9FF0FF", startColor2="#FFFFFF",
                      shape="Sphere", shapeRadius=0.3, simulationSpace="World", sizeOverLifetime=[1, 0], material="Additive:#FFFFFF")
    die = burst("DieFx", "#FF5A3D", "#FFD23D", count=40, speed=(3, 9), size=(0.25, 0.6), life=(0.4, 0.9))
    return obj(H, tag="Player", layer=LAYER_PLAYER, comps=[
        {"type": "Rigidbody", "mass": 0.6, "constraints": FREEZE_ROTATION, "angularDrag": 0.05},
        {"type": "CapsuleCollider", "radius": 0.38, "height": 1.8},
        {"type": "HeroDestroyer", "_managerAnimation": H},
        {"type": "Shield", "_destroyer": H, "_shieldObj": H + "/ShieldBubble"},
        {"type": "ManagerAnimation", "_animator": H + "/Model", "_upForce": 2.5, "_dieParticles": H + "/DieFx",
         "_flyAnimation": H + "/Trail", "_audio": H},
        {"type": "ThingsCounter"},
        {"type": "HeroMover", "_managerAnimation": H, "_destroyer": H},
        {"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.35},
    # The side volumes start just inside the body's side and stay above the road top, so the road under the
    # hero never reaches them: only what stands beside the hero blocks a side.
    ], children=[model, mount, zone, volume("SideR", [0.5, 0.15, 0], [0.3, 1.1, 0.7], 1),
                 volume("SideL", [-0.5, 0.15, 0], [0.3, 1.1, 0.7], -1), bubble, trail, die])

for i in range(4):
    write(f"prefabs/heroes/Hero{i}.json", hero(i))

# ---- level pieces ---------------------------------------------------------------------------

write("prefabs/level/HeroBullet.json", obj("HeroBullet", tag="Bullet", layer=LAYER_BULLET, comps=[
    {"type": "Rigidbody", "mass": 0.05, "useGravity": False},
    {"type": "SphereCollider", "isTrigger": True, "radius": 0.22},
    {"type": "Bullet", "_finishParticles": "HeroBullet/Impact", "_mainParticles": "HeroBullet/Glow"}], children=[
    mesh("Core", "Sphere", "Unlit:#FFF2A0", scale=0.22, shadows=False),
    mesh("Halo", "Sphere", "Additive:#FFB23D", scale=0.4, shadows=False),
    particles("Glow", looping=True, rateOverTime=30, startSpeed=[0, 0.3], startSize=[0.15, 0.3], startLifetime=[0.1, 0.2],
              startColor="#FFD23D", startColor2="#FF7A2E", simulationSpace="World", sizeOverLifetime=[1, 0], material="Additive:#FFFFFF"),
    burst("Impact", "#FFF2A0", "#FF8A3D", count=14, speed=(2, 6), size=(0.1, 0.25), life=(0.15, 0.35), gravity=0.3)]))

def pickup(name, tag, sound, visuals, burstCol):
    return obj(name, tag=tag, layer=LAYER_PICKUP, comps=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.7},
        {"type": "GetAnimation", "_particleSystem": name + "/Burst", "_soundType": sound}], children=[
        obj("Spin", comps=[{"type": "ClipPlayer", "clip": "Crystal/Spin", "loop": True, "playOnAwake": True}], children=visuals),
        burst("Burst", burstCol[0], burstCol[1], count=18, speed=(2, 5), size=(0.12, 0.3), life=(0.3, 0.6), gravity=-0.2)])

def spinner(children):
    return [obj("Model", children=children)]

write("prefabs/level/Crystal.json", pickup("Crystal", "Crystal", "CrystalCrash",
      spinner([mesh("Gem", "Gem", "#3EE0FF", scale=[0.55, 0.7, 0.55])]), ("#A8F4FF", "#3EE0FF")))
write("prefabs/level/ElectroCrystal.json", pickup("ElectroCrystal", "ElectroCrystal", "CrystalCrash",
      spinner([mesh("Gem", "Gem", "#A35BFF", scale=[0.6, 0.8, 0.6]), mesh("Glow", "Sphere", "Additive:#B88CFF", scale=1.1, shadows=False)]),
      ("#E0C8FF", "#A35BFF")))
write("prefabs/level/Heart.json", pickup("Heart", "Heart", "Up",
      spinner([mesh("LobeL", "Sphere", "#FF3B5C", (-0.17, 0.12, 0), 0.42), mesh("LobeR", "Sphere", "#FF3B5C", (0.17, 0.12, 0), 0.42),
               mesh("Tip", "Box", "#FF3B5C", (0, -0.08, 0), [0.42, 0.42, 0.3], rot=[0, 0, 45])]), ("#FFB0C0", "#FF3B5C")))
write("prefabs/level/ShieldPickup.json", pickup("ShieldPickup", "Shield", "Shield",
      spinner([mesh("Bubble", "Sphere", "Additive:#3FA0FF", scale=1.0, shadows=False), mesh("Core", "Gem", "#7FC8FF", scale=0.45)]),
      ("#BFE4FF", "#3FA0FF")))
write("prefabs/level/Rate2X.json", pickup("Rate2X", "Rate2X", "Up",
      spinner([mesh("Coin", "Cylinder", "#FFD23D", scale=[0.8, 0.12, 0.8], rot=[90, 0, 0]),
               mesh("Mark", "Box", "#FF8A1D", (0, 0, 0.08), [0.36, 0.12, 0.04]),
               mesh("Mark2", "Box", "#FF8A1D", (0, 0, 0.08), [0.12, 0.36, 0.04])]), ("#FFF2A0", "#FFD23D")))

def target(name, tag, lifes, counted, body, accent, explosion):
    fx = burst("DieFx", explosion[0], explosion[1], count=36 if counted else 60, speed=(3, 9) if counted else (5, 13),
               size=(0.3, 0.7) if counted else (0.4, 1.0), life=(0.4, 0.9), gravity=0.4, pos=(0, 1, 0))
    smoke = particles("Smoke", (0, 1, 0), looping=False, playOnAwake=False, duration=0.6, rateOverTime=0, bursts=[[0, 12, 1, 0.1]],
                      startSpeed=[0.5, 2], startSize=[0.8, 1.6], startLifetime=[0.8, 1.4], startColor="#5A5A66C0",
                      startColor2="#9A9AA6A0", gravityModifier=-0.1, shape="Sphere", simulationSpace="World",
                      sizeOverLifetime=[0.6, 1.4], material="Transparent:#FFFFFF")
    hits = burst("HitFx", "#FFF2A0", "#FFFFFF", count=8, speed=(2, 5), size=(0.1, 0.2), life=(0.1, 0.25), pos=(0, 1.1, -0.5))
    if counted:
        model = [mesh("Post", "Cylinder", "#5A4A6A", (0, 0.35, 0), [0.18, 0.7, 0.18]),
                 mesh("Body", "Box", body, (0, 1.05, 0), [0.8, 0.8, 0.45], rot=[0, 0, 8]),
                 mesh("Head", "Box", body, (0, 1.7, 0), [0.5, 0.4, 0.4], rot=[0, 0, -10]),
                 mesh("Eye", "Sphere", accent, (0, 1.72, 0.2), [0.3, 0.12, 0.1]),
                 mesh("Spike", "Cone", accent, (0, 2.0, 0), [0.2, 0.3, 0.2]),
                 mesh("Shoulder", "Box", accent, (0, 1.42, 0), [1.0, 0.12, 0.5])]
        bar = [obj("Bar", (0, 2.45, 0), children=[mesh("Back", "Box", "Unlit:#1B1F3B", (0, 0, 0), [0.9, 0.12, 0.05], shadows=False),
                                                  obj("FillPivot", (-0.42, 0, -0.03), children=[
                                                      mesh("Fill", "Box", "Unlit:#FF3B5C", (0.42, 0, 0), [0.84, 0.08, 0.05], shadows=False)])])]
        comps = [{"type": "Target", "_lifes": lifes, "_counted": True, "_model": name + "/Model",
                  "_healthFill": name + "/Model/Bar/FillPivot", "_hitParticles": name + "/HitFx", "_dieParticles": name + "/DieFx"}]
    else:
        model = [mesh("Keg", "Cylinder", body, (0, 0.55, 0), [0.8, 1.1, 0.8]),
                 mesh("HoopT", "Cylinder", accent, (0, 0.9, 0), [0.84, 0.08, 0.84]),
                 mesh("HoopB", "Cylinder", accent, (0, 0.2, 0), [0.84, 0.08, 0.84]),
                 mesh("Mark", "Box", "#FFE45C", (0, 0.55, 0.41), [0.3, 0.3, 0.02], rot=[0, 0, 45])]
        bar = []
        comps = [{"type": "Target", "_lifes": lifes, "_counted": False, "_model": name + "/Model",
                  "_hitParticles": name + "/HitFx", "_dieParticles": name + "/DieFx"}]
    comps.append({"type": "BoxCollider", "isTrigger": True, "center": [0, 1.2, 0], "size": [1.2, 2.4, 1.0]})
    return obj(name, tag=tag, layer=LAYER_ENEMY, comps=comps, children=[obj("Model", scale=[1.3, 1.3, 1.3] if counted else None, children=model + bar), fx, smoke, hits])

write("prefabs/level/Target.json", target("Target", "Enemy", 2, True, "#7A3DB8", "#FF3B5C", ("#FF6A3D", "#FFD23D")))
write("prefabs/level/Keg.json", target("Keg", "Barrel", 1, False, "#C8463A", "#3A2A2A", ("#FFB23D", "#FF3B1D")))

write("prefabs/level/Ramp.json", obj("Ramp", children=[
    mesh("Slope", "Box", "#FF8A3D", (0, 0.35, 0), [6, 0.2, 3.2], rot=[-13, 0, 0]),
    mesh("StripeL", "Box", "#FFE45C", (-2, 0.47, 0), [0.5, 0.21, 3.2], rot=[-13, 0, 0]),
    mesh("StripeR", "Box", "#FFE45C", (2, 0.47, 0), [0.5, 0.21, 3.2], rot=[-13, 0, 0]),
    mesh("Arrow", "Cone", "Unlit:#FFFFFF", (0, 0.55, 0), [0.6, 0.9, 0.1], rot=[77, 0, 0], shadows=False),
    obj("Launch", (0, 0.8, 0.8), tag="JumpPlace", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [6.4, 1.6, 1.2]}])]))

write("prefabs/level/StopSpot.json", obj("StopSpot", tag="StopSpot", comps=[
    {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [6.4, 2, 10]}], children=[
    mesh("Pad", "Box", "#FFD23D", (0, 0.03, 0), [6, 0.04, 10], shadows=False),
    mesh("LineA", "Box", "Unlit:#FF8A1D", (0, 0.06, -3), [6, 0.03, 0.5], shadows=False),
    mesh("LineB", "Box", "Unlit:#FF8A1D", (0, 0.06, 0), [6, 0.03, 0.5], shadows=False),
    mesh("LineC", "Box", "Unlit:#FF8A1D", (0, 0.06, 3), [6, 0.03, 0.5], shadows=False)]))

write("prefabs/level/KillVolume.json", obj("KillVolume", tag="Dead", comps=[
    {"type": "BoxCollider", "isTrigger": True, "size": [40, 2, 1]}]))

write("prefabs/level/Wall.json", obj("Wall", children=[
    obj("Block", (0, 1.2, 0), comps=[{"type": "BoxCollider", "size": [1, 2.4, 1]},
                                    {"type": "MeshRenderer", "mesh": "Box", "material": "#8C9BB5"}]),
    mesh("Cap", "Box", "#FF6A3D", (0, 2.45, 0), [1.05, 0.12, 1.05])]))

write("prefabs/level/Laser.json", obj("LaserGate", children=[
    mesh("Post", "Cylinder", "#30343F", (0, 0.9, 0), [0.4, 1.8, 0.4]),
    mesh("Lamp", "Sphere", "Unlit:#FF3B5C", (0, 1.1, 0), 0.45, shadows=False),
    obj("Muzzle", (0.3, 1.1, 0)), obj("Back", (1.3, 1.1, 0)),
    obj("Beam", comps=[{"type": "LineRenderer", "startWidth": 0.2, "endWidth": 0.16, "startColor": "#FF2E4E", "endColor": "#FF7A8A",
                        "material": "Unlit:#FFFFFF", "positions": [[0, 0, 0], [0, 0, 0]]}]),
    obj("Spark", comps=[{"type": "ParticleSystem", "rateOverTime": 30, "startSpeed": [1, 3], "startSize": [0.1, 0.25],
                         "startLifetime": [0.1, 0.3], "startColor": "#FFD0D0", "startColor2": "#FF3B5C", "shape": "Sphere",
                         "material": "Additive:#FFFFFF"}]),
    obj("Zone", tag="Laser", comps=[{"type": "BoxCollider", "isTrigger": True, "center": [1.9, 1.1, 0], "size": [3.2, 0.4, 0.4]}]),
    # Where the beam ends: solid for rays, but on a layer the hero passes through.
    obj("Receiver", (3.55, 1.1, 0), layer=12, comps=[{"type": "BoxCollider", "size": [0.2, 0.5, 0.5]}], children=[
        mesh("Glow", "Sphere", "Unlit:#FF3B5C", scale=0.3, shadows=False)])],
    comps=[{"type": "Laser", "_muzzlePoint": "LaserGate/Muzzle", "_backPoint": "LaserGate/Back", "_distance": 3.6,
            "_hitModel": "LaserGate/Spark", "_laserLine": "LaserGate/Beam", "_hitGradient": ["#FFFFFF", "#FF3B5C"]}]))

# ---- scenes ---------------------------------------------------------------------------------

PALETTES = {
    "meadow": dict(grass="#6BCB4B", road="#E8D9B0", edge="#C9B88C", sky="#8ED6FF", fog="#E9F7FF", music="MusicMeadow",
                   tree="#3FA34D", tree2="#7BD35A", trunk="#8A5A3C", rock="#A7A3B5", flower="#FF6FA8"),
    "desert": dict(grass="#F2C46B", road="#C98B4F", edge="#A8703C", sky="#FFD9A0", fog="#FFE9C8", music="MusicDesert",
                   tree="#5FA84A", tree2="#8CC65A", trunk="#7A5232", rock="#D89A5A", flower="#FF8A3D"),
    "snow": dict(grass="#F4FAFF", road="#B8D4E8", edge="#9ABCD6", sky="#DDEBFF", fog="#EEF5FF", music="MusicSnow",
                 tree="#2F7A5A", tree2="#4FA37A", trunk="#6A4A3A", rock="#C8D6E6", flower="#7FC8FF"),
}

class Level:
    def __init__(self, index, name, palette, length):
        self.index, self.name, self.p, self.length = index, name, PALETTES[palette], length
        self.items, self.gaps, self.n = [], [], {}

    def uid(self, base):
        self.n[base] = self.n.get(base, 0) + 1
        return f"{base}{self.n[base]}"

    def put(self, prefab, x, z, y=0.0, name=None, **extra):
        # Kegs are the track's explosive barrels (chains, pushes, drops).
        path = "prefabs/track/Keg.json" if prefab == "Keg" else f"prefabs/level/{prefab}.json"
        o = {"prefab": path, "name": name or self.uid(prefab), "position": [x, y, z]}
        o.update(extra)
        self.items.append(o)

    def crystals(self, z0, z1, xs, step=3.0, kind="Crystal"):
        z, i = z0, 0
        while z <= z1:
            x = xs(i, z) if callable(xs) else xs
            self.put(kind, round(x, 2), round(z, 2), 1.0)
            z += step
            i += 1

    def walls(self, x0, x1, z0, z1):
        # One unbroken wall from z0 to z1 over x0..x1 (block centres): a row of separate blocks
        # leaves gaps the hero can slip into and then run against the next block's face.
        self.put("Wall", round((x0 + x1) / 2, 3), round((z0 + z1) / 2, 3), scale=[round(x1 - x0 + 1, 3), 1, round(z1 - z0 + 1, 3)])

    def gap(self, z0, z1):
        self.gaps.append((z0, z1))
        self.put("Ramp", 0, z0 - 2.6)
        self.put("KillVolume", 0, (z0 + z1) / 2, -3, scale=[1, 1, (z1 - z0) + 6])

    def scenery(self):
        out, rng = [], 1
        def rnd():
            nonlocal rng
            rng = (rng * 1103515245 + 12345) % 2147483648
            return rng / 2147483648
        z = -20
        while z < self.length + 60:
            for side in (-1, 1):
                x = side * (7 + rnd() * 14)
                kind = rnd()
                nm = self.uid("Tree" if kind < 0.6 else "Rock" if kind < 0.8 else "Flowers")
                if kind < 0.6:
                    h = 1.6 + rnd() * 1.6
                    crown = self.p["tree"] if rnd() < 0.5 else self.p["tree2"]
                    out.append(obj(nm, (x, 0, z + rnd() * 8), children=[
                        mesh("Trunk", "Cylinder", self.p["trunk"], (0, h * 0.35, 0), [0.35, h * 0.7, 0.35]),
                        mesh("Crown", "Cone" if rnd() < 0.5 else "Sphere", crown, (0, h * 0.9, 0), [1.6, h, 1.6])]))
                elif kind < 0.8:
                    s = 0.6 + rnd() * 1.2
                    out.append(mesh(nm, "Gem", self.p["rock"], (x, s * 0.3, z), [s * 1.4, s, s * 1.2], rot=[0, rnd() * 90, 0]))
                else:
                    out.append(obj(nm, (x, 0, z), children=[
                        mesh(f"F{k}", "Sphere", self.p["flower"] if k % 2 else "#FFFFFF", (k * 0.5 - 0.75, 0.2, (k % 2) * 0.4), 0.3)
                        for k in range(4)]))
            z += 9
        return out

    def road(self):
        # Solid road pieces between the gaps, tagged Road so the hero's side volumes free both sides.
        cuts = sorted(self.gaps)
        pieces, start = [], -30.0
        for (a, b) in cuts + [(self.length + 40, None)]:
            pieces.append((start, a))
            start = b if b is not None else start
        out = []
        for k, (a, b) in enumerate(pieces):
            L, c = b - a, (a + b) / 2
            out.append(obj(f"Road{k + 1}", (0, -0.5, c), tag="Road", comps=[
                {"type": "BoxCollider", "size": [6, 1, L]}], children=[
                mesh("Surface", "Box", self.p["road"], (0, 0, 0), [6, 1, L], shadows=False),
                mesh("EdgeL", "Box", self.p["edge"], (-3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
                mesh("EdgeR", "Box", self.p["edge"], (3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
                mesh("Lane", "Box", "Unlit:#FFFFFF", (0, 0.505, 0), [0.12, 0.01, L], shadows=False)]))
        for (a, b) in cuts:
            out.append(mesh(self.uid("Pit"), "Box", "#2E335E", (0, -4, (a + b) / 2), [8, 4, b - a + 2], shadows=False))
        # Grass on both sides, with its gaps too.
        for side in (-1, 1):
            out.append(mesh(f"Grass{'L' if side < 0 else 'R'}", "Box", self.p["grass"], (side * 23.3, -0.55, self.length / 2),
                            [40, 1, self.length + 200], shadows=False))
        return out

    def build(self):
        P = self.p
        finishZ = self.length
        objects = [
            obj("Sun", rot=[52, -30, 0], comps=[{"type": "Light", "color": "#FFF1D6", "intensity": 0.85, "ambientColor": "#5A6E96"}]),
            obj("CameraRig", (0, 5.9, -8.5), rot=[20, 0, 0], comps=[
                {"type": "Camera", "fieldOfView": 60, "backgroundColor": P["sky"], "fog": True, "fogColor": P["fog"],
                 "fogStart": 35, "fogEnd": 120, "farClipPlane": 160},
                {"type": "CameraController", "_deltaPosition": [0, 5.9, -8.5], "_camera": "CameraRig"},
                {"type": "AudioListener"}]),
            obj("Audio", comps=[
                {"type": "SoundList"},
                {"type": "AudioSourses", "SourceCrystal": "Audio/Crystal", "SourseMine": "Audio/Mine",
                 "SourseBullet": "Audio/Bullet", "SourceShield": "Audio/Shield", "SourceLevel": "Audio/Music"}], children=[
                obj("Crystal", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.7}]),
                obj("Mine", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.8}]),
                obj("Bullet", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.5}]),
                obj("Shield", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.7}]),
                obj("Music", comps=[{"type": "AudioSource", "clip": P["music"], "loop": True, "playOnAwake": True, "volume": 0.35}])]),
            obj("DragSurface", comps=[{"type": "MoverLogic", "_handAnimation": "Hint"}]),
            obj("Hint", comps=[{"type": "Canvas", "sortingOrder": 5}], children=[
                obj("Panel", comps=[{"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [760, 150],
                                     "anchoredPosition": [0, 330]},
                                    {"type": "Image", "sprite": "Panel", "imageType": "Sliced", "color": "#1B1F3BB0", "raycastTarget": False}],
                    children=[obj("Text", comps=[{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                 {"type": "Text", "text": "<  drag to steer  >", "fontSize": 60, "bold": True,
                                                  "shadow": True}])])]),
            obj("UI", prefab="prefabs/ui/LevelUI.json"),
            obj("StartHero", (0, 0.95, 0)),
            obj("Finish", (0, 0, finishZ), comps=[
                {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [7, 3, 1.5]},
                {"type": "Level", "_ui": "UI", "_moverLogic": "DragSurface",
                 "_heroes": [f"@prefabs/heroes/Hero{i}.json" for i in range(4)], "_startHero": "StartHero",
                 "_camera": "CameraRig", "SoundList": "Audio", "AudioSourses": "Audio", "_blackHoll": "Finish/BlackHole",
                 "_blick": "Finish/Blick"}], children=[
                mesh("PillarL", "Box", "#FF3EA5", (-3.6, 2, 0), [0.6, 4, 0.6]),
                mesh("PillarR", "Box", "#FF3EA5", (3.6, 2, 0), [0.6, 4, 0.6]),
                mesh("Top", "Box", "#FFD23D", (0, 4.2, 0), [7.8, 0.6, 0.7]),
                mesh("FlagL", "Cone", "#3EF2FF", (-3.6, 4.8, 0), [0.5, 0.8, 0.5]),
                mesh("FlagR", "Cone", "#3EF2FF", (3.6, 4.8, 0), [0.5, 0.8, 0.5]),
                obj("BlackHole", (0, 2, 6), children=[
                    mesh("Core", "Sphere", "Unlit:#14102A", scale=2.6, shadows=False),
                    mesh("Ring", "Ring", "Additive:#B06BFF", scale=5.0, rot=[80, 0, 0], shadows=False),
                    particles("Swirl", looping=True, rateOverTime=90, startSpeed=[-4, -2], startSize=[0.3, 0.7],
                              startLifetime=[0.8, 1.2], startColor="#B06BFF", startColor2="#3EF2FF", shape="Sphere",
                              shapeRadius=4, sizeOverLifetime=[0.2, 1, 0], material="Additive:#FFFFFF")]),
                burst("Blick", "#FFFFFF", "#B06BFF", count=60, speed=(4, 10), size=(0.3, 0.8), life=(0.3, 0.7), gravity=0, pos=(0, 1.5, 0))]),
        ]
        objects += self.road() + self.scenery() + self.items
        write(f"scenes/Level{self.index}.json", {"name": self.name, "objects": objects})

def zig(amp, period):
    import math
    return lambda i, z: amp * math.sin(z / period * 2 * math.pi)

# Level 1: teaches by shape. Crystal lines, a target group, one ramp, a stop spot, kegs, pickups.
L = Level(1, "Level 1", "meadow", 640)
L.crystals(20, 60, 0)
L.crystals(70, 130, zig(2.0, 40))
L.put("Target", 0, 165); L.put("Target", -1.8, 175); L.put("Target", 1.8, 185)
L.crystals(150, 190, lambda i, z: -2.3 if i % 2 else 2.3, step=5)
L.crystals(215, 240, 0, step=2.5)
L.gap(255, 264)
L.crystals(252, 270, 0, step=3, kind="Crystal")
L.put("Heart", 1.5, 300, 1.0)
L.put("StopSpot", 0, 340)
L.put("Target", -1.2, 368); L.put("Target", 1.2, 372)
L.crystals(380, 420, zig(1.8, 30))
L.put("Keg", -1.5, 450); L.put("Keg", 0.3, 452); L.put("Keg", 1.8, 449)
L.put("ShieldPickup", 0, 470, 1.0)
L.put("ElectroCrystal", -2, 490, 1.0); L.put("ElectroCrystal", 2, 500, 1.0)
L.put("Rate2X", 0, 530, 1.0)
L.put("Target", -1.5, 560); L.put("Target", 0, 575); L.put("Target", 1.5, 590)
L.crystals(595, 630, 0, step=2.5)
L.build()

# Level 2: adds narrow passages between walls, and more targets to line up with.
L = Level(2, "Level 2", "desert", 760)
L.crystals(20, 70, zig(2.2, 50))
L.walls(-2.6, -1.6, 100, 112)
L.crystals(96, 116, 1.5, step=2.5)
L.put("Target", 1.5, 150); L.put("Target", -1.5, 162); L.put("Target", 0, 174)
L.crystals(190, 230, lambda i, z: (-2 if (i // 3) % 2 else 2), step=3)
L.gap(260, 270)
L.crystals(256, 274, 0, step=3)
L.walls(1.6, 2.6, 310, 318)
L.walls(-2.6, -1.6, 330, 338)
L.crystals(306, 340, lambda i, z: -1.2 if z < 324 else 1.2, step=3)
L.put("StopSpot", 0, 380)
L.put("Target", -2, 405); L.put("Target", 0, 410); L.put("Target", 2, 415)
L.put("Keg", -1, 450); L.put("Keg", 1, 452)
L.put("Heart", 0, 470, 1.0)
L.put("ElectroCrystal", -1.5, 500, 1.0); L.put("ElectroCrystal", 1.5, 510, 1.0); L.put("ElectroCrystal", 0, 520, 1.0)
L.put("Rate2X", 0, 560, 1.0)
L.put("Target", -1.5, 590); L.put("Target", 1.5, 600); L.put("Target", -1.5, 610); L.put("Target", 1.5, 620)
L.crystals(640, 700, zig(2.0, 30))
L.put("ShieldPickup", 0, 715, 1.0)
L.crystals(720, 750, 0, step=2.5)
L.build()

# Level 3: adds laser gates across half the road, and a keg slalom.
L = Level(3, "Level 3", "snow", 860)
L.crystals(20, 70, 0)
L.put("Laser", -3.6, 110)
L.crystals(100, 120, 1.6, step=2.5)
L.put("Laser", -3.6, 150, rotation=[0, 180, 0], position=[3.6, 0, 150])
L.crystals(140, 160, -1.6, step=2.5)
L.put("Target", 0, 200); L.put("Target", -1.8, 210); L.put("Target", 1.8, 220)
for k, z in enumerate(range(260, 340, 12)):
    L.put("Keg", -1.4 if k % 2 else 1.4, z)
L.crystals(256, 340, lambda i, z: (1.4 if ((z - 254) // 12) % 2 else -1.4), step=4)
L.gap(370, 380)
L.crystals(366, 384, 0, step=3)
L.put("Heart", 0, 420, 1.0)
L.walls(-2.6, -1.6, 450, 458)
L.put("Laser", 3.6, 470, rotation=[0, 180, 0])
L.crystals(446, 476, lambda i, z: 1.0 if z < 466 else -1.0, step=3)
L.put("StopSpot", 0, 510)
L.put("Target", -2, 535); L.put("Target", -0.7, 540); L.put("Target", 0.7, 545); L.put("Target", 2, 550)
L.put("Rate2X", 0, 580, 1.0)
L.put("Target", -1.5, 610); L.put("Target", 1.5, 620)
L.put("ElectroCrystal", -2, 650, 1.0); L.put("ElectroCrystal", 2, 660, 1.0)
L.put("ShieldPickup", 0, 690, 1.0)
L.put("Laser", -3.6, 720); L.put("Laser", 3.6, 740, rotation=[0, 180, 0])
L.crystals(712, 748, lambda i, z: 1.6 if z < 730 else -1.6, step=3)
L.put("Target", 0, 790); L.put("Target", -1.8, 800); L.put("Target", 1.8, 810)
L.crystals(815, 850, 0, step=2.5)
L.build()
print("content written")
