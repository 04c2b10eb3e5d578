#include "arena/cameras/CameraBehaviour.h"

void CameraBehaviour::UpdateCameraData(bool initialize, float norm)
{
    (void)initialize;
    (void)norm;
}

void CameraBehaviour::Reset()
{
    UpdateCameraData(true);
}
