#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A car's 13 tuning values; each float is a slider position 0..1 that the tuner maps to its range.
class CarProfileTuneData {
public:
    static constexpr size_t kRecordSize = 46;

    float SuspensionHeight = 0.5f;
    float SuspensionFeel = 0.5f;
    float Camber = 0.5f;
    float BrakeTorque = 0.5f;
    bool RevLimiter = false;
    float DifLock = 1.0f;
    float FrontTyrePressure = 0.5f;
    float RearTyrePressure = 0.5f;
    float FrontWeightPercentage = 0.5f;
    float UpWeightPercentage = 0.5f;
    float GearRatio = 0.5f;
    float Tubbing = 0.0f;
    bool ManualTransmission = false;

    std::shared_ptr<CarProfileTuneData> Clone() const;
    // Booleans exactly, floats approximately.
    bool IsSameAs(const CarProfileTuneData& other) const;

    // The 46-byte little-endian record.
    std::vector<uint8_t> Serialize() const;
    // Defaults for input shorter than 46 bytes; bytes after the 46th are ignored.
    static std::shared_ptr<CarProfileTuneData> Deserialize(std::span<const uint8_t> bytes);

    friend bool operator==(const CarProfileTuneData&, const CarProfileTuneData&) = default;
};
