"""Level 3: laser gates across half the road, a keg slalom, and shooters with walkers beside them."""
SEASON = "snow"
LENGTH = 860
BEATS = [
    ("line", 20, 70),
    ("laser", 110, -1),
    ("line", 100, 120, {"x": 1.6, "step": 2.5}),
    ("laser", 150, 1),
    ("line", 140, 160, {"x": -1.6, "step": 2.5}),
    ("enemy", 200, "Shooter", 0),
    ("enemy", 222, "Walker", -1.8),
    ("slalom", 260, 332, 12, [1.4, -1.4], {"hazard": "Keg"}),
    ("gap", 370, 10),
    ("pickup", 420, "Heart"),
    ("passage", 450, -1),
    ("laser", 470, 1),
    ("line", 446, 476, {"xs": [1.0, -1.0], "seg": 20}),
    ("stop", 510),
    ("enemy", 540, "Shooter", -1.5),
    ("enemy", 548, "Walker", 1.5),
    ("pickup", 580, "Rate2X"),
    ("enemy", 615, "Walker", 0),
    ("pickup", 650, "ElectroCrystal", -2), ("pickup", 660, "ElectroCrystal", 2),
    ("pickup", 690, "ShieldPickup"),
    ("laser", 720, -1), ("laser", 740, 1),
    ("line", 712, 748, {"xs": [1.6, -1.6], "seg": 18}),
    ("enemy", 790, "Shooter", 0),
    ("enemy", 805, "Walker", 1.8, {"shift": -0.6}),
    ("line", 815, 850, {"step": 2.5}),
    # On the finish line, the run just won: a good moment to ask for a review (past the line the
    # hero is gone, so it must be met here).
    ("review", 860),
]
