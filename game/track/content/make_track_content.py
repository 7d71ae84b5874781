#!/usr/bin/env python3
"""Writes the drone, the moving track pieces, the platform chain section, the aircraft and its
flight section (assets/prefabs/enemies/Drone.json, assets/prefabs/track/*), the flight timelines
(assets/anims/Flight*.timeline.json) and story levels 7-9 (assets/scenes/Level7-9.json). Run
from the repository root after changing a piece or a beat. The levels take their frame (light,
camera, sound, drag surface, interface, finish) from Level 1 as its own generator wrote it."""
import json, math, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
A = os.path.join(ROOT, "assets")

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

def explosion(name, pos, scale=1.0, core=("#FFB23D", "#FF3B1D")):
    s = scale
    fx = burst(name, core[0], core[1], count=int(40 * s), speed=(4 * s, 10 * s), size=(0.4 * s, 1.0 * s), life=(0.35, 0.8),
               gravity=0.3, pos=pos, children=[
        burst("Flash", "#FFFFFF", "#FFF2C0", count=3, speed=(0, 0.2), size=(3.0 * s, 4.0 * s), life=(0.08, 0.14), gravity=0,
              size_curve=(1, 1.3)),
        burst("Sparks", "#FFF2A0", "#3EF2FF", count=int(24 * s), speed=(7 * s, 14 * s), size=(0.08, 0.18), life=(0.3, 0.7),
              gravity=1.4),
        burst("Chunks", "#2E2240", "#5A3D7A", count=int(10 * s), speed=(4 * s, 9 * s), size=(0.15, 0.3), life=(0.6, 1.1),
              gravity=2.0, material="#FFFFFF", size_curve=(1, 1, 0.6)),
        burst("Smoke", "#5A5A66A0", "#9A9AA680", count=int(8 * s), speed=(0.6, 2.0 * s), size=(0.7 * s, 1.4 * s), life=(0.7, 1.2),
              gravity=-0.12, material="Transparent:#FFFFFF", size_curve=(0.6, 1.5))])
    # Waits switched off: the death switches it on.
    fx["active"] = False
    return fx

def write(rel, data):
    path = os.path.join(A, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

LAYER_PLAYER, LAYER_ENEMY, LAYER_BULLET, LAYER_DEBRIS, LAYER_ENEMY_ZONE = 8, 9, 10, 13, 14
FREEZE_ROTATION = 112
FREEZE_ALL = 126

# ---- drone -----------------------------------------------------------------------------------
# A small quad-rotor: a faceted violet hull with a glowing red eye and a gun under its nose, both
# looking back along -z at the hero who comes from behind; four arms with spinning rotor discs.

def hp_bar(N, owner, lives, y):
    return obj("HP", (0, y, 0), comps=[
        {"type": "Slider", "minValue": 0, "maxValue": lives, "value": lives, "wholeNumbers": True, "interactable": False},
        {"type": "HPBar", "_destroyer": owner, "_hpSlider": N + "/HP"},
        {"type": "HPBarView", "_slider": N + "/HP", "_fill": N + "/HP/FillPivot"}], children=[
        mesh("Back", "Box", "Unlit:#1B1F3B", (0, 0, 0), [0.9, 0.12, 0.04], shadows=False),
        obj("FillPivot", (-0.41, 0, 0.03), children=[mesh("Fill", "Box", "Unlit:#FF3B5C", (0.41, 0, 0), [0.82, 0.08, 0.04], shadows=False)])])

def drone(N="Drone", lives=2, fly_x=2.0):
    B = N + "/Body"
    hull, dark, accent = "#4A2E7A", "#221A3A", "#FF3EA5"
    rotors = []
    for i, (x, z) in enumerate(((-0.62, -0.62), (0.62, -0.62), (-0.62, 0.62), (0.62, 0.62))):
        rotors.append(mesh(f"Arm{i}", "Box", dark, (x / 2, 0.05, z / 2), [0.12, 0.08, 0.9], rot=[0, 45 if x * z > 0 else -45, 0]))
        rotors.append(obj(f"Rotor{i}", (x, 0.16, z), comps=[{"type": "Rotator", "_speed": 31 if i % 2 else -29, "_axis": 0}], children=[
            mesh("Hub", "Cylinder", dark, scale=[0.14, 0.12, 0.14]),
            mesh("Blade", "Box", "#C8C0E8", (0, 0.06, 0), [0.7, 0.02, 0.09], shadows=False),
            mesh("Disc", "Cylinder", "Additive:#7A5AFF", (0, 0.05, 0), [0.72, 0.01, 0.72], shadows=False)]))
    model = [mesh("Hull", "Gem", hull, (0, 0, 0), [0.85, 0.42, 1.0]),
             mesh("Top", "Sphere", dark, (0, 0.16, 0.08), [0.5, 0.22, 0.55]),
             mesh("Fin", "Box", accent, (0, 0.22, 0.42), [0.06, 0.22, 0.3]),
             mesh("Eye", "Sphere", "Unlit:#FF3B5C", (0, 0.02, -0.44), [0.26, 0.16, 0.12], shadows=False),
             mesh("EyeGlow", "Sphere", "Additive:#FF5A7A", (0, 0.02, -0.48), [0.42, 0.3, 0.1], shadows=False),
             mesh("Stripe", "Box", accent, (0, -0.02, 0), [0.9, 0.05, 0.2]),
             mesh("Thruster", "Cylinder", "Additive:#3EF2FF", (0, -0.22, 0.1), [0.3, 0.04, 0.3], shadows=False)] + rotors
    gun = obj("GunMount", (0, -0.26, -0.75), comps=[
        {"type": "Gun", "_bullet": "@prefabs/enemies/EnemyBullet.json", "_muzzleFlash": B + "/GunMount/Muzzle/Flash",
         "_bulletVelocity": 13, "_bulletLifeTime": 3.0, "_muzzlePoint": B + "/GunMount/Muzzle",
         "_backPoint": B + "/GunMount/Back", "_audio": B + "/GunMount"},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.35}], children=[
        mesh("Barrel", "Box", "#30343F", (0, 0, 0.2), [0.1, 0.1, 0.4]),
        obj("Back", (0, 0, 0.2)),
        obj("Muzzle", (0, 0, -0.2), children=[
            particles("Flash", looping=False, playOnAwake=False, duration=0.1, rateOverTime=0, bursts=[[0, 8, 1, 0.1]],
                      startSpeed=[1, 3], startSize=[0.2, 0.4], startLifetime=[0.05, 0.1], startColor="#FFD0E0",
                      startColor2="#FF3B5C", shape="Cone", shapeAngle=18, material="Additive:#FFFFFF")])])
    body = obj("Body", tag="Enemy", layer=LAYER_ENEMY, comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.5, 0.6, 1.4]},
        {"type": "DroneDestroyer", "_countLifes": lives, "_animator": B},
        {"type": "DroneAnimator", "_boomParticles": N + "/Boom", "_destroyObj": N, "_sourseExplouseion": N + "/BoomSound"},
        {"type": "DroneShooter", "_gun": B + "/GunMount"}],
        children=[obj("Model", children=model), gun, hp_bar(B, B, lives, 0.7)])
    # The zone reaches back and down from the drone: the hero below and behind wakes it.
    zone = obj("Zone", layer=LAYER_ENEMY_ZONE, comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, -3.5, -8], "size": [12, 12, 12]},
        {"type": "Trigger", "triggerables": [N, B], "index": 0}])
    return obj(N, layer=LAYER_ENEMY, comps=[
        {"type": "Rigidbody", "mass": 0.5, "useGravity": False, "constraints": FREEZE_ROTATION},
        {"type": "DroneMover", "_trigger": N + "/Zone", "_flyDistanceX": fly_x, "_flyDiapasoneY": 1}],
        children=[body, zone, explosion("Boom", (0, 0, 0), 0.8, ("#FFB23D", "#FF3EA5")),
                  obj("BoomSound", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.85}])])

write("prefabs/enemies/Drone.json", drone())

# ---- moving track pieces ---------------------------------------------------------------------
# Hazards zap: their volumes carry the "Mine" tag, which costs the hero one life per touch.

STEEL, DARK, ZAP, WARN = "#8C9BB5", "#30343F", "Additive:#FF3B5C", "#FFD23D"

# A charged block sliding from side to side across the road.
write("prefabs/track/SwingBlock.json", obj("SwingBlock", comps=[
    {"type": "ObjectMover", "_speedMove": 1.6, "_diapazon": 2.0, "_axist": 0}], children=[
    obj("Zap", (0, 1.0, 0), tag="Mine", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [1.3, 2.0, 0.9]}]),
    mesh("Block", "Box", STEEL, (0, 1.0, 0), [1.2, 1.9, 0.8]),
    mesh("StripeA", "Box", WARN, (0, 1.5, -0.41), [1.22, 0.18, 0.02], shadows=False),
    mesh("StripeB", "Box", WARN, (0, 0.6, -0.41), [1.22, 0.18, 0.02], shadows=False),
    mesh("Coil", "Cylinder", ZAP, (0, 2.05, 0), [0.5, 0.2, 0.5], shadows=False),
    mesh("Glow", "Sphere", ZAP, (0, 1.05, -0.42), [0.5, 0.5, 0.06], shadows=False)]))

# A beam spinning over a post in the middle of the road: the road's edges stay clear.
write("prefabs/track/Spinner.json", obj("Spinner", children=[
    mesh("Post", "Cylinder", DARK, (0, 0.55, 0), [0.5, 1.1, 0.5]),
    mesh("Cap", "Sphere", ZAP, (0, 1.15, 0), 0.45, shadows=False),
    obj("Beam", (0, 0.9, 0), comps=[{"type": "Rotator", "_speed": 2.2, "_axis": 0}], children=[
        obj("Zap", tag="Mine", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [4.2, 0.6, 0.5]}]),
        mesh("Bar", "Box", STEEL, scale=[4.2, 0.3, 0.3]),
        mesh("TipL", "Box", WARN, (-1.95, 0, 0), [0.32, 0.34, 0.34]),
        mesh("TipR", "Box", WARN, (1.95, 0, 0), [0.32, 0.34, 0.34]),
        mesh("Arc", "Box", ZAP, (0, 0.2, 0), [3.6, 0.06, 0.06], shadows=False)])]))

# A gate over half the road that drops and rises: pass beside it, or under it while it is up.
def bob_gate(N, side):
    return obj(N, children=[
        mesh("PostOut", "Box", DARK, (side * 3.3, 2.0, 0), [0.4, 4.0, 0.4]),
        mesh("PostIn", "Box", DARK, (side * 0.1, 2.0, 0), [0.3, 4.0, 0.3]),
        obj("Bar", (side * 1.7, 0.9, 0), comps=[{"type": "PhysicMover", "_distance": 2.6, "_timeMove": 1.1}], children=[
            obj("Zap", tag="Mine", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [3.0, 0.9, 0.6]}]),
            mesh("Slab", "Box", STEEL, scale=[3.0, 0.8, 0.5]),
            mesh("Edge", "Box", ZAP, (0, -0.42, 0), [3.0, 0.06, 0.52], shadows=False),
            mesh("Warn", "Box", WARN, (0, 0, -0.26), [2.0, 0.2, 0.02], shadows=False)])])

write("prefabs/track/BobGateL.json", bob_gate("BobGateL", -1))
write("prefabs/track/BobGateR.json", bob_gate("BobGateR", 1))

# A floating pad bobbing over a pit, a stepping stone the hero runs across.
write("prefabs/track/BobPad.json", obj("BobPad", tag="Road", comps=[
    {"type": "BoxCollider", "size": [6, 0.6, 8]}, {"type": "PhysicMover", "_distance": 0.5, "_timeMove": 1.3}], children=[
    mesh("Deck", "Box", "#B8A8E8", scale=[6, 0.6, 8], shadows=False),
    mesh("RimL", "Box", "Unlit:#3EF2FF", (-3.05, 0.05, 0), [0.12, 0.62, 8], shadows=False),
    mesh("RimR", "Box", "Unlit:#3EF2FF", (3.05, 0.05, 0), [0.12, 0.62, 8], shadows=False),
    mesh("Under", "Cone", "#5A4A8A", (0, -1.0, 0), [3, 1.5, 4], rot=[180, 0, 0])]))

# Ramp arrows that light in turn: three chevrons up the slope.
def ramp_arrows(N, y0=0.52, z0=-0.9, rot=-13):
    arrows, names = [], []
    for i in range(3):
        z = z0 + i * 0.9
        y = y0 + (z - z0) * math.tan(math.radians(-rot)) * 0.9
        nm = f"Arrow{i}"
        names.append(f"{N}/Arrows/{nm}")
        arrows.append(mesh(nm, "Cone", "#8A5A3C", (0, y, z), [0.7, 0.6, 0.08], rot=[77, 0, 0], shadows=False))
    return obj("Arrows", comps=[{"type": "TramplinAnimator", "_defMaterial": "#8A5A3C", "_animMaterial": "Unlit:#FFF2A0",
                                 "_arrowObjects": names, "_deltaTime": 0.16}], children=arrows)

# ---- platform chain --------------------------------------------------------------------------
# One section of 30 units over the void: a deck, a rail each side, a kill volume below, a few
# crystals and a sliding block. Its generator copies the section itself 30 units on.
SECTION = 30

def section(N="PlatformSection"):
    crystals = [obj(f"Crystal{k}", (x, 1.0, z), prefab="prefabs/level/Crystal.json")
                for k, (x, z) in enumerate(((-1.6, 6), (-1.6, 9), (1.6, 21), (1.6, 24)))]
    return obj(N, comps=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0.5], "size": [7, 3, 1]},
        {"type": "PlatformGenerator", "_generationObject": ".", "_deltaZPosition": SECTION}], children=[
        obj("Deck", (0, -0.5, SECTION / 2), tag="Road", comps=[{"type": "BoxCollider", "size": [6, 1, SECTION]}], children=[
            mesh("Surface", "Box", "#9A8AD0", scale=[6, 1, SECTION], shadows=False),
            mesh("Seam", "Box", "Unlit:#3EF2FF", (0, 0.505, -SECTION / 2 + 0.2), [6, 0.01, 0.3], shadows=False),
            mesh("Lane", "Box", "Unlit:#FFFFFF", (0, 0.505, 0), [0.12, 0.01, SECTION - 2], shadows=False),
            mesh("RailL", "Box", "#3A3F6E", (-3.15, 0.35, 0), [0.3, 0.7, SECTION], shadows=False),
            mesh("RailR", "Box", "#3A3F6E", (3.15, 0.35, 0), [0.3, 0.7, SECTION], shadows=False),
            mesh("Keel", "Cone", "#5A4A8A", (0, -2.0, 0), [4, 3, SECTION * 0.8], rot=[180, 0, 0], shadows=False)]),
        obj("Void", (0, -6, SECTION / 2), tag="Dead", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [40, 2, SECTION]}]),
        obj("Block", (0, 0, SECTION / 2), prefab="prefabs/track/SwingBlock.json")] + crystals)

write("prefabs/track/PlatformSection.json", section())

# ---- aircraft and flight section ---------------------------------------------------------------
# The section: a start trigger with PlaneMode, the parked aircraft, the flight camera on it, the
# joystick on its own canvas (bottom centre, where the thumb is), the corridor walls, and the
# timeline that switches the cameras, seats the hero and lands it.

def aircraft(N):
    body, wing, trim = "#FFFFFF", "#FF8A3D", "#2F7BFF"
    trail = lambda nm, x: particles(nm, (x, 0.05, -0.5), looping=True, playOnAwake=True, rateOverTime=36, startSpeed=[0, 0.4],
                                    startSize=[0.18, 0.32], startLifetime=[0.5, 0.8], startColor="#FFFFFF",
                                    startColor2="#9FF0FF", shape="Sphere", shapeRadius=0.05, simulationSpace="World",
                                    sizeOverLifetime=[1, 0.2], material="Additive:#FFFFFF")
    return obj("Model", children=[
        mesh("Fuselage", "Capsule", body, (0, 0, 0.1), [0.7, 0.6, 2.6], rot=[90, 0, 0]),
        mesh("Nose", "Cone", trim, (0, 0, 1.45), [0.5, 0.5, 0.5], rot=[90, 0, 0]),
        mesh("WingL", "Box", wing, (-1.3, -0.05, 0.2), [2.0, 0.1, 0.8], rot=[0, 0, 6]),
        mesh("WingR", "Box", wing, (1.3, -0.05, 0.2), [2.0, 0.1, 0.8], rot=[0, 0, -6]),
        mesh("TipL", "Box", trim, (-2.3, 0.05, 0.2), [0.12, 0.3, 0.6]),
        mesh("TipR", "Box", trim, (2.3, 0.05, 0.2), [0.12, 0.3, 0.6]),
        mesh("Tail", "Box", wing, (0, 0.35, -1.05), [0.1, 0.6, 0.5]),
        mesh("Stab", "Box", wing, (0, 0.1, -1.1), [1.2, 0.08, 0.4]),
        mesh("Cockpit", "Sphere", "Additive:#9FE8FF", (0, 0.32, 0.55), [0.5, 0.3, 0.7], shadows=False),
        obj("Prop", (0, 0, 1.72), comps=[{"type": "Rotator", "_speed": 40, "_axis": 2}], children=[
            mesh("Blade", "Box", "#30343F", scale=[1.4, 0.12, 0.04]), mesh("Hub", "Sphere", trim, scale=0.2)]),
        trail("TrailL", -2.3), trail("TrailR", 2.3),
        particles("Exhaust", (0, 0, -1.2), looping=True, playOnAwake=True, rateOverTime=30, startSpeed=[0.5, 1.5],
                  startSize=[0.25, 0.5], startLifetime=[0.3, 0.6], startColor="#FFD23D", startColor2="#FF6A3D", shape="Cone",
                  shapeAngle=10, simulationSpace="World", sizeOverLifetime=[1, 0], material="Additive:#FFFFFF")])

def joystick_ui(N):
    J = N + "/Stick/Joystick"
    return obj("Stick", comps=[{"type": "Canvas", "sortingOrder": 11}], children=[
        obj("Joystick", active=False, comps=[
            {"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [340, 340], "anchoredPosition": [0, 300]},
            {"type": "Image", "sprite": "Circle", "color": "#1B1F3B70"},
            {"type": "Joystick", "handleRange": 1, "deadZone": 0.05, "handle": J + "/Handle"}], children=[
            obj("Ring", comps=[{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                               {"type": "Image", "sprite": "Ring", "color": "#FFFFFFB0", "raycastTarget": False}]),
            obj("Handle", comps=[{"type": "RectLayout", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [150, 150]},
                                 {"type": "Image", "sprite": "Circle", "color": "#FFFFFFE0", "raycastTarget": False}]),
            obj("Hint", comps=[{"type": "RectLayout", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [700, 90],
                                "anchoredPosition": [0, 70]},
                               {"type": "Text", "text": "steer the plane", "fontSize": 54, "bold": True, "shadow": True}])])])

def flight(N, length, speed=22.0):
    """A flight section `length` units long from its start; returns (object, timeline name, duration)."""
    duration = round(length / speed, 2)
    tl = N
    plane = N + "/Plane"
    walls = [obj(nm, pos, comps=[{"type": "BoxCollider", "size": size}]) for nm, pos, size in (
        ("WallL", (-8.0, 7, length / 2 + 10), [2, 16, length + 20]),
        ("WallR", (8.0, 7, length / 2 + 10), [2, 16, length + 20]),
        ("Ceiling", (0, 14.0, length / 2 + 10), [18, 2, length + 20]))]
    objs = obj(N, comps=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [7, 3, 1]},
        {"type": "PlaneMode", "_joystick": N + "/Stick/Joystick", "_startCamera": "CameraRig", "_planeCamera": N + "/PlaneCamera",
         "_timeLine": N, "_planeMover": plane},
        {"type": "TimelinePlayer", "timeline": tl, "playOnAwake": False},
        {"type": "FlightSection", "_timeLine": N, "_planeMover": plane, "_seat": plane + "/Seat", "_landHeight": 1.0},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.6}],
        children=[
        # On the debris layer: the hero riding it and the hero's bullets pass, the road, walls and drones meet it.
        obj("Plane", (0, 1.0, 1.2), layer=LAYER_DEBRIS, comps=[
            {"type": "Rigidbody", "mass": 2, "useGravity": False, "constraints": FREEZE_ROTATION},
            {"type": "BoxCollider", "center": [0, -0.1, 0.2], "size": [4.4, 0.8, 3.2]},
            {"type": "PlaneMover", "_joystick": N + "/Stick/Joystick", "_speed": speed}], children=[
            aircraft(plane), obj("Seat", (0, 0.95, -0.1))]),
        # Beside the aircraft, not on it: the camera must not roll with the bank.
        obj("PlaneCamera", (0, 4.2, -9.8), rot=[10, 0, 0], comps=[
            {"type": "PlaneCamera", "_target": plane, "_offset": [0, 3.2, -11]},
            {"type": "Camera", "fieldOfView": 60, "backgroundColor": "#8ED6FF", "fog": True, "fogColor": "#E9F7FF",
             "fogStart": 40, "fogEnd": 130, "farClipPlane": 160},
            {"type": "AudioListener"}]),
        joystick_ui(N)] + walls)
    end = duration
    timeline = {"duration": end, "wrap": "hold", "tracks": [
        {"type": "activation", "target": "/CameraRig", "ranges": [[end - 0.02, end]]},
        {"type": "activation", "target": "PlaneCamera", "ranges": [[0, end - 0.02]]},
        {"type": "activation", "target": "Plane", "ranges": [[0, end - 0.02]]},
        {"type": "activation", "target": "Stick/Joystick", "ranges": [[0, end - 0.02]]},
        {"type": "audio", "clips": [{"t": 0.05, "clip": "JetPack", "volume": 0.7}]},
        {"type": "signal", "signals": [{"t": 0.05, "name": "Board"}, {"t": end - 0.3, "name": "Land"}]}]}
    write(f"anims/{tl}.timeline.json", timeline)
    return objs, duration * speed


# A cross of charged bars turning in the air: fly through a gap between its arms.
write("prefabs/track/AirSpinner.json", obj("AirSpinner", comps=[{"type": "Rotator", "_speed": 1.6, "_axis": 2}], children=[
    mesh("Hub", "Sphere", DARK, scale=0.8),
    mesh("Core", "Sphere", ZAP, scale=0.5, shadows=False)] + [
    obj(f"Arm{k}", rot=[0, 0, k * 90], children=[
        obj("Zap", (1.6, 0, 0), tag="Mine", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [2.6, 0.5, 0.5]}]),
        mesh("Bar", "Box", STEEL, (1.6, 0, 0), [2.6, 0.3, 0.3]),
        mesh("Tip", "Box", WARN, (2.9, 0, 0), [0.3, 0.36, 0.36])]) for k in range(4)]))

# A ring to steer through, a crystal at its heart.
write("prefabs/track/SkyRing.json", obj("SkyRing", children=[
    mesh("Ring", "Ring", "Additive:#FFD23D", scale=3.0, shadows=False),
    mesh("Rim", "Ring", "Unlit:#FF8A3D", scale=3.2, shadows=False),
    obj("Crystal", prefab="prefabs/level/Crystal.json")]))

# Over the landing: drones still chasing the hero fly into it and burst; the hero runs under it.
write("prefabs/track/DroneGate.json", obj("DroneGate", children=[
    mesh("PostL", "Box", "#3A3F6E", (-7.5, 4.5, 0), [1, 9, 1]),
    mesh("PostR", "Box", "#3A3F6E", (7.5, 4.5, 0), [1, 9, 1]),
    obj("Beam", (0, 7.4, 0), comps=[{"type": "BoxCollider", "size": [15, 4.6, 1.2]}], children=[
        mesh("Look", "Box", "#5A4A8A", scale=[15, 4.6, 1.2]),
        mesh("Lights", "Box", "Unlit:#3EF2FF", (0, -2.2, -0.62), [14, 0.2, 0.04], shadows=False)])]))

# ---- levels --------------------------------------------------------------------------------------

PALETTES = {
    "meadow": dict(road="#E8D9B0", edge="#C9B88C", grass="#6BCB4B", sky="#8ED6FF", fog="#E9F7FF", music="MusicMeadow",
                   tree="#3FA34D", tree2="#7BD35A", trunk="#8A5A3C", rock="#A7A3B5"),
    "snow": dict(road="#B8D4E8", edge="#9ABCD6", grass="#F4FAFF", sky="#DDEBFF", fog="#EEF5FF", music="MusicSnow",
                 tree="#2F7A5A", tree2="#4FA37A", trunk="#6A4A3A", rock="#C8D6E6"),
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

def zig(amp, period, phase=0):
    return lambda i, z: amp * math.sin((z / period + phase) * 2 * math.pi)

def side(a):
    return lambda i, z: a if i % 2 else -a

class Level:
    """A story level. Beats past the platform chain ride in one group the chain carries forward."""
    def __init__(self, index, name, palette, length, spacing=1.0):
        self.index, self.name, self.p, self.length, self.spacing = index, name, PALETTES[palette], length, spacing
        self.items, self.beyond, self.gaps, self.n, self.enemies = [], [], [], {}, 0
        self.chain_z = None
        self.flights = 0

    def uid(self, base):
        self.n[base] = self.n.get(base, 0) + 1
        return f"{base}{self.n[base]}"

    def add(self, o, z):
        (self.beyond if self.chain_z is not None and z >= self.chain_z else self.items).append(o)
        return o

    def put(self, prefab, x, z, y=0.0, name=None, **extra):
        base = prefab.split("/")[-1]
        o = {"prefab": f"prefabs/{prefab}.json", "name": name or self.uid(base), "position": [x, y, z]}
        o.update(extra)
        return self.add(o, z)

    def enemy(self, kind, x, z, y=0.0, **comps):
        self.enemies += 1
        o = self.put(f"enemies/{kind}", x, z, y)
        if comps:
            o["components"] = [dict({"type": t}, **f) for t, f in comps.items()]
        return o

    def crystals(self, z0, z1, xs, step=3.0, kind="Crystal", y=1.0):
        step *= self.spacing
        z, i = z0, 0
        while z <= z1:
            x = xs(i, z) if callable(xs) else xs
            yy = y(i, z) if callable(y) else y
            self.put(f"level/{kind}", round(x, 2), round(z, 2), round(yy, 2))
            z += step
            i += 1

    def gap(self, z0, z1):
        self.gaps.append((z0, z1))
        self.put("level/Ramp", 0, z0 - 2.6)
        self.put("level/KillVolume", 0, (z0 + z1) / 2, -3, scale=[1, 1, (z1 - z0) + 6])

    def flight(self, z0, drones, rings, spinners=(), crystal_arcs=()):
        """A flight section from z0: the aircraft waits at z0; drones at (x, z, fly_x), rings at
        (x, y, z), air spinners at (x, y, z), crystal arcs at (x, y0, z0, z1)."""
        self.flights += 1
        N = f"Flight{self.index}{chr(64 + self.flights)}"
        section, length = flight(N, 264)
        section["position"] = [0, 0, z0]
        for o in section["children"]:
            for c in o.get("components", []):
                if c["type"] == "Camera":
                    c["backgroundColor"], c["fogColor"] = self.p["sky"], self.p["fog"]
        self.add(section, z0)
        for (x, z, fx) in drones:
            self.enemies += 1
            o = self.put("enemies/Drone", x, z0 + z, 7.0)
            o["components"] = [{"type": "DroneMover", "_flyDistanceX": fx}]
        for (x, y, z) in rings:
            self.put("track/SkyRing", x, z0 + z, y)
        for (x, y, z) in spinners:
            self.put("track/AirSpinner", x, z0 + z, y)
        for (x, y, a, b) in crystal_arcs:
            self.crystals(z0 + a, z0 + b, x, step=2.5, y=(lambda i, z, y=y, a=a, b=b: y + 1.5 * math.sin(math.pi * (z - z0 - a) / max(b - a, 1))))
        land = z0 + length
        self.put("track/DroneGate", 0, land + 14)
        return land

    def chain(self, z, guard="Shooter", lives=5):
        """A platform chain from z, guarded by an enemy standing 12 units into it; everything put
        after this call (and the finish) rides on past the chain."""
        self.gaps.append((z, None))
        guard_name = self.uid("Guard")
        self.enemies += 1
        self.items.append({"prefab": f"prefabs/enemies/{guard}.json", "name": guard_name, "position": [0, 0, z + 12],
                           "components": [{"type": "EnemyDestroyer", "_countLifes": lives}]})
        self.items.append({"prefab": "prefabs/track/PlatformSection.json", "name": self.uid("Platforms"), "position": [0, 0, z],
                           "components": [{"type": "PlatformGenerator", "_destroyer": guard_name,
                                           "_changePositionObj": [guard_name, "Beyond", "Finish"]}]})
        self.chain_z = z
        return z + SECTION

    def scenery(self):
        out, rng = [], self.index * 7919
        def rnd():
            nonlocal rng
            rng = (rng * 1103515245 + 12345) % 2147483648
            return rng / 2147483648
        z = -20
        while z < self.length + 60:
            for sd in (-1, 1):
                x = sd * (9 + rnd() * 14)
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
            z += 11
        return out

    def road_piece(self, k, a, b):
        L, c = b - a, (a + b) / 2
        return obj(f"Road{k}", (0, -0.5, c), tag="Road", comps=[{"type": "BoxCollider", "size": [6, 1, L]}], children=[
            mesh("Surface", "Box", self.p["road"], (0, 0, 0), [6, 1, L], shadows=False),
            mesh("EdgeL", "Box", self.p["edge"], (-3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
            mesh("EdgeR", "Box", self.p["edge"], (3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
            mesh("Lane", "Box", "Unlit:#FFFFFF", (0, 0.505, 0), [0.12, 0.01, L], shadows=False)])

    def road(self):
        cuts = sorted(g for g in self.gaps if g[1] is not None)
        pieces, start = [], -30.0
        end = self.chain_z if self.chain_z is not None else self.length + 40
        for (a, b) in cuts + [(end, None)]:
            pieces.append((start, a))
            start = b if b is not None else start
        out = [self.road_piece(k + 1, a, b) for k, (a, b) in enumerate(pieces)]
        for (a, b) in cuts:
            out.append(mesh(self.uid("Pit"), "Box", "#14102A", (0, -4, (a + b) / 2), [8, 4, b - a + 2], shadows=False))
        for sd in (-1, 1):
            out.append(mesh(f"Grass{'L' if sd < 0 else 'R'}", "Box", self.p["grass"], (sd * 24.3, -0.55, self.length / 2),
                            [40, 1, self.length + 400], shadows=False))
        if self.chain_z is not None:
            self.beyond.insert(0, self.road_piece(len(pieces) + 1, self.chain_z + SECTION, self.length + 40))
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
        if self.chain_z is not None:
            objects.append(obj("Beyond", children=self.beyond))
        write(f"scenes/Level{self.index}.json", {"name": self.name, "objects": objects})
        print(f"Level {self.index}: {self.length} units, {self.enemies} enemies, "
              f"{sum(1 for o in self.items + self.beyond if o.get('prefab', '').endswith('/Crystal.json'))} crystals")

# Level 7: the moving track. Sliding blocks and a spinner to time, a ramp jump, the first
# flight (three drones, rings to steer through), and a platform chain guarded by a shooter.
L = Level(7, "Level 7", "meadow", 900, spacing=1.2)
L.crystals(20, 60, 0)
L.put("track/SwingBlock", 0, 90)
L.crystals(80, 100, side(2.3), step=4)
L.put("track/SwingBlock", 0, 120, components=[{"type": "ObjectMover", "_speedMove": 2.2}])
L.enemy("Shooter", 1.4, 160)
L.crystals(135, 155, zig(1.6, 20), step=3)
L.put("track/Spinner", 0, 200)
L.crystals(190, 212, 2.5, step=3)
L.gap(240, 249)
L.crystals(236, 254, 0, step=3)
land = L.flight(280, drones=[(-1.5, 80, 3), (1.5, 150, 3), (0, 215, 3)],
                rings=[(0, 5, 40), (-3, 7, 70), (2.5, 6, 110), (0, 8, 180), (-2.5, 5, 240)],
                crystal_arcs=[(2, 6, 45, 65), (-2, 6, 120, 140), (0, 6, 190, 230)])
L.crystals(land + 25, land + 50, zig(1.6, 25))
L.enemy("Walker", -1.4, land + 80)
L.put("track/SwingBlock", 0, land + 110)
L.put("level/Heart", 0, land + 130, 1.0)
end = L.chain(land + 150)
L.crystals(end + 20, end + 60, zig(1.5, 30), step=2.5)
L.enemy("Shooter", -1.4, end + 90)
L.crystals(end + 100, L.length - 10, 0, step=2.5)
L.build()
