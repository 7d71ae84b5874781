"""Level 8: gates that drop and rise over half the road, spinners, a longer flight with three drones
and turning bars in the air, then a longer-held platform chain."""
SEASON = "snow"
LENGTH = 980
SPACING = 1.3
BEATS = [
    ("line", 20, 60),
    ("piece", 85, "BobGateL"),
    ("line", 78, 96, {"x": 1.6}),
    ("piece", 120, "BobGateR"),
    ("line", 113, 131, {"x": -1.6}),
    ("enemy", 160, "Shooter", -1.2), ("enemy", 172, "Walker", 1.4),
    ("line", 190, 212, {"x": -2.5}),
    ("piece", 200, "Spinner"),
    ("gap", 235, 9),
    ("flight", 270, {"drones": [(70, -2, 3), (150, 2, 3), (225, 0, 3)],
                     "rings": [(35, 0, 4), (85, 3, 8), (140, -3, 6), (200, 2, 4), (245, 0, 9)],
                     "spinners": [(100, 0, 6), (185, -2, 7)],
                     "arcs": [(40, 60, -2.5, 5), (150, 170, 2.5, 7), (225, 240, 0, 5)]}),
    ("pickup", 555, "Heart"),
    ("line", 560, 590, {"zig": (1.8, 30)}),
    ("piece", 610, "SwingBlock"),
    ("piece", 640, "SwingBlock", 0, 0, [{"type": "ObjectMover", "_speedMove": 2.4}]),
    ("enemy", 670, "VolleyShooter", 0),
    ("pickup", 690, "Heart"),
    ("piece", 720, "BobGateL"),
    ("line", 713, 731, {"x": 1.6}),
    ("chain", 760, {"lives": 4}),
    ("line", 800, 840, {"zig": (1.5, 28), "step": 2.5}),
    ("enemy", 870, "Walker", 1.2),
    ("line", 880, 970, {"step": 2.5}),
]
