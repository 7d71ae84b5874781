"""Level 13: crossfire on the meadow. Walkers come in pairs that drift across, shooters wait behind
stop spots, laser gates close alternate halves of the road, a portal carries the hero over a break."""
SEASON = "meadow"
LENGTH = 900
SPACING = 1.3
BEATS = [
    ("line", 20, 60, {"zig": (1.6, 40)}),
    ("enemy", 95, "Walker", -1.5, {"shift": 0.8}), ("enemy", 100, "Walker", 1.5, {"shift": -0.8}),
    ("line", 110, 140, {"side": 1.8}),
    ("laser", 170, -1), ("laser", 195, 1), ("laser", 220, -1),
    ("line", 160, 230, {"xs": [1.6, -1.6, 1.6], "seg": 25}),
    ("stop", 265),
    ("group", 292, "Shooter", [-1.8, 0, 1.8], 6),
    ("pickup", 330, "Heart"),
    ("kegs", 360, [(-1.2, 0), (0, 2), (1.2, 0)]),
    ("enemy", 368, "Walker", 0),
    ("line", 380, 420, {"zig": (2.0, 40)}),
    ("teleport", 440, 40),
    ("enemy", 490, "VolleyShooter", 0),
    ("line", 470, 485, {"x": 0, "step": 2.5}),
    ("passage", 520, 1, 4), ("passage", 545, -1, 4),
    ("line", 516, 560, {"xs": [-1.2, 1.2], "seg": 25}),
    ("pickup", 580, "Rate2X"),
    ("enemy", 600, "Walker", -1.8, {"shift": 1.0}), ("enemy", 612, "Walker", 1.8, {"shift": -1.0}),
    ("enemy", 625, "Shooter", 0),
    ("pickup", 660, "ElectroCrystal", -2), ("pickup", 670, "ElectroCrystal", 2),
    ("laser", 700, 1), ("laser", 720, -1),
    ("line", 690, 730, {"xs": [-1.6, 1.6], "seg": 20}),
    ("pickup", 750, "ShieldPickup"),
    ("piece", 772, "Spinner"),
    ("line", 762, 782, {"x": -2.5}),
    ("stop", 790),
    ("group", 815, "Walker", [-1.5, 1.5], 4),
    ("enemy", 830, "VolleyShooter", 0),
    ("line", 845, 890, {"step": 2.5}),
]
