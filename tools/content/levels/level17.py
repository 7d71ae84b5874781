"""Level 17: the long jumps. The overseer returns, stronger, and leads the hero out over its
platform chain; past it the meadow road breaks again and again; shooters stand beyond the
landings, so the hero has to aim while still in the air."""
SEASON = "meadow"
LENGTH = 1030
SPACING = 1.4
BEATS = [
    ("line", 20, 60, {"zig": (1.8, 40)}),
    ("pickup", 70, "ShieldPickup"),
    # The overseer is back and stronger: the road gives way to its platform chain until it gives up.
    ("drone_boss", 100, {"lives": 36, "title": "OVERSEER MK II"}),
    ("gap", 160, 9),
    ("enemy", 200, "Shooter", 0),
    ("gap", 240, 10),
    ("enemy", 280, "Shooter", -1.4), ("enemy", 290, "Shooter", 1.4),
    ("line", 300, 330, {"side": 1.8}),
    ("pickup", 345, "Heart"),
    ("gap", 370, 11),
    ("kegs", 415, [(-1.4, 0), (0, 1.5), (1.4, 0)]),
    ("enemy", 422, "VolleyShooter", 0),
    ("stop", 465),
    ("group", 490, "Walker", [-1.8, -0.6, 0.6, 1.8], 3),
    ("line", 510, 540, {"step": 2.5}),
    ("gap", 560, 10),
    ("slalom", 600, 660, 12, [1.4, -1.4]),
    ("gap", 685, 10),
    ("enemy", 730, "Thrower", 1.6), ("enemy", 738, "Shooter", -1.6),
    ("pickup", 760, "ShieldPickup"),
    ("rockfall", 780, [-1.8, 1.8]),
    ("line", 790, 830, {"zig": (2.0, 40)}),
    ("gap", 850, 11),
    ("enemy", 900, "VolleyShooter", -1.2), ("enemy", 912, "VolleyShooter", 1.2),
    ("pickup", 935, "Rate2X"),
    ("gap", 955, 10),
    ("enemy", 995, "Walker", 0, {"shift": 0.6}),
    ("line", 1000, 1025, {"step": 2.5}),
]
