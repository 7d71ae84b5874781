#!/usr/bin/env python3
"""Checks of the shared content builders: the compact writer keeps every value, level files with
mistakes stop the build naming the file and the beat, the scatter is seeded."""
import json
import os
import sys
import types
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from contentlib import output  # noqa: E402
from contentlib.level import build  # noqa: E402


def level_file(**fields):
    m = types.ModuleType("levelXX")
    m.SEASON, m.LENGTH, m.BEATS = "meadow", 300, []
    for k, v in fields.items():
        setattr(m, k, v)
    return m


class CompactWriter(unittest.TestCase):
    def test_round_trips_and_keeps_short_lists_on_one_line(self):
        doc = {"name": "Ü", "objects": [{"position": [1, 2.5, -3], "color": "#FF00FFAA", "kids": [{"a": [[0, [1, 2]]] * 30}]}],
               "empty": [], "none": {}}
        text = output.dumps(doc)
        self.assertEqual(json.loads(text), doc)
        self.assertIn('"position": [1, 2.5, -3]', text)
        self.assertTrue(all(len(line) <= output.WIDTH + 40 for line in text.splitlines()))


class LevelFiles(unittest.TestCase):
    def fails(self, module, *expected):
        with self.assertRaises(SystemExit) as e:
            build(7, "Level 7", module, "levels/level07.py")
        for s in expected:
            self.assertIn(s, str(e.exception))

    def test_mistakes_name_the_file_and_the_beat(self):
        rows = [
            (dict(BEATS=[("line", 20, 60), ("crystal", 80, 90)]), "beat 2", "unknown beat 'crystal'"),
            (dict(BEATS=[("enemy", 80)]), "beat 1", "missing"),
            (dict(BEATS=[("line", 20, 60, {"zag": 3})]), "beat 1", "zag"),
            (dict(BEATS=[("gap", 900)]), "z=900 is outside the level"),
            (dict(BEATS=[("scene", 10)]), "unknown beat 'scene'"),
            (dict(BEATS=["line"]), "expected (kind, z, ...)"),
            (dict(SEASON="autumn"), "unknown season 'autumn'"),
        ]
        for fields, *expected in rows:
            with self.subTest(fields=fields):
                self.fails(level_file(**fields), "levels/level07.py", *expected)

    def test_a_missing_field_is_named(self):
        m = level_file()
        del m.LENGTH
        self.fails(m, "needs SEASON, LENGTH and BEATS")

    def test_scatter_is_seeded_per_level(self):
        a = build(3, "Level 3", level_file(), "a").scatter()
        b = build(3, "Level 3", level_file(), "b").scatter()
        c = build(4, "Level 4", level_file(), "c").scatter()
        self.assertEqual(a, b)
        self.assertNotEqual([o["position"] for o in a], [o["position"] for o in c])
        self.assertTrue(all(abs(o["position"][0]) >= 7 for o in a), "scenery stays off the road")

    def test_gap_cuts_the_road_and_adds_a_ramp(self):
        L = build(1, "Level 1", level_file(BEATS=[("gap", 100, 10)]), "x")
        roads = [o for o in L.road() if o["name"].startswith("Road")]
        self.assertEqual(len(roads), 2)
        self.assertTrue(any(o["prefab"].endswith("Ramp.json") for o in L.items))

    def test_teleport_breaks_the_road_and_lands_past_the_break(self):
        L = build(1, "Level 1", level_file(BEATS=[("teleport", 100, 40)]), "x")
        portal = next(o for o in L.items if o["name"].startswith("Teleport"))
        exit_ = next(c for c in portal["children"] if c["name"] == "Exit")
        self.assertEqual(exit_["position"][2], 40)
        self.assertEqual(next(c for c in portal["components"] if c["type"] == "Teleport")["_endPoint"],
                         portal["name"] + "/Exit")
        (a, b), = L.gaps
        self.assertTrue(100 < a and b < 140, "the road is whole under both portals")


if __name__ == "__main__":
    unittest.main()
