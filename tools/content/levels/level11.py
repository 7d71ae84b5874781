"""Level 11: the brute's return, on the snow. Its own cut-scene, then a mix of what came before:
shooters and walkers, a mine slalom, laser gates, drones overhead and a platform chain, and the
brute again at the end, shorter but quicker to anger, with a second display of its strength."""
SEASON = "snow"
LENGTH = 1000
SPACING = 1.3
BEATS = [
    ("cutscene", 100, "CutScene11", ((6.5, 3.0, 14), (2.0, 5.5, 26), [14, -14, 0]), 6.55,
     [("scout", 0.6, 10, 9), ("brute", -0.4, 20, 13), ("jumpplace", -0.4, 45), ("shot", 0.4, 2.0, 44)]),
    ("line", 15, 110, {"zig": (1.5, 40)}),
    ("group", 140, "Shooter", [-1.4, 1.4], 10),
    ("line", 120, 135, {"step": 2.5}),
    ("laser", 185, -1), ("laser", 225, 1),
    ("line", 178, 192, {"x": 1.6}), ("line", 218, 232, {"x": -1.6}),
    ("enemy", 240, "Walker", -0.5, {"shift": 0.7}),
    ("slalom", 270, 325, 12, [1.4, -1.4]),
    ("drone", 370, -1.5, 7.0, 2.0),
    ("drone", 400, 1.5, 7.0, 2.0),
    ("line", 360, 410, {"zig": (1.8, 25)}),
    ("pickup", 430, "Heart"),
    ("enemy", 460, "VolleyShooter", 0),
    ("kegs", 455, [(-1.6, 0), (1.6, 1)]),
    ("enemy", 500, "Thrower", -1.6),
    ("line", 480, 520, {"x": 1.2}),
    ("pickup", 540, "ShieldPickup"),
    ("jump_boss", 570, 260, 9, {"lives": 18, "hit_points": True}),
    ("line", 840, 880, {"step": 2.5}),
    ("chain", 900, {"lives": 4}),
    ("line", 930, 990, {"zig": (1.4, 30), "step": 2.5}),
]
