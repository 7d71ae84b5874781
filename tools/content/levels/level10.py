"""Level 10: the brute. An opening cut-scene shows it chase off a scout and leap away up the
canyon; the road there mixes the enemies met so far; at its end the brute waits on its arena,
leaping ahead each time the hero closes in and sending a shock wave down the road as it lands."""
SEASON = "canyon"
LENGTH = 960
SPACING = 1.2
BEATS = [
    # Behind the scout as it chases the brute, then up and aside for the leap and the shot.
    ("cutscene", 100, "CutScene10", ((1.2, 2.3, 3), (4.5, 4.8, 24), [12, -7, 0]), 7.25,
     [("scout", -0.8, 12, 8), ("brute", 0.6, 24, 12), ("jumpplace", 0.6, 50), ("shot", 0.6, 2.8, 49)]),
    # The run-in while the cut-scene plays: nothing to dodge.
    ("line", 15, 110, {"zig": (1.6, 45)}),
    ("line", 125, 145, {"step": 2.5}),
    ("enemy", 150, "Shooter", -1.3),
    ("enemy", 162, "Shooter", 1.3),
    ("line", 170, 205, {"side": 1.8}),
    ("kegs", 232, [(-1.0, 0), (0.3, 2), (1.4, -1)]),
    ("enemy", 240, "Walker", 0.2),
    ("line", 245, 270),
    ("gap", 300, 10),
    ("slalom", 340, 395, 11, [-1.4, 0.2, 1.6], "Mine", [0.9, -1.2, -0.5]),
    ("line", 415, 435, {"zig": (1.4, 20)}),
    ("enemy", 440, "VolleyShooter", -1.2),
    ("enemy", 452, "Walker", 1.6, {"shift": -0.8}),
    ("pickup", 480, "Heart"),
    ("line", 495, 515, {"x": -1.6}),
    ("enemy", 520, "Thrower", 1.7),
    ("pickup", 545, "Rate2X"),
    ("pickup", 560, "ShieldPickup", -1.5),
    ("line", 565, 590, {"step": 2.5}),
    # The fight: from 610 the brute leaps one zone ahead each time the hero crosses one.
    ("jump_boss", 610, 300, 11),
    ("line", 920, 950, {"step": 2.5}),
]
