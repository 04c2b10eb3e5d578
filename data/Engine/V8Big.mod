{"name": "V8Big", "cylinders": 8, "idleRpm": 750, "limiterRpm": 7000, "harmonics": [1.0, 0.6, 0.35, 0.2, 0.1], "rumble": 0.45, "noiseIdle": 0.06, "noiseLoad": 0.35, "noiseCorner": 1400}
