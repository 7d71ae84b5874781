"""Level 7: the moving track. Sliding blocks and a spinner to time, a ramp jump, the first flight
(three drones, rings to steer through), and a platform chain held up by
a keeper to shoot down."""
SEASON = "meadow"
LENGTH = 900
SPACING = 1.2
BEATS = [
    ("line", 20, 60),
    ("piece", 90, "SwingBlock"),
    ("line", 80, 100, {"side": 2.3, "step": 4}),
    ("piece", 120, "SwingBlock", 0, 0, [{"type": "ObjectMover", "_speedMove": 2.2}]),
    ("line", 135, 155, {"zig": (1.6, 20)}),
    ("enemy", 160, "Shooter", 1.4),
    ("line", 190, 212, {"x": 2.5}),
    ("piece", 200, "Spinner"),
    ("gap", 240, 9),
    ("flight", 280, {"drones": [(80, -1.5, 3), (150, 1.5, 3), (215, 0, 3)],
                     "rings": [(40, 0, 5), (70, -3, 7), (110, 2.5, 6), (180, 0, 8), (240, -2.5, 5)],
                     "arcs": [(45, 65, 2, 6), (120, 140, -2, 6), (190, 230, 0, 6)]}),
    ("line", 570, 595, {"zig": (1.6, 25)}),
    ("enemy", 625, "Walker", -1.4),
    ("piece", 655, "SwingBlock"),
    ("pickup", 675, "Heart"),
    ("chain", 694, {"lives": 3}),
    ("line", 745, 785, {"zig": (1.5, 30), "step": 2.5}),
    ("enemy", 815, "Shooter", -1.4),
    ("line", 825, 890, {"step": 2.5}),
]
