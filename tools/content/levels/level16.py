"""Level 16: the neon maze. Long walls force the hero from lane to lane past laser gates, with
walkers and volley shooters waiting where the lanes open up, a portal over a break in the road;
then a flight over the city lights."""
SEASON = "night"
LENGTH = 1070
SPACING = 1.4
BEATS = [
    ("line", 20, 55, {"step": 2.5}),
    ("passage", 80, -1, 5), ("laser", 110, 1),
    ("line", 76, 112, {"xs": [1.4, -1.4], "seg": 30}),
    ("passage", 130, 1, 5),
    ("line", 128, 148, {"x": -1.4}),
    ("enemy", 185, "Walker", -1.5), ("enemy", 190, "Walker", 1.5),
    ("enemy", 205, "VolleyShooter", 0),
    ("laser", 240, -1), ("laser", 258, 1), ("laser", 276, -1), ("laser", 294, 1),
    ("line", 232, 300, {"xs": [1.6, -1.6], "seg": 18}),
    ("pickup", 320, "Heart"),
    ("stop", 350),
    ("group", 376, "Shooter", [-1.8, -0.6, 0.6, 1.8], 4),
    ("teleport", 425, 40),
    ("passage", 470, -1, 6),
    ("line", 466, 490, {"x": 1.4}),
    ("enemy", 500, "Walker", 1.4, {"shift": -0.6}),
    ("passage", 520, 1, 6),
    ("line", 516, 540, {"x": -1.4}),
    ("pickup", 560, "Rate2X"),
    ("flight", 600, {"drones": [(60, -2, 3), (120, 2, 3), (185, 0, 3.5)],
                     "rings": [(30, 0, 5), (90, 3, 7), (150, -3, 5), (215, 2, 8)],
                     "spinners": [(75, 0, 6), (170, 2.5, 7)],
                     "arcs": [(40, 55, -2.5, 6), (130, 145, 2.5, 5), (225, 240, 0, 7)]}),
    ("line", 885, 905, {"step": 2.5}),
    ("laser", 925, 1), ("laser", 945, -1),
    ("line", 917, 951, {"xs": [-1.6, 1.6], "seg": 18}),
    ("enemy", 975, "Thrower", 1.6),
    ("enemy", 985, "Walker", -1.0, {"shift": 0.8}),
    ("pickup", 1000, "ElectroCrystal"),
    ("group", 1020, "Walker", [-1.6, 0, 1.6], 4),
    ("line", 1035, 1060, {"step": 2.5}),
]
