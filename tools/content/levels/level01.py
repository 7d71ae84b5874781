"""Level 1: teaches by shape. Crystal lines to follow, lone walkers to shoot, one ramp, a stop spot,
a keg cluster and each pickup once. Nothing here should kill a player who steers."""
SEASON = "meadow"
LENGTH = 640
BEATS = [
    ("line", 20, 60),
    ("line", 70, 130, {"zig": (2.0, 40)}),
    ("line", 150, 190, {"step": 5, "side": 2.3}),
    ("enemy", 175, "Walker", 0),
    ("line", 215, 240, {"step": 2.5}),
    ("gap", 255),
    ("pickup", 300, "Heart", 1.5),
    ("stop", 340),
    ("enemy", 372, "Walker", 0),
    ("line", 385, 425, {"zig": (1.8, 30)}),
    ("kegs", 450, [(-1.5, 0), (0.3, 2), (1.8, -1)]),
    ("pickup", 470, "ShieldPickup"),
    ("pickup", 490, "ElectroCrystal", -2), ("pickup", 500, "ElectroCrystal", 2),
    ("pickup", 530, "Rate2X"),
    ("enemy", 565, "Walker", -1.2),
    ("enemy", 590, "Walker", 1.2),
    ("line", 600, 630, {"step": 2.5}),
]
