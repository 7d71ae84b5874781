"""Level 9: everything moving at once. Spinners and fast blocks, a mine slalom, gates on both
sides, a flight through turning bars with four drones, and a platform chain on the way to the
finish."""
SEASON = "night"
LENGTH = 1050
SPACING = 1.4
BEATS = [
    ("line", 20, 55, {"step": 2.5}),
    ("piece", 80, "Spinner"),
    ("line", 70, 92, {"x": -2.5}),
    ("piece", 110, "SwingBlock", 0, 0, [{"type": "ObjectMover", "_speedMove": 2.4}]),
    ("enemy", 140, "VolleyShooter", 1.2),
    ("slalom", 170, 230, 12, [1.6, -1.6]),
    ("piece", 260, "BobGateR"),
    ("piece", 285, "BobGateL"),
    ("line", 253, 270, {"x": -1.6}), ("line", 278, 295, {"x": 1.6}),
    ("enemy", 310, "Thrower", -1.5),
    ("flight", 340, {"drones": [(60, 2, 3), (110, -2, 3), (165, 1, 3.5), (215, -1, 3.5)],
                     "rings": [(30, 0, 6), (80, -3, 4), (130, 3, 8), (190, 0, 5), (245, 2, 7)],
                     "spinners": [(50, -2.5, 8), (95, 2.5, 5), (150, -1.5, 6), (205, 3, 8)],
                     "arcs": [(35, 50, 2, 5), (115, 125, -2, 7), (230, 240, -2.5, 6)]}),
    ("line", 630, 660, {"zig": (1.5, 30)}),
    ("enemy", 680, "Shooter", -1.4), ("enemy", 690, "Walker", 1.4),
    ("pickup", 705, "ShieldPickup"),
    ("piece", 730, "SwingBlock"),
    ("piece", 755, "Spinner"),
    ("line", 745, 765, {"x": 2.5}),
    ("chain", 790, {"lives": 5}),
    ("enemy", 860, "Shooter", -1.5),
    ("line", 830, 855, {"zig": (1.6, 25), "step": 2.5}),
    ("pickup", 880, "Heart"),
    ("enemy", 930, "Walker", 0, {"shift": 0.6}),
    ("line", 940, 1040, {"zig": (1.4, 30), "step": 2.5}),
]
