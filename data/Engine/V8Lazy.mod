{"name": "V8Lazy", "cylinders": 8, "idleRpm": 650, "limiterRpm": 5500, "harmonics": [1.0, 0.5, 0.25, 0.12], "rumble": 0.3, "noiseIdle": 0.04, "noiseLoad": 0.2, "noiseCorner": 1200}
