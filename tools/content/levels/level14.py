"""Level 14: avalanche. The brute is glimpsed fleeing up the road; boulders fall on the snow road in waves, mines hide in the drifts, and
throwers lob grenades from the banks while the road breaks into jumps; at the end the brute
waits again, tougher."""
SEASON = "snow"
LENGTH = 1210
SPACING = 1.3
BEATS = [
    # The brute's flight from level 10 seen again: it is out there, somewhere up the snow road.
    ("cutscene", 100, "CutScene10", ((1.2, 2.3, 3), (4.5, 4.8, 24), [12, -7, 0]), 7.25,
     [("scout", -0.8, 12, 8), ("brute", 0.6, 24, 12), ("jumpplace", 0.6, 50), ("shot", 0.6, 2.8, 49)]),
    # The run-in while the cut-scene plays: nothing to dodge.
    ("line", 15, 110, {"zig": (1.6, 45)}),
    ("line", 125, 145, {"step": 2.5}),
    ("rockfall", 155, [-1.6, 1.8]),
    ("slalom", 190, 226, 12, [1.5, -1.5]),
    ("enemy", 245, "Thrower", 1.8),
    ("enemy", 255, "Shooter", -1.2),
    ("line", 235, 250, {"x": -1.0}),
    ("gap", 290, 9),
    ("rockfall", 320, [-2.0, 0.3, 2.1]),
    ("line", 330, 370, {"side": 1.6}),
    ("enemy", 362, "Walker", 1.2, {"shift": -0.6}),
    ("pickup", 385, "Heart", -1.5),
    ("stop", 420),
    ("group", 448, "Walker", [-1.8, 0, 1.8], 5),
    ("slalom", 490, 550, 10, [-1.6, 0, 1.6], {"cxs": [0.8, -0.8, -2.2]}),
    ("gap", 580, 10),
    ("enemy", 625, "Thrower", -1.6), ("enemy", 640, "Thrower", 1.6),
    ("line", 605, 620, {"step": 2.5}),
    ("pickup", 660, "ShieldPickup"),
    ("rockfall", 690, [1.8, -0.6, -2.2, 1.0], {"ahead": 26}),
    ("line", 700, 740, {"zig": (2.0, 30)}),
    ("piece", 800, "BobGateR"),
    ("line", 793, 811, {"x": -1.6}),
    ("enemy", 770, "VolleyShooter", -1.0),
    ("enemy", 785, "Walker", 1.4, {"shift": -0.8}),
    ("pickup", 805, "Heart"),
    ("pickup", 815, "ShieldPickup", 1.5),
    ("line", 795, 825, {"step": 2.5}),
    # The brute is back, tougher and with one more leap: it waits on the frozen arena.
    ("jump_boss", 840, 325, 12, {"lives": 32, "title": "FROST BRUTE"}),
    ("line", 1175, 1200, {"step": 2.5}),
]
