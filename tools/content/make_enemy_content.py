#!/usr/bin/env python3
"""Writes the enemy and explosive prefabs (assets/prefabs/enemies, assets/prefabs/track), the
walker's animation controller and clips, and story levels 4-6 (assets/scenes/Level4-6.json).
Run scripts/content after changing a beat. The levels take their frame (light, camera,
sound, drag surface, interface, finish) from Level 1 as its own generator wrote it, so every story
level is wired the same way; regenerate after that frame changes."""
import json, math, os, sys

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

def particles(name, pos=(0, 0, 0), children=None, **kw):
    c = {"type": "ParticleSystem"}
    c.update(kw)
    return obj(name, pos, comps=[c], children=children)

def burst(name, color, color2, count=24, speed=(3, 7), size=(0.15, 0.35), life=(0.3, 0.7), gravity=0.6, pos=(0, 0, 0),
          shape="Sphere", material="Additive:#FFFFFF", children=None, size_curve=(1, 0.6, 0)):
    return particles(name, pos, children, looping=False, playOnAwake=False, duration=0.5, rateOverTime=0,
                     bursts=[[0, count, 1, 0.1]], startSpeed=list(speed), startSize=list(size), startLifetime=list(life),
                     startColor=color, startColor2=color2, gravityModifier=gravity, shape=shape, simulationSpace="World",
                     sizeOverLifetime=list(size_curve), material=material)

def write(rel, data):
    output.write(rel, data, __file__)

LAYER_ENEMY, LAYER_BULLET, LAYER_RAGDOLL, LAYER_DEBRIS, LAYER_ENEMY_ZONE = 9, 10, 12, 13, 14
FREEZE_X, FREEZE_Y, FREEZE_Z, FREEZE_ROTATION = 2, 4, 8, 112
FREEZE_ALL = FREEZE_X | FREEZE_Y | FREEZE_Z | FREEZE_ROTATION

# ---- explosions ------------------------------------------------------------------------------

def explosion(name, pos, scale=1.0, core=("#FFB23D", "#FF3B1D")):
    """A chunky blast: fireball, a white flash, debris sparks and lingering smoke. The fireball is
    the system the scripts play; its children play with it."""
    s = scale
    fx = burst(name, core[0], core[1], count=int(46 * s), speed=(4 * s, 11 * s), size=(0.4 * s, 1.0 * s), life=(0.35, 0.8),
                 gravity=0.3, pos=pos, children=[
        burst("Flash", "#FFFFFF", "#FFF2C0", count=3, speed=(0, 0.2), size=(3.2 * s, 4.2 * s), life=(0.08, 0.14), gravity=0,
              size_curve=(1, 1.3)),
        burst("Sparks", "#FFF2A0", "#FF8A3D", count=int(26 * s), speed=(7 * s, 15 * s), size=(0.08, 0.18), life=(0.3, 0.7),
              gravity=1.4),
        burst("Chunks", "#3A2A2A", "#6A4A3A", count=int(12 * s), speed=(4 * s, 9 * s), size=(0.15, 0.3), life=(0.6, 1.1),
              gravity=2.0, material="#FFFFFF", size_curve=(1, 1, 0.6)),
        burst("Smoke", "#5A5A66A0", "#9A9AA680", count=int(10 * s), speed=(0.6, 2.2 * s), size=(0.8 * s, 1.6 * s), life=(0.8, 1.4),
              gravity=-0.12, material="Transparent:#FFFFFF", size_curve=(0.6, 1.5))])
    # Waits switched off: an idle system still costs a late update every frame. The scripts that
    # play it switch it on.
    fx["active"] = False
    return fx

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

write("prefabs/enemies/EnemyBullet.json", obj("EnemyBullet", tag="EnemyBullet", layer=LAYER_BULLET, comps=[
    {"type": "Rigidbody", "mass": 0.05, "useGravity": False},
    {"type": "SphereCollider", "isTrigger": True, "radius": 0.2},
    {"type": "Bullet", "_isEnemy": True, "_finishParticles": "EnemyBullet/Impact", "_mainParticles": "EnemyBullet/Glow"}], children=[
    mesh("Core", "Sphere", "Unlit:#FFD0E0", scale=0.2, shadows=False),
    mesh("Halo", "Sphere", "Additive:#FF3B5C", scale=0.42, shadows=False),
    particles("Glow", looping=True, rateOverTime=30, startSpeed=[0, 0.3], startSize=[0.15, 0.3], startLifetime=[0.1, 0.2],
              startColor="#FF3B5C", startColor2="#B03DFF", simulationSpace="World", sizeOverLifetime=[1, 0], material="Additive:#FFFFFF"),
    burst("Impact", "#FFD0E0", "#FF3B5C", count=14, speed=(2, 6), size=(0.1, 0.25), life=(0.15, 0.35), gravity=0.3)]))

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

def rockfall(N, xs, drop_z, height=11):
    """A release line across the road and boulders waiting above the road further on."""
    kids = [obj(f"Rock{k}", (x, height + (k % 2) * 1.5, drop_z + k * 2.5), prefab="prefabs/track/Boulder.json")
            for k, x in enumerate(xs)]
    rel = obj("Release", (0, 1, 0), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [7, 2, 1]},
        {"type": "FallRelease", "_bodies": [f"{N}/Rock{k}" for k in range(len(xs))]}])
    return obj(N, children=[rel] + kids + [
        mesh("Cliff", "Box", "#7A7890", (4.6 * (1 if sum(xs) <= 0 else -1), height / 2 - 0.5, drop_z), [2.2, height + 1, 7])])

# A watchtower with a grenade thrower on top, held up by planks a keg at its foot can blow away.
def tower(N, side):
    sx = side
    pieces, names = [], []
    def piece(nm, pos, size, col):
        names.append(f"{N}/{nm}")
        pieces.append(obj(nm, pos, layer=LAYER_DEBRIS, tag="EnemyPart", comps=[
            {"type": "Rigidbody", "mass": 0.8, "isKinematic": True},
            {"type": "BoxCollider", "size": size}], children=[mesh("Look", "Box", col, scale=size)]))
    wood, dark = "#8A5A3C", "#5A3A2A"
    for i, (px, pz) in enumerate(((-0.9, -0.9), (0.9, -0.9), (-0.9, 0.9), (0.9, 0.9))):
        piece(f"Post{i}", (px, 1.1, pz), [0.25, 2.2, 0.25], dark)
    piece("Deck", (0, 2.3, 0), [2.4, 0.2, 2.4], wood)
    piece("RailB", (0, 2.7, 1.1), [2.4, 0.5, 0.12], wood)
    piece("BraceA", (0, 1.2, -0.95), [1.9, 0.16, 0.12], wood)
    piece("BraceB", (0, 1.2, 0.95), [1.9, 0.16, 0.12], wood)
    enemy_name = f"{N}/Thrower"
    return obj(N, (sx * 4.4, 0, 0), comps=[
        {"type": "Crash", "_crashParts": names, "_enemyDestroyers": [enemy_name], "_mine": f"{N}/Keg", "_force": 5}],
        children=pieces + [obj("Thrower", (0, 2.4, 0), prefab="prefabs/enemies/Thrower.json"),
                           obj("Keg", (-sx * 2.0, 0, -1.8), prefab="prefabs/track/KegPlain.json")])

# ---- levels --------------------------------------------------------------------------------------

PALETTES = {
    "meadow": dict(road="#E8D9B0", edge="#C9B88C", grass="#6BCB4B", sky="#8ED6FF", fog="#E9F7FF", music="MusicMeadow",
                   tree="#3FA34D", tree2="#7BD35A", trunk="#8A5A3C", rock="#A7A3B5"),
    "desert": dict(road="#C98B4F", edge="#A8703C", grass="#F2C46B", sky="#FFD9A0", fog="#FFE9C8", music="MusicDesert",
                   tree="#5FA84A", tree2="#8CC65A", trunk="#7A5232", rock="#D89A5A"),
    "night": dict(road="#2E335E", edge="#FF3EA5", grass="#1B1F3B", sky="#1B1F3B", fog="#2A2F5A", music="MusicNight",
                  tree="#3EF2FF", tree2="#FF3EA5", trunk="#14102A", rock="#3A3F6E"),
}

FRAME = ["Sun", "CameraRig", "Audio", "DragSurface", "Hint", "UI", "StartHero", "Finish"]

def load_frame():
    with open(os.path.join(A, "scenes/Level1.json")) as f:
        doc = json.load(f)
    frame = {o["name"]: o for o in doc["objects"] if o.get("name") in FRAME}
    missing = [n for n in FRAME if n not in frame]
    if missing:
        sys.exit(f"Level1.json has no {missing}: the level frame changed, update FRAME")
    return [frame[n] for n in FRAME]

class Level:
    def __init__(self, index, name, palette, length, spacing=1.0):
        # spacing stretches every crystal line: busy levels carry fewer, so a frame stays cheap.
        self.index, self.name, self.p, self.length, self.spacing = index, name, PALETTES[palette], length, spacing
        self.items, self.gaps, self.n, self.enemies = [], [], {}, 0

    def uid(self, base):
        self.n[base] = self.n.get(base, 0) + 1
        return f"{base}{self.n[base]}"

    def put(self, prefab, x, z, y=0.0, name=None, **extra):
        base = prefab.split("/")[-1]
        o = {"prefab": f"prefabs/{prefab}.json", "name": name or self.uid(base), "position": [x, y, z]}
        o.update(extra)
        self.items.append(o)
        return o

    def enemy(self, kind, x, z, **comps):
        self.enemies += 1
        o = self.put(f"enemies/{kind}", x, z, 0.0 if kind == "Walker" else 0.0)
        if comps:
            o["components"] = [dict({"type": t}, **f) for t, f in comps.items()]
        return o

    def crystals(self, z0, z1, xs, step=3.0, kind="Crystal"):
        step *= self.spacing
        z, i = z0, 0
        while z <= z1:
            x = xs(i, z) if callable(xs) else xs
            self.put(f"level/{kind}", round(x, 2), round(z, 2), 1.0)
            z += step
            i += 1

    def gap(self, z0, z1):
        self.gaps.append((z0, z1))
        self.put("level/Ramp", 0, z0 - 2.6)
        self.put("level/KillVolume", 0, (z0 + z1) / 2, -3, scale=[1, 1, (z1 - z0) + 6])

    def tower(self, side, z):
        self.enemies += 1
        t = tower(self.uid("Tower"), side)
        t["position"][2] = z
        self.items.append(t)

    def rockfall(self, xs, release_z, drop_ahead=24):
        r = rockfall(self.uid("Rockfall"), xs, drop_ahead)
        r["position"] = [0, 0, release_z]
        self.items.append(r)

    def scenery(self):
        out, rng = [], self.index * 7919
        def rnd():
            nonlocal rng
            rng = (rng * 1103515245 + 12345) % 2147483648
            return rng / 2147483648
        z = -20
        while z < self.length + 60:
            for side in (-1, 1):
                x = side * (7 + rnd() * 14)
                kind = rnd()
                nm = self.uid("Tree" if kind < 0.55 else "Rock" if kind < 0.85 else "Spire")
                if kind < 0.55:
                    h = 1.6 + rnd() * 1.8
                    crown = self.p["tree"] if rnd() < 0.5 else self.p["tree2"]
                    out.append(obj(nm, (x, 0, z + rnd() * 8), children=[
                        mesh("Trunk", "Cylinder", self.p["trunk"], (0, h * 0.35, 0), [0.35, h * 0.7, 0.35]),
                        mesh("Crown", "Cone" if rnd() < 0.6 else "Gem", crown, (0, h * 0.9, 0), [1.6, h, 1.6])]))
                elif kind < 0.85:
                    s = 0.6 + rnd() * 1.3
                    out.append(mesh(nm, "Gem", self.p["rock"], (x, s * 0.3, z), [s * 1.4, s, s * 1.2], rot=[0, rnd() * 90, 0]))
                else:
                    h = 3 + rnd() * 4
                    out.append(mesh(nm, "Cone", self.p["rock"], (x * 1.2, h / 2, z), [1.4, h, 1.4]))
            z += 9
        return out

    def road(self):
        cuts = sorted(self.gaps)
        pieces, start = [], -30.0
        for (a, b) in cuts + [(self.length + 40, None)]:
            pieces.append((start, a))
            start = b if b is not None else start
        out = []
        for k, (a, b) in enumerate(pieces):
            L, c = b - a, (a + b) / 2
            out.append(obj(f"Road{k + 1}", (0, -0.5, c), tag="Road", comps=[{"type": "BoxCollider", "size": [6, 1, L]}], children=[
                mesh("Surface", "Box", self.p["road"], (0, 0, 0), [6, 1, L], shadows=False),
                mesh("EdgeL", "Box", self.p["edge"], (-3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
                mesh("EdgeR", "Box", self.p["edge"], (3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
                mesh("Lane", "Box", "Unlit:#FFFFFF", (0, 0.505, 0), [0.12, 0.01, L], shadows=False)]))
        for (a, b) in cuts:
            out.append(mesh(self.uid("Pit"), "Box", "#14102A", (0, -4, (a + b) / 2), [8, 4, b - a + 2], shadows=False))
        for side in (-1, 1):
            out.append(mesh(f"Grass{'L' if side < 0 else 'R'}", "Box", self.p["grass"], (side * 23.3, -0.55, self.length / 2),
                            [40, 1, self.length + 200], shadows=False))
        return out

    def build(self):
        frame = json.loads(json.dumps(load_frame()))
        for o in frame:
            if o["name"] == "Finish":
                o["position"] = [0, 0, self.length]
            for c in o.get("components", []):
                if c["type"] == "Camera":
                    c["backgroundColor"], c["fogColor"] = self.p["sky"], self.p["fog"]
            if o["name"] == "Audio":
                for ch in o.get("children", []):
                    for c in ch.get("components", []):
                        if ch["name"] == "Music":
                            c["clip"] = self.p["music"]
        objects = frame + self.road() + self.scenery() + self.items
        write(f"scenes/Level{self.index}.json", {"name": self.name, "objects": objects})
        print(f"Level {self.index}: {self.length} units, {self.enemies} enemies, "
              f"{sum(1 for o in self.items if o.get('prefab', '').endswith('/Crystal.json'))} crystals")

def zig(amp, period, phase=0):
    return lambda i, z: amp * math.sin((z / period + phase) * 2 * math.pi)

def side(a):
    return lambda i, z: a if i % 2 else -a

# Level 4: the first real enemies. Standing shooters to line up with, a mine slalom, a keg
# cluster that takes a walker with it, walkers that follow the hero, falling rocks, a tower.
L = Level(4, "Level 4", "meadow", 820)
L.crystals(20, 60, 0)
L.enemy("Shooter", -1.2, 100)
L.enemy("Shooter", 1.4, 118)
L.crystals(76, 96, zig(1.2, 20), step=2.5)
L.crystals(135, 170, zig(2.0, 35))
for k, z in enumerate(range(195, 256, 12)):
    L.put("track/Mine", -1.3 if k % 2 else 1.3, z)
L.crystals(192, 258, lambda i, z: (1.3 if ((z - 189) // 12) % 2 else -1.3), step=4)
for x, z in ((-1.0, 292), (0.2, 294), (1.3, 291), (-0.4, 296.5)):
    L.put("track/Keg", x, z)
L.enemy("Walker", 0.3, 299)
L.crystals(306, 330, 0, step=3)
L.enemy("Walker", -2.0, 365)
L.enemy("Walker", 2.0, 380, EnemyMoverLogic={"_shiftX": 0.8})
L.crystals(340, 360, side(1.8), step=4)
L.gap(425, 434)
L.crystals(420, 440, 0, step=3)
L.put("level/Heart", 1.5, 470, 1.0)
L.enemy("Shooter", 0, 515)
L.enemy("Walker", -1.8, 530)
L.put("track/Keg", 1.8, 505)
L.crystals(480, 505, zig(1.6, 25), step=3)
L.rockfall([-1.8, 1.9, -2.2], 560)
L.crystals(570, 610, 0, step=2.5)
L.put("level/ElectroCrystal", -2, 630, 1.0); L.put("level/ElectroCrystal", 2, 640, 1.0)
L.tower(1, 690)
L.crystals(650, 680, 2.2, step=3)
L.put("level/ShieldPickup", 0, 705, 1.0)
L.enemy("Shooter", -1.6, 745)
L.enemy("Shooter", 1.6, 752)
L.crystals(760, 810, zig(1.4, 25), step=2.5)
L.build()

# Level 5: volleys and grenades. Volley shooters guard the middle, throwers lob grenades where
# the hero is heading, mines and kegs crowd the lanes between them.
L = Level(5, "Level 5", "desert", 900, spacing=1.3)
L.crystals(20, 60, zig(1.8, 40))
L.enemy("VolleyShooter", 0, 110)
L.crystals(80, 104, side(2.2), step=3)
L.put("track/Keg", -2.0, 140); L.put("track/Keg", -1.0, 141.5)
L.enemy("Thrower", 1.6, 150)
L.crystals(120, 160, 1.6, step=3)
for k, z in enumerate(range(185, 245, 10)):
    L.put("track/Mine", (-1.6, 0, 1.6)[k % 3], z)
L.crystals(182, 246, lambda i, z: (0.8, -0.8, 2.4)[int((z - 180) // 10) % 3], step=3.3)
L.enemy("Walker", -1.5, 280)
L.enemy("Walker", 1.5, 290, EnemyMoverLogic={"_shiftX": -1.0})
L.enemy("Shooter", 0, 305)
L.crystals(260, 300, zig(2.0, 40), step=3)
L.gap(340, 350)
L.crystals(336, 354, 0, step=3)
L.put("level/Rate2X", 0, 375, 1.0)
L.enemy("VolleyShooter", -1.4, 410)
L.enemy("VolleyShooter", 1.4, 425)
L.crystals(385, 400, 0, step=2.5)
L.tower(-1, 470)
L.crystals(440, 465, -2.0, step=3)
L.put("level/Heart", 0, 495, 1.0)
L.rockfall([-0.8, 2.0, -2.3, 0.9], 520)
L.crystals(530, 575, zig(1.8, 22), step=3)
for x, z in ((-1.5, 602), (-0.5, 604), (0.6, 601), (1.6, 603.5), (0.1, 607)):
    L.put("track/Keg", x, z)
L.enemy("Walker", -1.0, 610); L.enemy("Walker", 1.0, 611)
L.crystals(615, 640, 0, step=2.5)
L.enemy("Thrower", -1.8, 690)
L.enemy("Shooter", 1.8, 700)
L.crystals(655, 685, side(1.5), step=3)
L.put("level/ElectroCrystal", 0, 725, 1.0)
L.enemy("Walker", 0, 760, EnemyMoverLogic={"_shiftX": 0.6})
L.enemy("VolleyShooter", -1.6, 790)
L.put("level/ShieldPickup", 1.5, 800, 1.0)
L.crystals(810, 890, zig(1.5, 30), step=2.5)
L.build()

# Level 6: everything at once, faster beats, two towers and a long gauntlet to the finish.
L = Level(6, "Level 6", "night", 980, spacing=1.4)
L.crystals(20, 55, 0, step=2.5)
L.enemy("Walker", -1.4, 95); L.enemy("Walker", 1.4, 100)
L.put("track/Keg", 0, 92)
L.crystals(65, 90, zig(1.5, 25))
L.tower(1, 150)
L.enemy("VolleyShooter", -1.0, 165)
L.crystals(120, 145, -1.8, step=3)
for k, z in enumerate(range(195, 280, 11)):
    L.put("track/Mine", (1.6, 0, -1.6)[k % 3], z)
L.crystals(190, 280, lambda i, z: (-0.8, 0.8, -2.4)[int((z - 190) // 11) % 3], step=3)
L.enemy("Thrower", 0, 310)
L.enemy("Shooter", -1.8, 320); L.enemy("Shooter", 1.8, 328)
L.crystals(285, 305, side(2.0), step=3)
L.gap(360, 370)
L.crystals(356, 374, 0, step=3)
L.rockfall([-2.0, 0.2, 2.2], 395, 26)
L.crystals(400, 440, lambda i, z: -1.0 if z < 420 else 1.1, step=3)
L.put("level/Heart", 0, 455, 1.0)
for x, z in ((-1.8, 482), (-0.7, 480), (0.5, 483), (1.6, 481), (-0.1, 486), (1.0, 487.5)):
    L.put("track/Keg", x, z)
L.enemy("VolleyShooter", 0, 492)
L.enemy("Walker", -1.6, 500); L.enemy("Walker", 1.6, 504)
L.crystals(505, 535, zig(2.0, 30), step=3)
L.tower(-1, 570)
L.enemy("Thrower", 1.6, 585)
L.crystals(545, 565, 2.0, step=3)
L.put("level/Rate2X", 0, 600, 1.0)
L.enemy("Shooter", -1.2, 640); L.enemy("VolleyShooter", 1.2, 650)
L.enemy("Walker", 0, 665, EnemyMoverLogic={"_shiftX": -0.7})
L.crystals(610, 635, 0, step=2.5)
L.gap(700, 710)
L.crystals(696, 714, 0, step=3)
for k, z in enumerate(range(735, 790, 11)):
    L.put("track/Mine", 1.6 if k % 2 else -1.6, z)
L.crystals(732, 792, lambda i, z: (-1.6 if ((z - 729) // 11) % 2 else 1.6), step=3.5)
L.put("level/ShieldPickup", 0, 805, 1.0)
L.enemy("Thrower", -1.5, 845); L.enemy("Thrower", 1.5, 850)
L.enemy("VolleyShooter", 0, 870)
L.put("level/ElectroCrystal", -2, 880, 1.0); L.put("level/ElectroCrystal", 2, 885, 1.0)
L.enemy("Walker", -1.0, 905); L.enemy("Walker", 1.0, 910)
L.crystals(915, 970, zig(1.6, 28), step=2.5)
L.build()
print("content written")
