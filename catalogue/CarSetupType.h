#pragma once

// The car's set-up modes: what runs on a built car in the garage menus, the race and the summary.
enum class CarSetupType : int { BASE_MENU = 0, ENGINE_MENU = 1, RACE = 2, NOT_SETUP = 3, SUMMARY = 4, COUNT = 5 };
