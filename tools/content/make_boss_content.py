#!/usr/bin/env python3
"""Writes the bosses' prefabs (assets/prefabs/bosses), the jumping boss's state machine and clips
(assets/anims/Boss*) and the cut-scene sequences (assets/anims/CutScene*.timeline.json). The
levels place them through the level builder's beats. Run scripts/content after a change; never
edit the JSON it writes."""
from contentlib import output
from contentlib.bosses import BOSS_CLIPS, boss_controller, jump_boss, shock_wave, boss_dust, drone_boss, boss_bullet


def write(rel, data):
    output.write(rel, data, __file__)


write("prefabs/bosses/JumpBoss.json", jump_boss("JumpBoss"))
write("prefabs/bosses/ShockWave.json", shock_wave())
write("prefabs/bosses/BossDust.json", boss_dust())
write("prefabs/bosses/DroneBoss.json", drone_boss())
write("prefabs/bosses/BossBullet.json", boss_bullet())
for n, c in BOSS_CLIPS.items():
    write(f"anims/Boss/{n}.clip.json", c)
write("anims/Boss.controller.json", boss_controller())

# Level 10's opening: a scout chases the brute up the canyon; the brute leaps at the jump place and
# shoots the scout down; the sequence ends (and the hero's sounds come back) at 7.2 s. Positions are
# the level's (the cut-scene beat stands at z 100).
CUT10_END = 7.2
write("anims/CutScene10.timeline.json", {
    "duration": CUT10_END + 0.3, "wrap": "hold",
    "tracks": [
        {"type": "activation", "target": "Actors", "ranges": [[0, CUT10_END]]},
        {"type": "activation", "target": "CutCamera", "ranges": [[0, CUT10_END]]},
        {"type": "activation", "target": "/SkipCanvas", "ranges": [[0, CUT10_END]]},
        # The brute's shot flies back at the scout and stops it.
        {"type": "transform", "target": "Actors/Shot", "interp": "linear",
         "keys": [{"t": 0, "position": [0.6, 2.8, 49]}, {"t": 2.6, "position": [0.6, 2.8, 49]},
                  {"t": 3.4, "position": [-0.8, 1.2, 39.2]}, {"t": 3.5, "position": [-0.8, 1.2, 37]}]},
        {"type": "activation", "target": "Actors/Shot", "ranges": [[2.6, 3.6]]},
        {"type": "audio", "clips": [{"t": 0.3, "clip": "Notification", "volume": 0.7}, {"t": 2.2, "clip": "HeroJump"},
                                    {"t": 2.6, "clip": "EnemyShoot"}, {"t": 3.4, "clip": "BulletHit"}]},
        {"type": "signal", "signals": [{"t": CUT10_END, "name": "Signal"}]},
    ]})

# Level 11's opening: the brute again, seen from the side as it outruns a scout across the snow;
# its shot comes in low.
CUT11_END = 6.5
write("anims/CutScene11.timeline.json", {
    "duration": CUT11_END + 0.3, "wrap": "hold",
    "tracks": [
        {"type": "activation", "target": "Actors", "ranges": [[0, CUT11_END]]},
        {"type": "activation", "target": "CutCamera", "ranges": [[0, CUT11_END]]},
        {"type": "activation", "target": "/SkipCanvas", "ranges": [[0, CUT11_END]]},
        {"type": "transform", "target": "Actors/Shot", "interp": "linear",
         "keys": [{"t": 0, "position": [0.4, 2.0, 44]}, {"t": 2.4, "position": [0.4, 2.0, 44]},
                  {"t": 3.1, "position": [0.6, 1.1, 35]}, {"t": 3.2, "position": [0.6, 1.1, 33]}]},
        {"type": "activation", "target": "Actors/Shot", "ranges": [[2.4, 3.3]]},
        {"type": "audio", "clips": [{"t": 0.2, "clip": "Notification", "volume": 0.7}, {"t": 2.0, "clip": "HeroJump"},
                                    {"t": 2.4, "clip": "EnemyShoot"}, {"t": 3.1, "clip": "BulletHit"}]},
        {"type": "signal", "signals": [{"t": CUT11_END, "name": "Signal"}]},
    ]})
