#!/usr/bin/env python3
"""Writes the enemy and explosive prefabs (assets/prefabs/enemies, assets/prefabs/track) and the
walker's animation controller and clips. Run scripts/content after a change; never edit the JSON
it writes."""
import json, math, os, sys

from contentlib import output
from contentlib.objects import obj, mesh, particles, burst, explosion, glowing_bullet

A = output.assets_dir()





def write(rel, data):
    output.write(rel, data, __file__)

LAYER_ENEMY, LAYER_BULLET, LAYER_RAGDOLL, LAYER_DEBRIS, LAYER_ENEMY_ZONE = 9, 10, 12, 13, 14
FREEZE_X, FREEZE_Y, FREEZE_Z, FREEZE_ROTATION = 2, 4, 8, 112
FREEZE_ALL = FREEZE_X | FREEZE_Y | FREEZE_Z | FREEZE_ROTATION

# ---- explosions ------------------------------------------------------------------------------


# ---- enemies ---------------------------------------------------------------------------------

def debris_piece(name, shape, col, size):
    return obj(name, tag="EnemyPart", layer=LAYER_DEBRIS, comps=[
        {"type": "Rigidbody", "mass": 0.12, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": [v * 0.9 for v in size]}], children=[mesh("Look", shape, col, scale=size)])

DEBRIS = {
    "DebrisPlate": ("Box", "#4A3A5A", [0.36, 0.08, 0.3]),
    "DebrisShard": ("Cone", "#6A2E8C", [0.2, 0.34, 0.2]),
    "DebrisBolt": ("Cylinder", "#30343F", [0.12, 0.22, 0.12]),
    "DebrisChip": ("Gem", "#FF3B5C", [0.2, 0.2, 0.2]),
}
for n, (shape, col, size) in DEBRIS.items():
    write(f"prefabs/enemies/{n}.json", debris_piece(n, shape, col, size))

write("prefabs/enemies/EnemyBullet.json", glowing_bullet(
    "EnemyBullet", "#FFD0E0", "#FF3B5C", radius=0.2, core=0.2, halo=0.42, rate=30, speed=0.3, size=(0.15, 0.3),
    life=(0.1, 0.2), sparks=14, spark_size=(0.1, 0.25), layer=LAYER_BULLET))

blast = explosion("GrenadeBlast", (0, 0.3, 0), 0.8, ("#FFD23D", "#FF5A1D"))
blast["components"].append({"type": "AudioSource", "clip": "MineExplosion", "playOnAwake": True, "volume": 0.7})
write("prefabs/enemies/GrenadeBlast.json", blast)

write("prefabs/enemies/Grenade.json", obj("Grenade", tag="EnemyBullet", layer=LAYER_BULLET, comps=[
    {"type": "Rigidbody", "mass": 1.0, "angularDrag": 0.2},
    {"type": "SphereCollider", "isTrigger": True, "radius": 0.2},
    {"type": "Bullet", "_isEnemy": True, "_throwEnemy": True, "_mainParticles": "Grenade/Fuse"},
    {"type": "Grenade", "_blast": "@prefabs/enemies/GrenadeBlast.json", "_hurtRadius": 1.8, "_fuse": 3.0}], children=[
    mesh("Shell", "Sphere", "#3A4A2A", scale=0.34),
    mesh("Band", "Cylinder", "#FF3B5C", scale=[0.36, 0.06, 0.36]),
    mesh("Cap", "Cylinder", "#30343F", (0, 0.18, 0), [0.12, 0.08, 0.12]),
    particles("Fuse", (0, 0.24, 0), looping=True, rateOverTime=40, startSpeed=[0.5, 1.5], startSize=[0.06, 0.14],
              startLifetime=[0.1, 0.25], startColor="#FFF2A0", startColor2="#FF8A3D", simulationSpace="World",
              sizeOverLifetime=[1, 0], material="Additive:#FFFFFF")]))

# Rig: Body (with Head), Body/ArmL, Body/ArmR, Body/ArmR/Gun, Body/LegL, Body/LegR — the names the
# enemy clips animate. Looks differ in proportions, colours and headgear; all are angular with red
# or purple accents.
LOOKS = {
    "walker": dict(body="#5A3D7A", dark="#2E2240", accent="#FF3B5C", glow="Additive:#FF5A7A", torso=[0.62, 0.62, 0.4], head="horns"),
    "shooter": dict(body="#7A2E3D", dark="#3A1E2A", accent="#B03DFF", glow="Additive:#D07AFF", torso=[0.7, 0.7, 0.44], head="visor"),
    "volley": dict(body="#3D2E6A", dark="#1E1A3A", accent="#FF6A3D", glow="Additive:#FF9A5A", torso=[0.86, 0.74, 0.5], head="dome"),
    "thrower": dict(body="#2E5A4A", dark="#1A302A", accent="#FF3B5C", glow="Additive:#FF7A8A", torso=[0.58, 0.58, 0.38], head="crest"),
}

def head(look):
    c, a, g = look["body"], look["accent"], look["glow"]
    base = [mesh("Skull", "Box", c, (0, 0, 0), [0.44, 0.38, 0.4], rot=[0, 45, 0]),
            mesh("Eye", "Box", g, (0, 0.02, 0.2), [0.3, 0.08, 0.06], shadows=False)]
    kind = look["head"]
    if kind == "horns":
        base += [mesh("HornL", "Cone", a, (-0.18, 0.26, 0), [0.12, 0.3, 0.12], rot=[0, 0, 20]),
                 mesh("HornR", "Cone", a, (0.18, 0.26, 0), [0.12, 0.3, 0.12], rot=[0, 0, -20])]
    elif kind == "visor":
        base += [mesh("Visor", "Box", a, (0, 0.12, 0.16), [0.5, 0.1, 0.2]),
                 mesh("Antenna", "Cylinder", a, (0.14, 0.34, -0.05), [0.04, 0.3, 0.04])]
    elif kind == "dome":
        base += [mesh("Dome", "Sphere", a, (0, 0.18, 0), [0.46, 0.3, 0.46]),
                 mesh("Spike", "Cone", a, (0, 0.4, 0), [0.12, 0.24, 0.12])]
    else:
        base += [mesh("Crest", "Cone", a, (0, 0.28, -0.04), [0.1, 0.36, 0.34]),
                 mesh("Strap", "Box", look["dark"], (0, 0.06, 0), [0.48, 0.06, 0.44])]
    return base

def limb_bone(name, pos, kids, ragdoll, root, size, center, joint_to=None):
    comps = []
    if ragdoll:
        comps = [{"type": "BoxCollider", "enabled": False, "center": center, "size": size},
                 {"type": "Rigidbody", "isKinematic": True, "mass": 0.4, "angularDrag": 0.3}]
        if joint_to:
            comps.append({"type": "CharacterJoint", "enabled": False, "connectedBody": joint_to, "swing1Limit": 60, "swing2Limit": 60, "twistLimit": 30})
    return obj(name, pos, comps=comps or None, children=kids, layer=LAYER_RAGDOLL if ragdoll else None)

def rig(N, look, ragdoll, gun_kind):
    c, d, a, g = look["body"], look["dark"], look["accent"], look["glow"]
    tx, ty, tz = look["torso"]
    body_path = N + "/Body"
    gun = [mesh("Barrel", "Box", "#30343F", (0, 0, 0.05), [0.12, 0.14, 0.5]),
           mesh("Tip", "Cylinder", a, (0, 0, 0.32), [0.1, 0.05, 0.1], rot=[90, 0, 0])]
    if gun_kind == "twin":
        gun += [mesh("Barrel2", "Box", "#30343F", (0.14, 0.02, 0.02), [0.1, 0.12, 0.44]),
                mesh("Drum", "Cylinder", a, (0.07, -0.1, -0.08), [0.22, 0.12, 0.22], rot=[90, 0, 0])]
    elif gun_kind == "none":
        gun = [mesh("Grenade", "Sphere", "#3A4A2A", (0, 0, 0.05), 0.26), mesh("Pin", "Cylinder", a, (0, 0.14, 0.05), [0.06, 0.06, 0.06])]
    arm = lambda side: [mesh("Arm", "Box", c, (0, -0.28, 0), [0.17, 0.56, 0.2]),
                        mesh("Pad", "Box", a, (side * 0.03, 0.02, 0), [0.26, 0.16, 0.26], rot=[0, 0, side * 12]),
                        mesh("Fist", "Box", d, (0, -0.6, 0), [0.18, 0.16, 0.18])]
    leg = [mesh("Leg", "Box", d, (0, -0.4, 0), [0.22, 0.8, 0.24]),
           mesh("Boot", "Box", a if look["head"] == "dome" else "#1B1F3B", (0, -0.82, 0.05), [0.24, 0.12, 0.36])]
    arm_r = arm(1) + [obj("Gun", (0, -0.62, 0.28), children=gun)]
    torso = [mesh("Torso", "Box", c, (0, 0.24, 0), [tx, ty, tz]),
             mesh("Plate", "Box", a, (0, 0.3, tz / 2 + 0.01), [tx * 0.6, ty * 0.45, 0.05], rot=[0, 0, 45]),
             mesh("Core", "Sphere", g, (0, 0.3, tz / 2 + 0.05), 0.14, shadows=False),
             mesh("Waist", "Box", d, (0, -0.08, 0), [tx * 0.9, 0.12, tz * 0.9]),
             obj("Head", (0, 0.8, 0), children=head(look))]
    limbs = [limb_bone("ArmL", (-(tx / 2 + 0.1), 0.46, 0), arm(-1), ragdoll, N, [0.2, 0.6, 0.22], [0, -0.3, 0], body_path),
             limb_bone("ArmR", (tx / 2 + 0.1, 0.46, 0), arm_r, ragdoll, N, [0.2, 0.6, 0.22], [0, -0.3, 0], body_path),
             limb_bone("LegL", (-0.17, -0.08, 0), leg, ragdoll, N, [0.24, 0.8, 0.26], [0, -0.4, 0], body_path),
             limb_bone("LegR", (0.17, -0.08, 0), leg, ragdoll, N, [0.24, 0.8, 0.26], [0, -0.4, 0], body_path)]
    return limb_bone("Body", (0, 1, 0), torso + limbs, ragdoll, N, [tx, ty + 0.9, tz], [0, 0.5, 0])

def hp_bar(N, lives, y):
    return obj("HP", (0, y, 0), comps=[
        {"type": "Slider", "minValue": 0, "maxValue": lives, "value": lives, "wholeNumbers": True, "interactable": False},
        {"type": "HPBar", "_destroyer": N, "_hpSlider": N + "/HP"},
        {"type": "HPBarView", "_slider": N + "/HP", "_fill": N + "/HP/FillPivot"}], children=[
        mesh("Back", "Box", "Unlit:#1B1F3B", (0, 0, 0), [0.96, 0.14, 0.04], shadows=False),
        obj("FillPivot", (-0.44, 0, -0.03), children=[mesh("Fill", "Box", "Unlit:#FF3B5C", (0.44, 0, 0), [0.88, 0.09, 0.04], shadows=False)])])

def enemy(N, kind, lives, push, ragdoll=False, walker=False, queue=0, thrower=False, zone_len=22, speed=1.6):
    look = LOOKS[kind]
    zone_comp = None
    if thrower:
        zone_comp = {"type": "StayEnemyController", "_enemy": N, "_animation": N,
                     "_throwTemplate": "@prefabs/enemies/Grenade.json", "_erisePosition": N + "/ThrowPoint", "_destroyer": N}
    else:
        zone_comp = {"type": "EnemyShooter", "_gun": N + "/GunMount", "_enemyDestroyer": N, "_animator": N,
                     "_shootEvent": N, "_queueLength": queue}
    bones = [N + "/Body"] + ([N + "/Body/" + b for b in ("ArmL", "ArmR", "LegL", "LegR")] if ragdoll else [])
    parts = ["@prefabs/enemies/" + p + ".json" for p in ("DebrisPlate", "DebrisShard", "DebrisBolt", "DebrisChip", "DebrisPlate")]
    comps = [
        {"type": "Rigidbody", "mass": 1.0, "constraints": (FREEZE_ROTATION | FREEZE_Z) if walker else FREEZE_ALL,
         "useGravity": walker},
        # Clear of the road, so standing costs no trigger pair with it.
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.2, 0], "size": [1.1, 2.0, 1.0]},
        {"type": "EnemyDestroyer", "_countLifes": lives, "_animator": N},
        {"type": "EnemyMoveAnimator" if walker else "EnemyAnimator", "_animator": N, "_pushForce": push,
         "_boomParticles": N + "/Boom", "_destroyObj": N, "_sourseExplouseion": N + "/BoomSound", "_isRagdoll": ragdoll,
         "_bones": bones, "_withParts": True, "_parts": parts, "_material": look["body"]},
        {"type": "Animator", "controller": "EnemyWalker" if walker else "Enemy"},
        {"type": "AnimationEventListener"},
        {"type": "AnimatorCulling", "_animator": N, "_enemy": N},
    ]
    if walker:
        comps += [{"type": "EnemyMover", "_moverLogic": N, "_animator": N, "_destroyer": N, "_speed": speed},
                  {"type": "EnemyMoverLogic", "_shiftX": 0}]
    children = [rig(N, look, ragdoll, "none" if thrower else "twin" if queue > 0 else "single"),
                # A solid core on the debris layer: it stands the body on the road and catches a
                # pushed corpse, but neither the hero nor bullets meet it.
                obj("Hull", tag="EnemyPart", layer=LAYER_DEBRIS, comps=[{"type": "BoxCollider", "center": [0, 0.95, 0], "size": [0.7, 1.9, 0.7]}]),
                hp_bar(N, lives, 2.75 if kind == "volley" else 2.6),
                # Its own layer meets only the hero, so a long zone costs no pairs with the track.
                obj("Zone", layer=LAYER_ENEMY_ZONE, comps=[
                    {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                    # A thrower may stand on a tower: its zone reaches down to the road and across it.
                    {"type": "BoxCollider", "isTrigger": True, "center": [0, 0 if thrower else 1, zone_len / 2 + 0.5],
                     "size": [12 if thrower else 6.6, 8 if thrower else 3, zone_len]},
                    zone_comp]),
                explosion("Boom", (0, 1.2, 0), 1.1 if kind == "volley" else 1.0),
                obj("BoomSound", (0, 1, 0), comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.85}])]
    if thrower:
        children.append(obj("ThrowPoint", (0.35, 2.0, 0.4)))
    else:
        children.append(obj("GunMount", (look["torso"][0] / 2 + 0.1, 1.3, 0.45), comps=[
            {"type": "Gun", "_bullet": "@prefabs/enemies/EnemyBullet.json", "_muzzleFlash": N + "/GunMount/Muzzle/Flash",
             "_bulletVelocity": 17, "_bulletLifeTime": 2.6, "_muzzlePoint": N + "/GunMount/Muzzle",
             "_backPoint": N + "/GunMount/Back", "_audio": N + "/GunMount"},
            {"type": "AudioSource", "playOnAwake": False, "volume": 0.4}], children=[
            obj("Back", (0, 0, 0.2)),
            obj("Muzzle", (0, 0, 0.5), children=[
                particles("Flash", looping=False, playOnAwake=False, duration=0.1, rateOverTime=0, bursts=[[0, 10, 1, 0.1]],
                          startSpeed=[1, 4], startSize=[0.25, 0.5], startLifetime=[0.05, 0.12], startColor="#FFD0E0",
                          startColor2="#FF3B5C", shape="Cone", shapeAngle=18, material="Additive:#FFFFFF")])]))
    # Enemies face the hero, who comes from -z.
    return obj(N, rot=[0, 180, 0], tag="Enemy", layer=LAYER_ENEMY, comps=comps, children=children)

write("prefabs/enemies/Walker.json", enemy("Walker", "walker", 2, 3.0, walker=True))
write("prefabs/enemies/Shooter.json", enemy("Shooter", "shooter", 3, 0.25, ragdoll=True))
write("prefabs/enemies/VolleyShooter.json", enemy("VolleyShooter", "volley", 3, 3.0, queue=2, zone_len=24))
write("prefabs/enemies/Thrower.json", enemy("Thrower", "thrower", 2, 3.0, thrower=True, zone_len=22))

# ---- the walker's animations: it keeps aiming and firing while it steps ----------------------

def clip(length, curves, events=None):
    c = {"length": length, "loop": True, "curves": curves}
    if events: c["events"] = events
    return c

def rot_curve(path, keys):
    return {"path": path, "property": "rotation", "interp": "smooth", "keys": keys}

AIM = [rot_curve("Body/ArmR", [[0, [-90, 0, 0]], [0.08, [-102, 0, 0]], [0.8, [-90, 0, 0]]]),
       rot_curve("Body/ArmL", [[0, [-80, 0, 18]], [0.8, [-80, 0, 18]]])]
SHOT = [{"t": 0.05, "name": "ShootEvent"}]
def stride(sign):
    k = lambda t, a: [t, [0, 0, sign * a]]
    return [rot_curve("Body/LegL", [k(0, 22), k(0.2, -22), k(0.4, 22), k(0.6, -22), k(0.8, 22)]),
            rot_curve("Body/LegR", [k(0, -22), k(0.2, 22), k(0.4, -22), k(0.6, 22), k(0.8, -22)]),
            {"path": "Body", "property": "position", "interp": "smooth",
             "keys": [[0, [0, 1, 0]], [0.1, [0, 1.06, 0]], [0.2, [0, 1, 0]], [0.3, [0, 1.06, 0]], [0.4, [0, 1, 0]],
                      [0.5, [0, 1.06, 0]], [0.6, [0, 1, 0]], [0.7, [0, 1.06, 0]], [0.8, [0, 1, 0]]]}]
write("anims/EnemyWalker/Aim.clip.json", clip(0.8, AIM + [
    {"path": "Body", "property": "position", "interp": "smooth", "keys": [[0, [0, 1, 0]], [0.4, [0, 1.02, 0]], [0.8, [0, 1, 0]]]}], SHOT))
write("anims/EnemyWalker/StepLeft.clip.json", clip(0.8, AIM + stride(1), SHOT))
write("anims/EnemyWalker/StepRight.clip.json", clip(0.8, AIM + stride(-1), SHOT))
# The hand-written shooter controller is read from the source tree, never from the output.
with open(output.source("anims/Enemy.controller.json")) as f:
    ctl = json.load(f)
for st in ctl["layers"][0]["states"]:
    st["clip"] = {"Stay": "EnemyWalker/Aim", "MoveLeft": "EnemyWalker/StepLeft", "MoveRight": "EnemyWalker/StepRight"}.get(st["name"], st["clip"])
write("anims/EnemyWalker.controller.json", ctl)

# ---- explosives and falling things -------------------------------------------------------------

DROPS = [("Crystal", 0.5), ("ElectroCrystal", 0.2), ("Heart", 0.12), ("ShieldPickup", 0.1), ("Rate2X", 0.08)]

def keg(N, drops=True, col="#C8463A"):
    children = [obj("Model", children=[
        mesh("Keg", "Cylinder", col, (0, 0.55, 0), [0.8, 1.1, 0.8]),
        mesh("HoopT", "Cylinder", "#3A2A2A", (0, 0.9, 0), [0.84, 0.08, 0.84]),
        mesh("HoopB", "Cylinder", "#3A2A2A", (0, 0.2, 0), [0.84, 0.08, 0.84]),
        mesh("Lid", "Cylinder", "#8A2E24", (0, 1.12, 0), [0.6, 0.04, 0.6]),
        mesh("Mark", "Box", "#FFE45C", (0, 0.55, 0.41), [0.3, 0.3, 0.02], rot=[0, 0, 45])]),
        explosion("Boom", (0, 0.8, 0), 1.2)]
    comps = [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [1.1, 2.0, 1.0]},
             {"type": "Keg", "_boomParticle": N + "/Boom", "_destroyMineMash": N + "/Model", "_isPhysicInfluence": True,
              "_otherBlowUp": True, "_force": 4, "_range": 3}]
    if drops:
        comps[1]["_droper"] = N + "/DropPoint"
        children.append(obj("DropPoint", (0, 1.0, 0), comps=[{"type": "Droper",
                                                               "_dropItems": [f"@prefabs/level/{n}.json" for n, _ in DROPS],
                                                               "_dropChanse": [c for _, c in DROPS]}]))
    return obj(N, tag="Barrel", layer=LAYER_ENEMY, comps=comps, children=children)

write("prefabs/track/Keg.json", keg("Keg"))
write("prefabs/track/KegPlain.json", keg("KegPlain", drops=False, col="#B8563A"))

write("prefabs/track/Mine.json", obj("Mine", tag="Mine", comps=[
    {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [1.0, 2.0, 1.0]},
    {"type": "Mine", "_boomParticle": "Mine/Boom", "_destroyMineMash": "Mine/Model"}], children=[
    obj("Model", children=[
        mesh("Base", "Cylinder", "#30343F", (0, 0.08, 0), [0.9, 0.16, 0.9]),
        mesh("Dome", "Sphere", "#4A4E5A", (0, 0.18, 0), [0.7, 0.34, 0.7]),
        mesh("Light", "Sphere", "Additive:#FF3B5C", (0, 0.36, 0), 0.16, shadows=False),
        mesh("Flag", "Cone", "#FF3B5C", (0, 0.85, 0), [0.14, 0.5, 0.14]),
        mesh("Stick", "Cylinder", "#FFFFFF", (0, 0.5, 0), [0.03, 0.5, 0.03])]),
    explosion("Boom", (0, 0.4, 0), 1.0, ("#FFE45C", "#FF5A1D"))]))

# A boulder held over the track; a trigger ahead of it lets it drop when the hero arrives.
def boulder(N, col="#8C8A9A"):
    return obj(N, comps=[
        {"type": "Rigidbody", "mass": 30, "isKinematic": True, "constraints": FREEZE_ROTATION},
        {"type": "BoxCollider", "size": [1.5, 1.4, 1.5]},
        {"type": "FallBoom", "_fallParticlesEffect": "@prefabs/track/Dust.json", "_audio": N, "_delta": [0, -0.6, 0]},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.9}], children=[
        mesh("Rock", "Gem", col, (0, 0, 0), [1.7, 1.5, 1.6], rot=[0, 30, 0]),
        mesh("Chip", "Gem", "#6A687A", (0.5, 0.4, 0.3), [0.6, 0.5, 0.6], rot=[20, 0, 10])])

write("prefabs/track/Boulder.json", boulder("Boulder"))
write("prefabs/track/Dust.json", burst("Dust", "#D8CBB0C0", "#A89A80A0", count=26, speed=(2, 6), size=(0.6, 1.3), life=(0.6, 1.2),
                                       gravity=-0.05, material="Transparent:#FFFFFF", shape="Cone", size_curve=(0.6, 1.4),
                                       children=[burst("Grit", "#6A5A4A", "#8A7A5A", count=14, speed=(3, 7), size=(0.1, 0.2),
                                                       life=(0.4, 0.8), gravity=1.6, material="#FFFFFF", shape="Cone")]))
