"""Level 2: narrow passages between walls, and the first standing shooter behind a stop spot."""
SEASON = "desert"
LENGTH = 760
BEATS = [
    ("line", 20, 70, {"zig": (2.2, 50)}),
    ("passage", 100, -1, 4),
    ("line", 96, 116, {"x": 1.5, "step": 2.5}),
    ("enemy", 150, "Walker", 1.5),
    ("enemy", 168, "Walker", -1.5),
    ("line", 190, 230, {"xs": [2, -2], "seg": 9}),
    ("gap", 260, 10),
    ("passage", 310, 1), ("passage", 330, -1),
    ("line", 306, 340, {"xs": [-1.2, 1.2], "seg": 18}),
    ("stop", 380),
    ("enemy", 410, "Shooter", 0),
    ("kegs", 450, [(-1, 0), (1, 2)]),
    ("pickup", 470, "Heart"),
    ("pickup", 500, "ElectroCrystal", -1.5), ("pickup", 510, "ElectroCrystal", 1.5), ("pickup", 520, "ElectroCrystal"),
    ("pickup", 560, "Rate2X"),
    ("enemy", 590, "Walker", -1.5),
    ("enemy", 615, "Walker", 1.5),
    ("line", 640, 700, {"zig": (2.0, 30)}),
    ("pickup", 715, "ShieldPickup"),
    ("line", 720, 750, {"step": 2.5}),
]
