"""Builders of scene objects shared by every generator: plain objects, meshes, particle systems."""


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
    """A one-shot spray that waits to be played."""
    return particles(name, pos, children, looping=False, playOnAwake=False, duration=0.5, rateOverTime=0,
                     bursts=[[0, count, 1, 0.1]], startSpeed=list(speed), startSize=list(size), startLifetime=list(life),
                     startColor=color, startColor2=color2, gravityModifier=gravity, shape=shape, simulationSpace="World",
                     sizeOverLifetime=list(size_curve), material=material)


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


def glowing_bullet(name, light, dark, radius, core, halo, rate, speed, size, life, sparks, spark_size, layer):
    """An enemy's shot tagged with its own name: a `light` core (scale `core`) in a `dark` glowing halo
    (scale `halo`) trailing sparks, that bursts into `sparks` on impact."""
    return obj(name, tag=name, layer=layer, comps=[
        {"type": "Rigidbody", "mass": 0.05, "useGravity": False},
        {"type": "SphereCollider", "isTrigger": True, "radius": radius},
        {"type": "Bullet", "_isEnemy": True, "_finishParticles": name + "/Impact", "_mainParticles": name + "/Glow"}], children=[
        mesh("Core", "Sphere", "Unlit:" + light, scale=core, shadows=False),
        mesh("Halo", "Sphere", "Additive:" + dark, scale=halo, shadows=False),
        particles("Glow", looping=True, rateOverTime=rate, startSpeed=[0, speed], startSize=list(size), startLifetime=list(life),
                  startColor=dark, startColor2="#B03DFF", simulationSpace="World", sizeOverLifetime=[1, 0],
                  material="Additive:#FFFFFF"),
        burst("Impact", light, dark, count=sparks, speed=(2, 6), size=spark_size, life=(0.15, 0.35), gravity=0.3)])
