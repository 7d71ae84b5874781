#!/usr/bin/env python3
"""Writes the story levels (assets/scenes/LevelN.json) from the level files in
tools/content/levels/ (levelNN.py: a season, a length and a list of beats; see
contentlib/level.py), and the scenery prefabs their seasons scatter (assets/prefabs/scenery).
Run scripts/content after changing a level file; never edit the JSON it writes."""
import glob
import importlib.util
import os
import re

from contentlib import output
from contentlib.level import build, scenery_prefabs, SEASONS

HERE = os.path.dirname(os.path.abspath(__file__))


def level_files():
    out = []
    for path in sorted(glob.glob(os.path.join(HERE, "levels", "level*.py"))):
        m = re.fullmatch(r"level(\d+)\.py", os.path.basename(path))
        if m:
            out.append((int(m.group(1)), path))
    return sorted(out)


def load(path):
    module_spec = importlib.util.spec_from_file_location(os.path.basename(path)[:-3], path)
    module = importlib.util.module_from_spec(module_spec)
    module_spec.loader.exec_module(module)
    return module


used = set()
for index, path in level_files():
    where = os.path.relpath(path, os.path.dirname(os.path.dirname(HERE)))
    L = build(index, f"Level {index}", load(path), where)
    output.write(f"scenes/Level{index}.json", L.scene(), __file__)
    for rel, data in L.files.items():
        output.write(rel, data, __file__)
    used.add(L.season)
    crystals = sum(1 for o in L.items + L.beyond if o.get("prefab", "").endswith("/Crystal.json"))
    print(f"Level {index}: {L.season}, {L.length} units, {L.enemies} enemies, {crystals} crystals")

for rel, prefab in scenery_prefabs().items():
    if any(rel.startswith(f"prefabs/scenery/{s.capitalize()}") for s in used):
        output.write(rel, prefab, __file__)
