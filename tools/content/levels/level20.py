"""Level 20: the last run through the neon night. Every hazard once more and harder, a flight
through three drones, a last long jump, the biggest squads behind the last stop
spot, and a long crystal line home."""
SEASON = "night"
LENGTH = 1200
SPACING = 1.5
BEATS = [
    ("line", 20, 55, {"step": 2.5}),
    ("group", 90, "Walker", [-1.6, 0, 1.6], 3),
    ("laser", 130, -1), ("laser", 148, 1), ("laser", 166, -1),
    ("line", 122, 172, {"xs": [1.6, -1.6, 1.6], "seg": 18}),
    ("line", 180, 197, {"x": -1.8}),
    ("tower", 200, -1),
    ("enemy", 210, "VolleyShooter", 1.2),
    ("slalom", 240, 300, 10, [-1.6, 0, 1.6], {"cxs": [0.8, -1.6, -0.8]}),
    ("pickup", 320, "Heart"),
    ("gap", 345, 10),
    ("rockfall", 375, [-2.0, 0.0, 2.0]),
    ("line", 385, 420, {"side": 1.6}),
    ("stop", 445),
    ("group", 470, "Shooter", [-1.8, -0.6, 0.6, 1.8], 3),
    ("enemy", 490, "VolleyShooter", 0),
    ("pickup", 515, "ShieldPickup"),
    ("flight", 540, {"drones": [(60, -2, 3.5), (150, 2, 3.5), (230, 0, 4)],
                     "rings": [(25, 0, 6), (70, -3, 4), (115, 3, 8), (160, 0, 5), (205, -2, 7), (250, 2, 5)],
                     "spinners": [(55, 2, 6), (100, -2, 7), (150, 2.5, 5), (195, -2.5, 8)],
                     "arcs": [(30, 45, -2, 6), (120, 135, 2, 7), (230, 245, 0, 5)]}),
    ("pickup", 830, "Heart"),
    ("line", 835, 855, {"step": 2.5}),
    ("piece", 880, "SwingBlock"),
    ("piece", 910, "Spinner"),
    ("line", 900, 920, {"x": 2.5}),
    ("enemy", 945, "Thrower", -1.6),
    ("pickup", 960, "Rate2X"),
    ("gap", 990, 11),
    ("slalom", 1020, 1056, 12, [1.6, -1.6]),
    ("pickup", 1062, "Heart"),
    ("stop", 1075),
    ("group", 1100, "Walker", [-1.8, 0, 1.8], 3),
    ("enemy", 1118, "VolleyShooter", 0),
    ("pickup", 1135, "ElectroCrystal", -2), ("pickup", 1140, "ElectroCrystal", 2),
    ("line", 1150, 1190, {"zig": (1.6, 28), "step": 2.5}),
]
