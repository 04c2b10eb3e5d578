{"name": "V8Truck", "cylinders": 8, "idleRpm": 600, "limiterRpm": 5200, "harmonics": [1.0, 0.45, 0.2, 0.1], "rumble": 0.35, "noiseIdle": 0.05, "noiseLoad": 0.25, "noiseCorner": 1000}
