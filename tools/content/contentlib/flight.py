"""Flight sections: the start trigger with PlaneMode, the parked aircraft, the flight camera
beside it, the joystick on its own canvas (bottom centre, where the thumb is), the corridor walls,
and the timeline that switches the cameras, seats the hero and lands it. Also the constants the
track pieces share."""
from contentlib.objects import obj, mesh, particles

LAYER_PLAYER, LAYER_ENEMY, LAYER_BULLET, LAYER_DEBRIS, LAYER_ENEMY_ZONE = 8, 9, 10, 13, 14
FREEZE_ROTATION = 112
SECTION = 30         # length of one platform chain section
FLIGHT_SPEED = 22.0
FLIGHT_LENGTH = 264  # 12 s in the air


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

def flight(N, length=FLIGHT_LENGTH, speed=FLIGHT_SPEED, sky="#8ED6FF", fog="#E9F7FF"):
    """A flight section `length` units long from its start: (the section, its timeline)."""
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
            {"type": "Camera", "fieldOfView": 60, "backgroundColor": sky, "fog": True, "fogColor": fog,
             "fogStart": 40, "fogEnd": 130, "farClipPlane": 160},
            {"type": "AudioListener"}]),
        joystick_ui(N)] + walls)
    end = duration
    timeline = {"duration": end, "wrap": "hold", "tracks": [
        {"type": "activation", "target": "/CameraRig", "ranges": [[end - 0.02, end]]},
        {"type": "activation", "target": "PlaneCamera", "ranges": [[0, end - 0.02]]},
        {"type": "activation", "target": "Plane", "ranges": [[0, end - 0.02]]},
        {"type": "activation", "target": "Stick/Joystick", "ranges": [[0, end - 0.02]]},
        {"type": "activation", "target": "Stick/Joystick/Hint", "ranges": [[0, 3.0]]},
        {"type": "audio", "clips": [{"t": 0.05, "clip": "JetPack", "volume": 0.7}]},
        {"type": "signal", "signals": [{"t": 0.05, "name": "Board"}, {"t": end - 0.3, "name": "Land"}]}]}
    return objs, timeline


