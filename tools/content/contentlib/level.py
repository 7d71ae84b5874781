"""The story level builder: a season's look, the frame every level shares (light, camera, sound,
drag surface, interface, start and finish), the road with its gaps, a seeded scatter of scenery
prefabs, and the beats a level file lists.

A level file (tools/content/levels/levelNN.py) holds only data:

    SEASON = "meadow"          # a key of SEASONS
    LENGTH = 640               # units from the start to the finish
    BEATS = [("line", 20, 60), ("enemy", 165, "Walker", 0), ("gap", 255), ...]

Each beat is (kind, z, *arguments[, {keywords}]) and calls the method of Level with that name; a
wrong kind or argument stops the build naming the file and the beat."""
import math
import random

from contentlib.objects import obj, mesh, particles, burst
from contentlib import flight as flights
from contentlib import bosses

LAYER_DEBRIS = 13
LAYER_ENEMY_ZONE = 14
ROAD_HALF = 2.7  # the hero steers within +-2.7

SEASONS = {
    "meadow": dict(arena="#8A9ABA", arena2="#FF6A3D", road="#E8D9B0", edge="#C9B88C", grass="#6BCB4B", sky="#8ED6FF", fog="#E9F7FF", music="MusicMeadow",
                   sun="#FFF1D6", sun_power=0.85, ambient="#5A6E96", pit="#2E335E",
                   tree="#3FA34D", tree2="#7BD35A", trunk="#8A5A3C", rock="#A7A3B5", flower="#FF6FA8",
                   scatter=[("Tree", 0.35), ("Bush", 0.25), ("Rock", 0.2), ("Flowers", 0.2)]),
    "desert": dict(arena="#8A5A7A", arena2="#6A3A5A", road="#C98B4F", edge="#A8703C", grass="#F2C46B", sky="#FFD9A0", fog="#FFE9C8", music="MusicDesert",
                   sun="#FFE8C0", sun_power=0.95, ambient="#7A6A5A", pit="#5A3A2A",
                   tree="#5FA84A", tree2="#8CC65A", trunk="#7A5232", rock="#D89A5A", flower="#FF8A3D",
                   scatter=[("Cactus", 0.3), ("Rock", 0.35), ("Spire", 0.2), ("Bush", 0.15)]),
    "snow": dict(arena="#7A8ABA", arena2="#5A6A9A", road="#B8D4E8", edge="#9ABCD6", grass="#F4FAFF", sky="#DDEBFF", fog="#EEF5FF", music="MusicSnow",
                 sun="#F4F8FF", sun_power=0.8, ambient="#6A7EA6", pit="#2E335E",
                 tree="#2F7A5A", tree2="#4FA37A", trunk="#6A4A3A", rock="#C8D6E6", flower="#7FC8FF",
                 scatter=[("Pine", 0.5), ("Rock", 0.3), ("Drift", 0.2)]),
    "night": dict(arena="#3A2E6E", arena2="#FF3EA5", road="#2E335E", edge="#FF3EA5", grass="#1B1F3B", sky="#1B1F3B", fog="#2A2F5A", music="MusicNight",
                  sun="#B8C0FF", sun_power=0.7, ambient="#3A3F7E", pit="#14102A",
                  tree="#3EF2FF", tree2="#FF3EA5", trunk="#14102A", rock="#3A3F6E", flower="#3EF2FF",
                  scatter=[("Pine", 0.3), ("Spire", 0.35), ("Rock", 0.2), ("Lamp", 0.15)]),
    # Level 10's canyon at dusk: warm rock, a peach sky.
    "canyon": dict(arena="#8A5A7A", arena2="#6A3A5A", road="#D9A066", edge="#A8643C", grass="#D8884A", sky="#FFB38A",
                   fog="#FFD6B8", music="MusicDesert", sun="#FFD8B0", sun_power=0.95, ambient="#7A5A6A", pit="#5A2A2A",
                   tree="#6A9A3A", tree2="#9AB84A", trunk="#6A4A2A", rock="#B8643C", flower="#FF8A3D",
                   scatter=[("Spire", 0.35), ("Rock", 0.35), ("Cactus", 0.15), ("Bush", 0.15)]),
}


# ---- scenery prefabs: one set per season, scaled and turned per instance ------------------------

def scenery_prefab(season, kind):
    """The prefab of one scatter kind in a season's colours, built at a unit size the instance scales."""
    P, N = SEASONS[season], season.capitalize() + kind
    if kind == "Tree":  # round crown, 2.4 high
        kids = [mesh("Trunk", "Cylinder", P["trunk"], (0, 0.84, 0), [0.35, 1.68, 0.35]),
                mesh("Crown", "Sphere", P["tree"], (0, 2.16, 0), [1.6, 2.4, 1.6])]
    elif kind == "Bush":
        kids = [mesh("Crown", "Gem", P["tree2"], (0, 0.5, 0), [1.5, 1.0, 1.5]),
                mesh("Crown2", "Gem", P["tree"], (0.6, 0.35, 0.3), [0.9, 0.7, 0.9])]
    elif kind == "Pine":  # cone crown, 2.4 high
        kids = [mesh("Trunk", "Cylinder", P["trunk"], (0, 0.84, 0), [0.35, 1.68, 0.35]),
                mesh("Crown", "Cone", P["tree"], (0, 2.16, 0), [1.6, 2.4, 1.6]),
                mesh("Top", "Cone", P["tree2"], (0, 3.1, 0), [1.0, 1.2, 1.0])]
    elif kind == "Cactus":
        kids = [mesh("Stem", "Cylinder", P["tree"], (0, 1.1, 0), [0.45, 2.2, 0.45]),
                mesh("ArmL", "Cylinder", P["tree2"], (-0.45, 1.2, 0), [0.3, 0.9, 0.3]),
                mesh("ArmR", "Cylinder", P["tree2"], (0.45, 1.5, 0), [0.3, 0.8, 0.3])]
    elif kind == "Rock":
        kids = [mesh("Stone", "Gem", P["rock"], (0, 0.3, 0), [1.4, 1.0, 1.2])]
    elif kind == "Flowers":
        kids = [mesh(f"F{k}", "Sphere", P["flower"] if k % 2 else "#FFFFFF", (k * 0.5 - 0.75, 0.2, (k % 2) * 0.4), 0.3)
                for k in range(4)]
    elif kind == "Drift":
        kids = [mesh("Snow", "Sphere", "#FFFFFF", (0, 0.1, 0), [2.2, 0.6, 1.4]),
                mesh("Ice", "Gem", P["flower"], (0.5, 0.4, 0), [0.5, 0.8, 0.5])]
    elif kind == "Spire":  # 1 high; the instance stretches it
        kids = [mesh("Spire", "Cone", P["rock"], (0, 0.5, 0), [1.4, 1.0, 1.4])]
    elif kind == "Lamp":
        kids = [mesh("Post", "Cylinder", "#30343F", (0, 1.5, 0), [0.18, 3.0, 0.18]),
                mesh("Light", "Sphere", "Unlit:" + P["tree2"], (0, 3.1, 0), 0.45, shadows=False)]
    else:
        raise ValueError(f"no scenery kind {kind!r}")
    return obj(N, children=kids)


def scenery_path(season, kind):
    return f"prefabs/scenery/{season.capitalize()}{kind}.json"


def scenery_prefabs():
    """Every scenery prefab the seasons scatter: {relative path: prefab}."""
    return {scenery_path(s, k): scenery_prefab(s, k) for s, P in SEASONS.items() for k, _ in P["scatter"]}


# ---- pieces made of prefab instances ------------------------------------------------------------

def rockfall(N, xs, drop_z, height=11):
    """A release line across the road and boulders waiting above the road further on."""
    kids = [obj(f"Rock{k}", (x, height + (k % 2) * 1.5, drop_z + k * 2.5), prefab="prefabs/track/Boulder.json")
            for k, x in enumerate(xs)]
    rel = obj("Release", (0, 1, 0), comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [7, 2, 1]},
        {"type": "FallRelease", "_bodies": [f"{N}/Rock{k}" for k in range(len(xs))]}])
    return obj(N, children=[rel] + kids + [
        mesh("Cliff", "Box", "#7A7890", (4.6 * (1 if sum(xs) <= 0 else -1), height / 2 - 0.5, drop_z), [2.2, height + 1, 7])])


def tower(N, side):
    """A watchtower with a grenade thrower on top, held up by planks a keg at its foot can blow away."""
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
    return obj(N, (side * 4.4, 0, 0), comps=[
        {"type": "Crash", "_crashParts": names, "_enemyDestroyers": [f"{N}/Thrower"], "_mine": f"{N}/Keg", "_force": 5}],
        children=pieces + [obj("Thrower", (0, 2.4, 0), prefab="prefabs/enemies/Thrower.json"),
                           obj("Keg", (-side * 2.3, 0, -1.8), prefab="prefabs/track/KegPlain.json")])


# ---- crystal line shapes ------------------------------------------------------------------------


def level_audio(music):
    """The level's sound sources: effects the level's scripts play by name, and the looping music."""
    return obj("Audio", comps=[
        {"type": "SoundList"},
        {"type": "AudioSourses", "SourceCrystal": "Audio/Crystal", "SourseMine": "Audio/Mine",
         "SourseBullet": "Audio/Bullet", "SourceShield": "Audio/Shield", "SourceLevel": "Audio/Music"}], children=[
        obj("Crystal", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.7}]),
        obj("Mine", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.8}]),
        obj("Bullet", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.5}]),
        obj("Shield", comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.7}]),
        obj("Music", comps=[{"type": "AudioSource", "clip": music, "loop": True, "playOnAwake": True, "volume": 0.35}])])

def line_x(z0, x=0.0, zig=None, side=None, xs=None, seg=None):
    """x of the crystal at distance z (and index i) for one of the line shapes:
    x: straight; zig: (amplitude, period[, phase]) a sine; side: alternate +-side each crystal;
    xs with seg: the x of xs[k] for the k-th stretch of seg units."""
    if zig is not None:
        amp, period, phase = (list(zig) + [0])[:3]
        return lambda i, z: amp * math.sin((z / period + phase) * 2 * math.pi)
    if side is not None:
        return lambda i, z: side if i % 2 else -side
    if xs is not None:
        seg = seg or 10
        return lambda i, z: xs[int((z - z0) // seg) % len(xs)]
    return lambda i, z: x


class Level:
    def __init__(self, index, name, season, length, spacing=1.0, seed=None):
        if season not in SEASONS:
            raise ValueError(f"unknown season {season!r} (one of {', '.join(SEASONS)})")
        # spacing stretches every crystal line: busy levels carry fewer, so a frame stays cheap.
        self.index, self.name, self.season, self.P = index, name, season, SEASONS[season]
        self.length, self.spacing = length, spacing
        self.seed = index * 7919 if seed is None else seed
        self.items, self.gaps, self.n, self.enemies = [], [], {}, 0
        # Past a platform chain everything rides in one group the chain carries forward.
        self.beyond, self.chain_z = [], None
        self.files, self.flights = {}, 0  # files a level brings along (flight timelines)
        # Objects that must come before the frame (a cut-scene's camera is drawn while it is on).
        self.first = []

    def uid(self, base):
        self.n[base] = self.n.get(base, 0) + 1
        return f"{base}{self.n[base]}"

    def put(self, prefab, x, z, y=0.0, name=None, **extra):
        """An instance of prefabs/<prefab>.json."""
        o = {"prefab": f"prefabs/{prefab}.json", "name": name or self.uid(prefab.split("/")[-1]),
             "position": [round(x, 3), round(y, 3), round(z, 3)]}
        o.update(extra)
        (self.beyond if self.chain_z is not None and z >= self.chain_z else self.items).append(o)
        return o

    # ---- beats (a level file names these) ----

    def line(self, z0, z1, step=3.0, kind="Crystal", **shape):
        """A line of crystals from z0 to z1 in one of the shapes of line_x."""
        xs = line_x(z0, **shape)
        step *= self.spacing
        z, i = z0, 0
        while z <= z1 + 1e-6:
            self.put(f"level/{kind}", round(xs(i, z), 2), round(z, 2), 1.0)
            z += step
            i += 1

    def pickup(self, z, kind, x=0.0):
        """Heart, ShieldPickup, Rate2X or ElectroCrystal, at chest height."""
        self.put(f"level/{kind}", x, z, 1.0)

    def enemy(self, z, kind, x=0.0, shift=None):
        """A counted enemy; shift makes a walker drift sideways as it follows."""
        self.enemies += 1
        o = self.put(f"enemies/{kind}", x, z)
        if shift is not None:
            o["components"] = [{"type": "EnemyMoverLogic", "_shiftX": shift}]

    def group(self, z, kind, xs, dz=0.0):
        """Several enemies of one kind across the road, each dz further on."""
        for k, x in enumerate(xs):
            self.enemy(z + k * dz, kind, x)

    def kegs(self, z, spots):
        """A keg cluster: spots are (x, dz) pairs."""
        for x, dz in spots:
            self.put("track/Keg", x, z + dz)

    def slalom(self, z0, z1, every, xs, hazard="Mine", cxs=None):
        """Hazards every `every` units cycling through xs, a crystal line weaving through the free lane."""
        cxs = cxs or [-x for x in xs]
        for k, z in enumerate(range(int(z0), int(z1) + 1, int(every))):
            self.put(f"track/{hazard}", xs[k % len(xs)], z)
        self.line(z0 - 3, z1 + 2, step=every / 3, xs=cxs, seg=every)

    def gap(self, z0, length=9.0, crystals=True):
        """A ramp and a pit: the hero must jump."""
        z1 = z0 + length
        self.gaps.append((z0, z1))
        self.put("level/Ramp", 0, z0 - 2.6)
        self.put("level/KillVolume", 0, (z0 + z1) / 2, -3, scale=[1, 1, length + 6])
        if crystals:
            self.line(z0 - 4, z1 + 4, step=3)

    def stop(self, z):
        """A stop spot: the hero slows to take on what stands ahead."""
        self.put("level/StopSpot", 0, z)

    def passage(self, z, side, count=3, every=4.0):
        """A wall on one side (-1 left, 1 right) from z over count blocks leaves a narrow lane on the
        other. One unbroken wall: a row of separate blocks leaves gaps the hero can slip into and
        then run against the next block's face."""
        length = (count - 1) * every
        self.put("level/Wall", side * 2.1, z + length / 2, scale=[2, 1, round(length + 1, 3)])

    def laser(self, z, side):
        """A laser gate from one edge (-1 left, 1 right) across half the road."""
        if side < 0:
            self.put("level/Laser", -3.6, z)
        else:
            self.put("level/Laser", 3.6, z, rotation=[0, 180, 0])

    def tower(self, z, side):
        self.enemies += 1
        t = tower(self.uid("Tower"), side)
        t["position"][2] = z
        self.items.append(t)

    def rockfall(self, z, xs, ahead=24):
        r = rockfall(self.uid("Rockfall"), xs, ahead)
        r["position"] = [0, 0, z]
        self.items.append(r)

    def piece(self, z, kind, x=0.0, y=0.0, components=None):
        """A moving track piece of prefabs/track (SwingBlock, Spinner, BobGateL/R, AirSpinner),
        with optional component field overrides."""
        o = self.put(f"track/{kind}", x, z, y)
        if components:
            o["components"] = components

    def drone(self, z, x=0.0, y=7.0, fly_x=2.0):
        """A drone hovering over the road; fly_x is the half-width of its drift."""
        self.enemies += 1
        o = self.put("enemies/Drone", x, z, y)
        o["components"] = [{"type": "DroneMover", "_flyDistanceX": fly_x}]

    def flight(self, z, drones=(), rings=(), spinners=(), arcs=()):
        """A flight section from z: the aircraft waits on the road there and flies FLIGHT_LENGTH
        units. drones (dz, x, fly_x), rings (dz, x, y), air spinners (dz, x, y) and crystal arcs
        (dz0, dz1, x, y) are placed along it; a gate over the landing catches drones still chasing."""
        self.flights += 1
        N = f"Flight{self.index}{chr(64 + self.flights)}"
        section, timeline = flights.flight(N, sky=self.P["sky"], fog=self.P["fog"])
        section["position"] = [0, 0, z]
        (self.beyond if self.chain_z is not None and z >= self.chain_z else self.items).append(section)
        self.files[f"anims/{N}.timeline.json"] = timeline
        for dz, x, fly_x in drones:
            self.drone(z + dz, x, 7.0, fly_x)
        for dz, x, y in rings:
            self.put("track/SkyRing", x, z + dz, y)
        for dz, x, y in spinners:
            self.put("track/AirSpinner", x, z + dz, y)
        for dz0, dz1, x, y in arcs:
            k, n = 0, max(1, int((dz1 - dz0) // 2.5))
            while k <= n:
                self.put("level/Crystal", x, z + dz0 + k * 2.5, round(y + 1.5 * math.sin(math.pi * k / n), 2))
                k += 1
        self.put("track/DroneGate", 0, z + flights.FLIGHT_LENGTH + 14)

    def chain(self, z, guard="ChainKeeper", lives=4):
        """A platform chain over the void from z, its guard standing 12 units in. Sections keep
        coming while the guard lives; the road, the beats after this one and the finish ride on."""
        gname = self.uid("Guard")
        self.enemies += 1
        self.items.append({"prefab": f"prefabs/enemies/{guard}.json", "name": gname, "position": [0, 0, z + 12],
                           "components": [{"type": "EnemyDestroyer", "_countLifes": lives}]})
        self.items.append({"prefab": "prefabs/track/PlatformSection.json", "name": self.uid("Platforms"), "position": [0, 0, z],
                           "components": [{"type": "PlatformGenerator", "_destroyer": gname,
                                           "_changePositionObj": [gname, "Beyond", "Finish"]}]})
        self.chain_z = z

    def teleport(self, z, length=40.0):
        """A portal across the road at z and the road broken after it: whatever runs in comes out
        `length` units on, past the gap."""
        N = self.uid("Teleport")
        self.gaps.append((z + 3, z + length - 3))
        self.put("level/KillVolume", 0, z + length / 2, -3, scale=[1, 1, length])

        def portal(name, pos):
            return obj(name, pos, children=[
                mesh("Ring", "Ring", "Additive:#B06BFF", (0, 1.6, 0), [3.4, 3.4, 3.4], shadows=False),
                mesh("Core", "Sphere", "Additive:#3EF2FF", (0, 1.6, 0), [2.6, 2.6, 0.2], shadows=False),
                particles("Swirl", (0, 1.6, 0), looping=True, rateOverTime=40, startSpeed=[-2, -1], startSize=[0.2, 0.5],
                          startLifetime=[0.6, 1.0], startColor="#B06BFF", startColor2="#3EF2FF", shape="Sphere",
                          shapeRadius=1.8, sizeOverLifetime=[0.2, 1, 0], material="Additive:#FFFFFF")])
        self.items.append(obj(N, (0, 0, z), comps=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [7, 3, 1]},
            {"type": "Teleport", "_endPoint": f"{N}/Exit"},
            {"type": "AudioSource", "playOnAwake": False, "volume": 0.7}], children=[
            portal("Entry", (0, 0, 0)), portal("Exit", (0, 0.95, length))]))

    def review(self, z):
        """The review question, asked once when the hero passes."""
        self.put("menu/ReviewZone", 0, z, name="ReviewZone")  # the bot finds the question by this name

    def cutscene(self, z, timeline, camera, skip, actors):
        """An opening cut-scene staged from z: the sequence `timeline` (make_boss_content.py), the
        camera ((from, to, rotation), relative to z) that glides after 1.8 s, the skip time, and
        the actors: ("scout", x, dz, speed), ("brute", x, dz, speed), ("jumpplace", x, dz) or
        ("shot", x, y, dz)."""
        cam_from, cam_to, cam_rot = camera
        cast = []
        for a in actors:
            kind, args = a[0], a[1:]
            if kind == "scout":
                x, dz, speed = args
                cast.append(bosses.hero_actor("Scout", (x, 0.95, dz), "#3DBE6B", "#4A3B2A", "#E0B48A", "#2E5E3A", speed))
            elif kind == "brute":
                x, dz, speed = args
                cast.append(bosses.boss_actor("Brute", (x, 0.02, dz), speed))
            elif kind == "jumpplace":
                x, dz = args
                cast.append(obj("Jump", (x, 1, dz), tag="JumpPlace", comps=[{"type": "BoxCollider", "isTrigger": True, "size": [4, 3, 1]}]))
            elif kind == "shot":
                x, y, dz = args
                cast.append(bosses.cut_shot("Shot", (x, y, dz)))
            else:
                raise ValueError(f"unknown actor {kind!r} (scout, brute, jumpplace, shot)")
        root = bosses.cut_scene("CutScene", timeline, cam_from, cam_to, cam_rot, skip, cast)
        root["position"] = [0, 0, z]
        for c in root["children"][0]["components"]:
            c["backgroundColor"], c["fogColor"] = self.P["sky"], self.P["fog"]
        self.first += [root, bosses.skip_canvas("SkipCanvas")]

    def jump_boss(self, z, length, zones, lives=bosses.BOSS_LIVES, title="BRUTE", lead=12, name="JumpBoss", hit_points=False):
        """The jumping boss's stretch of road from z: untagged ground it lands on, the boss `lead`
        units past its first zone, and `zones` trigger zones a leap apart: crossing each makes it leap
        ahead. Its bar joins the display."""
        self.enemies += 1
        P, L, leap = self.P, length, bosses.BOSS_LEAP
        self.items.append(obj("Arena", (0, 0, z + L / 2), children=[
            # Only the boss stands on this: the debris layer is not the hero's or the bullets'.
            obj("Ground", (0, -0.48, 0), layer=LAYER_DEBRIS, comps=[{"type": "BoxCollider", "size": [6, 1, L + 40]}]),
            mesh("Floor", "Box", P["arena"], (0, 0.015, 0), [6.05, 0.03, L], shadows=False),
            *[mesh(f"Stripe{k}", "Box", "Unlit:" + P["arena2"], (0, 0.035, -L / 2 + 6 + k * leap / 2), [6.05, 0.02, 1.2],
                   shadows=False) for k in range(int(L // (leap / 2)))],
            mesh("CurbL", "Box", P["arena2"], (-3.25, 0.12, 0), [0.35, 0.24, L], shadows=False),
            mesh("CurbR", "Box", P["arena2"], (3.25, 0.12, 0), [0.35, 0.24, L], shadows=False),
            *[mesh(f"Post{k}{'L' if side < 0 else 'R'}", "Cone", P["arena2"], (side * 3.6, 0.8, -L / 2 + k * 20), [0.4, 1.6, 0.4])
              for k in range(int(L // 20) + 1) for side in (-1, 1)]]))
        first = z + 6
        boss = self.put("bosses/JumpBoss", 0, first + lead, name=name)
        if lives != bosses.BOSS_LIVES:
            boss["components"] = [{"type": "EnemyDestroyer", "_countLifes": lives}]
        for k in range(zones):
            self.items.append(obj(f"{name}Zone{k + 1}", (0, 1, first + leap * k), layer=LAYER_ENEMY_ZONE, comps=[
                {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                {"type": "BoxCollider", "isTrigger": True, "size": [7, 2, 0.6]},
                {"type": "Trigger", "triggerables": [name], "index": k}]))
        self.first.append(bosses.boss_hud("BossHUD", name, lives, title, hit_points))

    def drone_boss(self, z, lives=bosses.DRONE_BOSS_LIVES, title="OVERSEER"):
        """The drone boss over a platform chain from z: the chain runs while the boss fights and
        ends when it gives up; the road, the beats after this one and the finish ride on. The
        boss's opening ends 20 ahead of where the hero is 10 s after the start."""
        self.enemies += 1
        self.items.append({"prefab": "prefabs/track/PlatformSection.json", "name": "Platforms1", "position": [0, 0, z],
                           "components": [{"type": "PlatformGenerator", "_destroyer": "DroneBoss",
                                           "_changePositionObj": ["Beyond", "Finish"]}]})
        self.chain_z = z
        objects, hud = bosses.drone_boss_scene(170, lives, "Platforms1", title)
        self.items += objects
        self.first.append(hud)

    # ---- the scene ----

    def scatter(self):
        """Scenery both sides of the road, from the level's own seed: the same level always grows
        the same trees, and no two levels grow the same ones."""
        rng = random.Random(self.seed)
        kinds = self.P["scatter"]
        total = sum(w for _, w in kinds)
        out, z = [], -20.0
        while z < self.length + 60:
            for side in (-1, 1):
                x = side * (7 + rng.random() * 14)
                r, kind = rng.random() * total, kinds[-1][0]
                for k, w in kinds:
                    if r < w:
                        kind = k
                        break
                    r -= w
                s = 0.7 + rng.random() * 0.8
                scale = [1, round(s, 2), 1] if kind in ("Tree", "Pine", "Cactus") else \
                        [1, round(3 + rng.random() * 4, 2), 1] if kind == "Spire" else [round(s, 2)] * 3
                o = {"prefab": scenery_path(self.season, kind), "name": self.uid(kind),
                     "position": [round(x, 2), 0, round(z + rng.random() * 8, 2)], "scale": scale}
                if kind in ("Rock", "Bush", "Flowers", "Drift"):
                    o["rotation"] = [0, round(rng.random() * 90), 0]
                out.append(o)
            z += 9
        return out

    def road(self):
        # Solid road pieces between the gaps, tagged Road so the hero's side volumes free both sides.
        P, cuts = self.P, sorted(self.gaps)
        pieces, start = [], -30.0
        end = self.chain_z if self.chain_z is not None else self.length + 40
        for (a, b) in cuts + [(end, None)]:
            pieces.append((start, a))
            start = b if b is not None else start
        if self.chain_z is not None:
            pieces.append((self.chain_z + flights.SECTION, self.length + 40))
        out = []
        for k, (a, b) in enumerate(pieces):
            L, c = b - a, (a + b) / 2
            road = out if self.chain_z is None or a < self.chain_z else self.beyond
            road.append(obj(f"Road{k + 1}", (0, -0.5, c), tag="Road", comps=[{"type": "BoxCollider", "size": [6, 1, L]}], children=[
                mesh("Surface", "Box", P["road"], (0, 0, 0), [6, 1, L], shadows=False),
                mesh("EdgeL", "Box", P["edge"], (-3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
                mesh("EdgeR", "Box", P["edge"], (3.15, 0.08, 0), [0.3, 1.0, L], shadows=False),
                mesh("Lane", "Box", "Unlit:#FFFFFF", (0, 0.505, 0), [0.12, 0.01, L], shadows=False)]))
        for (a, b) in cuts:
            out.append(mesh(self.uid("Pit"), "Box", P["pit"], (0, -4, (a + b) / 2), [8, 4, b - a + 2], shadows=False))
        for side in (-1, 1):
            out.append(mesh(f"Grass{'L' if side < 0 else 'R'}", "Box", P["grass"], (side * 23.3, -0.55, self.length / 2),
                            [40, 1, self.length + 200], shadows=False))
        return out

    def frame(self, hint):
        P = self.P
        objects = [
            obj("Sun", rot=[52, -30, 0], comps=[{"type": "Light", "color": P["sun"], "intensity": P["sun_power"],
                                                 "ambientColor": P["ambient"]}]),
            obj("CameraRig", (0, 5.9, -8.5), rot=[20, 0, 0], comps=[
                {"type": "Camera", "fieldOfView": 60, "backgroundColor": P["sky"], "fog": True, "fogColor": P["fog"],
                 "fogStart": 35, "fogEnd": 120, "farClipPlane": 160},
                {"type": "CameraController", "_deltaPosition": [0, 5.9, -8.5], "_camera": "CameraRig"},
                {"type": "AudioListener"}]),
            level_audio(P["music"]),
            obj("DragSurface", comps=[{"type": "MoverLogic", "_handAnimation": "Hint"}]),
            obj("Hint", comps=[{"type": "Canvas", "sortingOrder": 5}], children=[
                obj("Panel", comps=[{"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [760, 150],
                                     "anchoredPosition": [0, 330]},
                                    {"type": "Image", "sprite": "Panel", "imageType": "Sliced", "color": "#1B1F3BB0",
                                     "raycastTarget": False}],
                    children=[obj("Text", comps=[{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                 {"type": "Text", "text": hint, "fontSize": 60, "bold": True, "shadow": True}])])]),
            obj("UI", prefab="prefabs/ui/LevelUI.json"),
            obj("StartHero", (0, 0.95, 0)),
            obj("Finish", (0, 0, self.length), comps=[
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
                burst("Blick", "#FFFFFF", "#B06BFF", count=60, speed=(4, 10), size=(0.3, 0.8), life=(0.3, 0.7), gravity=0,
                      pos=(0, 1.5, 0))]),
        ]
        return objects

    def scene(self, hint="<  drag to steer  >"):
        objects = self.first + self.frame(hint) + self.road() + self.scatter() + self.items
        if self.chain_z is not None:
            objects.append(obj("Beyond", children=self.beyond))
        return {"name": self.name, "objects": objects}


def build(index, name, module, where):
    """A Level from a level file's data (SEASON, LENGTH, BEATS, optional SPACING, SEED, HINT)."""
    try:
        season, length, beats = module.SEASON, module.LENGTH, module.BEATS
    except AttributeError as e:
        raise SystemExit(f"{where}: a level file needs SEASON, LENGTH and BEATS ({e})")
    try:
        L = Level(index, name, season, length, getattr(module, "SPACING", 1.0), getattr(module, "SEED", None))
    except ValueError as e:
        raise SystemExit(f"{where}: {e}")
    for k, beat in enumerate(beats):
        if not isinstance(beat, tuple) or len(beat) < 2 or not isinstance(beat[0], str):
            raise SystemExit(f"{where}: beat {k + 1} {beat!r}: expected (kind, z, ...)")
        kind, args = beat[0], list(beat[1:])
        kw = args.pop() if args and isinstance(args[-1], dict) else {}
        z = args[0] if args else None
        if isinstance(z, (int, float)) and not -30 <= z <= length + 60:
            raise SystemExit(f"{where}: beat {k + 1} {beat!r}: z={z} is outside the level (0..{length})")
        fn = getattr(Level, kind, None)
        if kind.startswith("_") or kind in ("put", "uid", "scatter", "road", "frame", "scene") or not callable(fn):
            raise SystemExit(f"{where}: beat {k + 1} {beat!r}: unknown beat '{kind}'")
        try:
            fn(L, *args, **kw)
        except (TypeError, ValueError, IndexError, ZeroDivisionError) as e:
            raise SystemExit(f"{where}: beat {k + 1} {beat!r}: {e}")
    return L
