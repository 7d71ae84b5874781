#!/usr/bin/env python3
"""Writes the drone (assets/prefabs/enemies/Drone.json), the moving track pieces, the platform
chain section and the pieces of flight sections (assets/prefabs/track). The flight sections
themselves and their timelines are built with the levels that hold them (contentlib/flight.py).
Run scripts/content after changing a piece; never edit the JSON it writes."""
from contentlib import output
from contentlib.objects import obj, mesh, particles, burst, explosion
from contentlib.flight import SECTION, LAYER_ENEMY, LAYER_ENEMY_ZONE, FREEZE_ROTATION


def write(rel, data):
    output.write(rel, data, __file__)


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

def drone(N="Drone", lives=1, fly_x=2.0):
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
             mesh("Thruster", "Cylinder", "Additive:#3EF2FF", (0, -0.22, 0.1), [0.3, 0.04, 0.3], shadows=False),
             # A glow around it, so a drone reads against a night sky as well as a day one.
             mesh("Aura", "Sphere", "Additive:#FF3EA5", (0, 0, 0), [1.9, 0.7, 1.9], shadows=False)] + rotors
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

# ---- platform chain --------------------------------------------------------------------------
# One section of 30 units over the void: a deck, a rail each side, a kill volume below, a few
# crystals and a sliding block. Its generator copies the section itself 30 units on.

def section(N="PlatformSection"):
    crystals = [obj(f"Crystal{k}", (x, 1.0, z), prefab="prefabs/level/Crystal.json")
                for k, (x, z) in enumerate(((-0.4, 6), (-0.4, 10), (-0.4, 20), (-0.4, 24)))]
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
        # Beacons on the rails, spinning: the chain is alive while its keeper is.
        obj("BeaconL", (-3.15, 0.7, SECTION / 2), comps=[{"type": "Rotator", "_speed": 4, "_axis": 0}], children=[
            mesh("Gem", "Gem", "Additive:#3EF2FF", scale=[0.5, 0.9, 0.5], shadows=False)]),
        obj("BeaconR", (3.15, 0.7, SECTION / 2), comps=[{"type": "Rotator", "_speed": -4, "_axis": 0}], children=[
            mesh("Gem", "Gem", "Additive:#3EF2FF", scale=[0.5, 0.9, 0.5], shadows=False)])] + crystals)

write("prefabs/track/PlatformSection.json", section())

# The chain's keeper: a pylon that holds the platforms up as they come. It does not fire; it only
# keeps stepping back a section while the hero runs at it, until it is shot down.
def keeper(N="ChainKeeper", lives=4):
    parts = ["@prefabs/enemies/" + p + ".json" for p in ("DebrisPlate", "DebrisShard", "DebrisBolt", "DebrisChip")]
    return obj(N, tag="Enemy", layer=LAYER_ENEMY, comps=[
        {"type": "Rigidbody", "mass": 1.0, "useGravity": False, "constraints": 126},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.4, 0], "size": [1.6, 2.8, 1.0]},
        {"type": "EnemyDestroyer", "_countLifes": lives, "_animator": N},
        {"type": "EnemyAnimator", "_pushForce": 1.0, "_boomParticles": N + "/Boom", "_destroyObj": N,
         "_sourseExplouseion": N + "/BoomSound", "_withParts": True, "_parts": parts, "_material": "#4A2E7A"}], children=[
        mesh("Base", "Cylinder", "#2E2240", (0, 0.15, 0), [1.4, 0.3, 1.4]),
        mesh("Column", "Box", "#4A2E7A", (0, 1.2, 0), [0.7, 1.9, 0.7], rot=[0, 45, 0]),
        mesh("Core", "Sphere", "Additive:#3EF2FF", (0, 1.5, -0.3), 0.55, shadows=False),
        mesh("Crown", "Cone", "#FF3EA5", (0, 2.45, 0), [0.8, 0.6, 0.8]),
        obj("Halo", (0, 2.0, 0), comps=[{"type": "Rotator", "_speed": 3, "_axis": 0}], children=[
            mesh("Ring", "Ring", "Additive:#3EF2FF", scale=1.4, rot=[90, 0, 0], shadows=False)]),
        hp_bar(N, N, lives, 3.1),
        explosion("Boom", (0, 1.4, 0), 1.0, ("#3EF2FF", "#FF3EA5")),
        obj("BoomSound", (0, 1, 0), comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.85}])])

write("prefabs/enemies/ChainKeeper.json", keeper())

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

