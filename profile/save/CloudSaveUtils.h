#pragma once

#include <string>
#include <vector>

#include "core/ComponentLogging.h"

// Debug buttons for the cloud copy. The key-value cloud store and the saved-game picker have no
// counterpart on this platform, so those buttons only say so.
class CloudSaveUtils : public ComponentLogging {
public:
    void OnValueChanged(const std::vector<std::string>* keyList);
    void ClearLocal();
    void ClearCloud();
    void Syncronize();
    void LogSaves();
    void OpenGPGSaveDialog();
};
