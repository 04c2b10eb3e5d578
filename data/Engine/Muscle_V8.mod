{"name": "Muscle_V8", "cylinders": 8, "idleRpm": 750, "limiterRpm": 7000, "harmonics": [1.0, 0.55, 0.3, 0.18, 0.08], "rumble": 0.4, "noiseIdle": 0.05, "noiseLoad": 0.3, "noiseCorner": 1400}
