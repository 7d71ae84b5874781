#!/usr/bin/env python3
"""Writes the hero prefabs and the level pieces (assets/prefabs/heroes, assets/prefabs/level).
The levels themselves come from make_story_levels.py. Run scripts/content after a change; never
edit the JSON it writes."""
import json, os, sys

from contentlib import output
from contentlib.objects import obj, mesh, particles, burst, explosion

A = output.assets_dir()





def write(rel, data):
    output.write(rel, data, __file__)

LAYER_PLAYER, LAYER_ENEMY, LAYER_BULLET, LAYER_PICKUP, LAYER_DECOR = 8, 9, 10, 11, 3
# The hero's side and firing volumes: they look for walls, ramps, stop spots and enemies, and meet
# nothing that only the body answers to (pickups, bullets, enemies' sight volumes).
LAYER_HERO_SENSE = 15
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
                                                        "_audio": H + "/GunSound"}],
               children=[obj("Muzzle", (0, 0, 0.5), children=[
                   particles("Flash", looping=False, playOnAwake=False, duration=0.1, rateOverTime=0, bursts=[[0, 10, 1, 0.1]],
                             startSpeed=[1, 4], startSize=[0.25, 0.5], startLifetime=[0.05, 0.12], startColor="#FFF6A0",
                             startColor2="#FF9A2E", shape="Cone", shapeAngle=18, material="Additive:#FFFFFF")]),
                         obj("Back", (0, 0, 0.1))])
    def volume(nm, center, size, index):
        return obj(nm, (0, 0, 0), comps=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                                        {"type": "BoxCollider", "isTrigger": True, "center": center, "size": size},
                                        {"type": "Trigger", "triggerables": [H, H + "/Zone"], "index": index}], layer=LAYER_HERO_SENSE)
    zone = obj("Zone", comps=[{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                              {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.3, 15], "size": [3.2, 2.4, 28]},
                              {"type": "ShootLogic", "_gun": H + "/GunMount", "_managerAniamtion": H, "_heroDestroyer": H,
                               "_shootEvent": H + "/Model"}], layer=LAYER_HERO_SENSE)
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
         "_flyAnimation": H + "/Trail", "_audio": H + "/RunSound"},
        {"type": "ThingsCounter"},
        {"type": "HeroMover", "_managerAnimation": H, "_destroyer": H},
    # The side volumes start just inside the body's side and stay above the road top, so the road under the
    # hero never reaches them: only what stands beside the hero blocks a side.
    ], children=[model, mount, zone, volume("SideR", [0.5, 0.15, 0], [0.3, 1.1, 0.7], 1),
                 volume("SideL", [-0.5, 0.15, 0], [0.3, 1.1, 0.7], -1), bubble,
                 # The hero's own sounds sit on its seventh and eighth children, where a cut-scene
                 # finds them to hold them muted.
                 obj("RunSound", comps=[{"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.35}]),
                 obj("GunSound", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.45}]),
                 trail, die])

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

# A stand-in counted enemy that stands still: survival segments and tests use it.
write("prefabs/level/Target.json", target("Target", "Enemy", 2, True, "#7A3DB8", "#FF3B5C", ("#FF6A3D", "#FFD23D")))

write("prefabs/level/Ramp.json", obj("Ramp", children=[
    mesh("Slope", "Box", "#FF8A3D", (0, 0.35, 0), [6, 0.2, 3.2], rot=[-13, 0, 0]),
    mesh("StripeL", "Box", "#FFE45C", (-2, 0.47, 0), [0.5, 0.21, 3.2], rot=[-13, 0, 0]),
    mesh("StripeR", "Box", "#FFE45C", (2, 0.47, 0), [0.5, 0.21, 3.2], rot=[-13, 0, 0]),
    # Arrows up the slope that light one after the other, pointing the way off the ramp.
    obj("Arrows", comps=[{"type": "TramplinAnimator", "_defMaterial": "#C8602A", "_animMaterial": "Unlit:#FFFFFF",
                          "_arrowObjects": [f"Ramp/Arrows/Arrow{k}" for k in range(3)], "_deltaTime": 0.15}], children=[
        mesh(f"Arrow{k}", "Cone", "#C8602A", (0, round(0.5 + z * 0.231, 3), z), [0.6, 0.7, 0.1], rot=[77, 0, 0], shadows=False)
        for k, z in enumerate((-1.0, 0.0, 1.0))]),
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
