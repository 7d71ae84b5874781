"""Level 17: the long jumps. The meadow road breaks again and again; shooters stand beyond the
landings, so the hero has to aim while still in the air."""
SEASON = "meadow"
LENGTH = 960
SPACING = 1.4
BEATS = [
    ("line", 20, 60, {"zig": (1.8, 40)}),
    ("gap", 90, 9),
    ("enemy", 130, "Shooter", 0),
    ("gap", 170, 10),
    ("enemy", 210, "Shooter", -1.4), ("enemy", 220, "Shooter", 1.4),
    ("line", 230, 260, {"side": 1.8}),
    ("pickup", 275, "Heart"),
    ("gap", 300, 11),
    ("kegs", 345, [(-1.4, 0), (0, 1.5), (1.4, 0)]),
    ("enemy", 352, "VolleyShooter", 0),
    ("stop", 395),
    ("group", 420, "Walker", [-1.8, -0.6, 0.6, 1.8], 3),
    ("line", 440, 470, {"step": 2.5}),
    ("gap", 490, 10),
    ("slalom", 530, 590, 12, [1.4, -1.4]),
    ("gap", 615, 10),
    ("enemy", 660, "Thrower", 1.6), ("enemy", 668, "Shooter", -1.6),
    ("pickup", 690, "ShieldPickup"),
    ("rockfall", 710, [-1.8, 1.8]),
    ("line", 720, 760, {"zig": (2.0, 40)}),
    ("gap", 780, 11),
    ("enemy", 830, "VolleyShooter", -1.2), ("enemy", 842, "VolleyShooter", 1.2),
    ("pickup", 865, "Rate2X"),
    ("gap", 885, 10),
    ("enemy", 925, "Walker", 0, {"shift": 0.6}),
    ("line", 930, 955, {"step": 2.5}),
]
