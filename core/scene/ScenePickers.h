#pragma once

#include <string>

// Names a tyre by its unlock name in the scene data (scenes and states have SceneList and
// StateList in core/states/SceneList.h).
struct TireList {
    std::string _strTireName;
};
