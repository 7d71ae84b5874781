"""Level 4: the shooters stand their ground; a mine slalom, a keg cluster that takes a walker with
it, walkers that follow the hero, falling rocks, a thrower's tower."""
SEASON = "meadow"
LENGTH = 820
BEATS = [
    ("line", 20, 60),
    ("line", 76, 96, {"zig": (1.2, 20), "step": 2.5}),
    ("enemy", 100, "Shooter", -1.2),
    ("enemy", 118, "Shooter", 1.4),
    ("line", 135, 170, {"zig": (2.0, 35)}),
    ("slalom", 195, 255, 12, [1.3, -1.3]),
    ("kegs", 292, [(-1.0, 0), (0.2, 2), (1.3, -1), (-0.4, 4.5)]),
    ("enemy", 299, "Walker", 0.3),
    ("line", 306, 330),
    ("line", 340, 360, {"side": 1.8, "step": 4}),
    ("enemy", 365, "Walker", -2.0),
    ("enemy", 380, "Walker", 2.0, {"shift": 0.8}),
    ("gap", 425),
    ("pickup", 470, "Heart", 1.5),
    ("line", 480, 505, {"zig": (1.6, 25)}),
    ("kegs", 505, [(1.8, 0)]),
    ("enemy", 515, "Shooter", 0),
    ("enemy", 530, "Walker", -1.8),
    ("rockfall", 560, [-1.8, 1.9, -2.2]),
    ("line", 570, 610, {"step": 2.5}),
    ("pickup", 630, "ElectroCrystal", -2), ("pickup", 640, "ElectroCrystal", 2),
    ("line", 650, 680, {"x": 2.2}),
    ("tower", 690, 1),
    ("pickup", 705, "ShieldPickup"),
    ("enemy", 745, "Shooter", -1.6),
    ("enemy", 752, "Shooter", 1.6),
    ("line", 760, 810, {"zig": (1.4, 25), "step": 2.5}),
]
