"""Level 18: the frozen gauntlet. Hardly a breath between beats: grenade throwers over mine
fields, volley shooters behind laser gates, walls of snow that squeeze the road, and a flight through a sky full of drones."""
SEASON = "snow"
LENGTH = 1160
SPACING = 1.5
BEATS = [
    ("line", 20, 55),
    ("enemy", 90, "Thrower", -1.6), ("enemy", 100, "Thrower", 1.6),
    ("slalom", 120, 180, 10, [0, 1.6, -1.6], {"cxs": [1.6, -0.8, 0.8]}),
    ("laser", 210, -1), ("enemy", 230, "VolleyShooter", 1.2),
    ("line", 200, 225, {"x": 1.6}),
    ("pickup", 255, "Heart"),
    ("passage", 280, 1, 5), ("passage", 310, -1, 5),
    ("line", 276, 330, {"xs": [-1.4, 1.4], "seg": 30}),
    ("enemy", 350, "Walker", -1.4), ("enemy", 356, "Walker", 1.4),
    ("rockfall", 380, [-2.0, 0.2, 2.0]),
    ("gap", 420, 10),
    ("stop", 478),
    ("group", 490, "Shooter", [-1.2, 0, 1.2], 6),
    ("enemy", 505, "VolleyShooter", 0),
    ("pickup", 530, "ShieldPickup"),
    ("slalom", 560, 630, 10, [1.6, 0, -1.6], {"cxs": [-0.8, 1.6, 0.8]}),
    ("line", 640, 657, {"x": -1.8}),
    ("tower", 660, -1),
    ("enemy", 670, "Thrower", 1.6),
    ("pickup", 700, "Rate2X"),
    ("flight", 720, {"drones": [(50, 0, 3), (100, -2, 3.5), (150, 2, 3.5), (205, -1, 4)],
                     "rings": [(25, -2, 5), (75, 2, 8), (125, 0, 4), (180, -3, 7), (240, 3, 5)],
                     "spinners": [(60, 0, 7), (140, -2.5, 6), (225, 2, 8)],
                     "arcs": [(30, 45, 2, 6), (160, 175, -2, 5)]}),
    ("line", 1005, 1025, {"step": 2.5}),
    ("stop", 1030),
    ("group", 1050, "Walker", [-1.4, 0, 1.4], 5),
    ("enemy", 1075, "VolleyShooter", -1.4), ("enemy", 1085, "VolleyShooter", 1.4),
    ("pickup", 1100, "ElectroCrystal"),
    ("line", 1110, 1150, {"step": 2.5}),
]
