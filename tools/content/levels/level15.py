"""Level 15: the watchtowers. Three towers on alternating banks, each with a keg at its foot;
volley shooters guard the road between them and keg clusters wait to be set off."""
SEASON = "desert"
LENGTH = 940
SPACING = 1.4
BEATS = [
    ("line", 20, 60, {"side": 2.0}),
    ("enemy", 100, "Shooter", -1.4), ("enemy", 110, "Shooter", 1.4),
    ("line", 70, 95, {"zig": (1.4, 25)}),
    ("line", 130, 160, {"x": 2.0}),
    ("tower", 175, 1),
    ("kegs", 215, [(-1.6, 0), (-0.6, 1.5), (0.6, -0.5), (1.6, 1)]),
    ("enemy", 222, "Walker", 0),
    ("line", 235, 270, {"zig": (2.0, 35)}),
    ("enemy", 300, "VolleyShooter", 0),
    ("pickup", 325, "Heart"),
    ("line", 340, 370, {"x": -2.0}),
    ("tower", 385, -1),
    ("slalom", 420, 480, 12, [1.4, -1.4], {"hazard": "Keg"}),
    ("gap", 510, 10),
    ("enemy", 560, "VolleyShooter", -1.2), ("enemy", 575, "VolleyShooter", 1.2),
    ("pickup", 600, "Rate2X"),
    ("line", 610, 640, {"x": 2.0}),
    ("tower", 655, 1),
    ("enemy", 670, "Thrower", -1.6),
    ("pickup", 700, "ShieldPickup"),
    ("kegs", 735, [(-1.8, 0), (-0.9, 2), (0, 0.5), (0.9, 2.5), (1.8, 1)]),
    ("group", 742, "Walker", [-1.2, 1.2], 2),
    ("line", 750, 790, {"zig": (1.6, 40)}),
    ("chain", 820, "VolleyShooter", 6),
    ("line", 860, 880, {"step": 2.5}),
    ("group", 895, "Shooter", [-1.4, 1.4], 5),
    ("pickup", 910, "ElectroCrystal", -2), ("pickup", 915, "ElectroCrystal", 2),
    ("line", 920, 935, {"step": 2.5}),
]
