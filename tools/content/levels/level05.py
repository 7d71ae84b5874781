"""Level 5: volleys and grenades. Volley shooters guard the middle, throwers lob grenades where the
hero is heading, mines and kegs crowd the lanes between them."""
SEASON = "desert"
LENGTH = 900
SPACING = 1.3
BEATS = [
    ("line", 20, 60, {"zig": (1.8, 40)}),
    ("line", 80, 104, {"side": 2.2}),
    ("enemy", 110, "VolleyShooter", 0),
    ("line", 120, 160, {"x": 1.6}),
    ("kegs", 140, [(-2.0, 0), (-1.0, 1.5)]),
    ("enemy", 150, "Thrower", 1.6),
    ("slalom", 185, 245, 10, [-1.6, 0, 1.6], {"cxs": [0.8, -0.8, 2.4]}),
    ("line", 260, 300, {"zig": (2.0, 40)}),
    ("enemy", 280, "Walker", -1.5),
    ("enemy", 290, "Walker", 1.5, {"shift": -1.0}),
    ("enemy", 305, "Shooter", 0),
    ("gap", 340, 10),
    ("pickup", 375, "Rate2X"),
    ("line", 385, 400, {"step": 2.5}),
    ("enemy", 410, "VolleyShooter", -1.4),
    ("enemy", 425, "VolleyShooter", 1.4),
    ("line", 440, 467, {"x": -1.6}),
    ("tower", 470, -1),
    ("pickup", 495, "Heart"),
    ("rockfall", 520, [-0.8, 2.0, -2.3, 0.9]),
    ("line", 530, 575, {"zig": (1.8, 22)}),
    ("kegs", 602, [(-1.5, 0), (-0.5, 2), (0.6, -1), (1.6, 1.5), (0.1, 5)]),
    ("group", 610, "Walker", [-1.0, 1.0], 1),
    ("line", 615, 640, {"step": 2.5}),
    ("line", 655, 685, {"side": 1.5}),
    ("enemy", 690, "Thrower", -1.8),
    ("enemy", 700, "Shooter", 1.8),
    ("pickup", 725, "ElectroCrystal"),
    ("enemy", 760, "Walker", 0, {"shift": 0.6}),
    ("enemy", 790, "VolleyShooter", -1.6),
    ("pickup", 800, "ShieldPickup", 1.5),
    ("line", 810, 890, {"zig": (1.5, 30), "step": 2.5}),
]
