#pragma once

#include "vehicle/CarDesc.h"

#include <nlohmann/json.hpp>

namespace Ruvex {

// Reads a car description from JSON, record by record with the field names of CarDesc
// ({"weight": {"mass": 1250}, "engine": {"torqueCurveSamples": [{"torque": 180, "rpm": 2000}]}}).
// Missing fields keep their value; a field of the wrong type or an unknown enumeration name is
// skipped with a "[CarDesc]" log line. Returns false when anything was skipped. Values are
// checked for sense when the description is given to a car.
bool ReadCarDesc(const nlohmann::json& json, CarDesc& desc);

} // namespace Ruvex
