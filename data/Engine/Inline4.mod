{"name": "Inline4", "cylinders": 4, "idleRpm": 850, "limiterRpm": 7200, "harmonics": [1.0, 0.55, 0.3, 0.18, 0.1, 0.05], "rumble": 0.0, "noiseIdle": 0.04, "noiseLoad": 0.28, "noiseCorner": 2200}
