"""Level 19: the siege. Two towers and a ridge of boulders stand between the hero and the finish,
every stop spot opens onto a full squad, kegs chain through the lanes, and the hardest brute
holds the last stretch."""
SEASON = "desert"
LENGTH = 1270
SPACING = 1.5
BEATS = [
    ("line", 20, 60, {"zig": (2.0, 40)}),
    ("kegs", 90, [(-1.6, 0), (-0.5, 1), (0.6, 0), (1.6, 1.5)]),
    ("group", 97, "Walker", [-1.0, 1.0], 2),
    ("tower", 140, -1),
    ("enemy", 150, "VolleyShooter", 1.2),
    ("line", 115, 137, {"x": -1.8}),
    ("stop", 190),
    ("group", 215, "Shooter", [-1.8, -0.6, 0.6, 1.8], 3),
    ("pickup", 250, "Heart"),
    ("rockfall", 270, [-1.8, 0.4, 2.0, -0.8], {"ahead": 26}),
    ("line", 280, 320, {"side": 1.6}),
    ("slalom", 345, 405, 12, [-1.4, 1.4], {"hazard": "Keg"}),
    ("enemy", 430, "Thrower", 1.6), ("enemy", 440, "Thrower", -1.6),
    ("gap", 470, 10),
    ("line", 495, 517, {"x": 1.8}),
    ("tower", 520, 1),
    ("enemy", 530, "VolleyShooter", -1.2),
    ("pickup", 555, "ShieldPickup"),
    ("passage", 580, -1, 5),
    ("laser", 600, 1),
    ("line", 576, 604, {"xs": [1.4, -0.6], "seg": 20}),
    ("stop", 640),
    ("group", 665, "Walker", [-1.4, 0, 1.4], 6),
    ("group", 680, "Shooter", [-1.2, 1.2], 4),
    ("pickup", 710, "Rate2X"),
    ("slalom", 735, 795, 10, [1.6, -1.6, 0], {"cxs": [-0.8, 0.8, 1.6]}),
    ("pickup", 815, "Heart"),
    ("line", 820, 840, {"step": 2.5}),
    # The last of the brutes: the most lives and the longest chase.
    ("jump_boss", 850, 350, 13, {"lives": 40, "title": "WAR BRUTE"}),
    ("pickup", 1215, "ElectroCrystal", -2), ("pickup", 1220, "ElectroCrystal", 2),
    ("line", 1225, 1260, {"zig": (1.6, 30), "step": 2.5}),
]
