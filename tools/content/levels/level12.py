"""Level 12: the overseer. A big flying machine leads the hero out over a platform chain: it fires
charged shots, and below half its strength sweeps a slow laser; each time it is worn down a fifth
it pulls away and sends three drones. Worn out, it gives up and flies off, the chain ends and the
road runs on to the finish."""
SEASON = "night"
LENGTH = 260
SPACING = 1.4
BEATS = [
    ("line", 20, 90, {"zig": (1.6, 40)}),
    ("pickup", 60, "ShieldPickup"),
    ("drone_boss", 100),
    ("line", 140, 160, {"step": 2.5}),
    ("pickup", 150, "Heart"),
    ("line", 200, 250, {"zig": (1.4, 30), "step": 2.5}),
]
