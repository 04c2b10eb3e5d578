{"name": "Inline6", "cylinders": 6, "idleRpm": 800, "limiterRpm": 7500, "harmonics": [1.0, 0.4, 0.35, 0.2, 0.12, 0.08], "rumble": 0.0, "noiseIdle": 0.03, "noiseLoad": 0.22, "noiseCorner": 2600}
