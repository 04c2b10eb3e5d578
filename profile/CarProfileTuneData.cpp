/*
 * Copies, compares and stores a car's tuning values as a fixed-size byte record. Serialize and
 * Deserialize must go through the fields in the same order, since the record holds no names or
 * tags, and both use the two float helpers so that the bytes do not depend on the machine's byte
 * order.
 */
#include "profile/CarProfileTuneData.h"

#include <cstring>

#include "platform/math/Scalar.h"

namespace {

// Writes the lowest byte first: 1.0 has the bits 0x3F800000 and goes out as 00 00 80 3F.
void PutFloat(std::vector<uint8_t>& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// Does no bounds check; the caller must make sure that four bytes remain at pos, which moves past
// them.
float GetFloat(std::span<const uint8_t> in, size_t& pos) {
    uint32_t bits = 0;
    // Widened before the shift, since a byte of 0x80 or more moved up 24 bits would not fit a
    // signed int.
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[pos + static_cast<size_t>(i)]) << (8 * i);
    pos += 4;
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

} // namespace

// The members are all plain values, so the copy shares nothing with the source.
std::shared_ptr<CarProfileTuneData> CarProfileTuneData::Clone() const {
    return std::make_shared<CarProfileTuneData>(*this);
}

// Looser than operator==, which compares the floats exactly. A new field has to be added here by
// hand.
bool CarProfileTuneData::IsSameAs(const CarProfileTuneData& o) const {
    using Platform::Approximately;
    return RevLimiter == o.RevLimiter && ManualTransmission == o.ManualTransmission &&
           Approximately(SuspensionHeight, o.SuspensionHeight) && Approximately(SuspensionFeel, o.SuspensionFeel) &&
           Approximately(Camber, o.Camber) && Approximately(BrakeTorque, o.BrakeTorque) &&
           Approximately(DifLock, o.DifLock) && Approximately(FrontTyrePressure, o.FrontTyrePressure) &&
           Approximately(RearTyrePressure, o.RearTyrePressure) &&
           Approximately(FrontWeightPercentage, o.FrontWeightPercentage) &&
           Approximately(UpWeightPercentage, o.UpWeightPercentage) && Approximately(GearRatio, o.GearRatio) &&
           Approximately(Tubbing, o.Tubbing);
}

// Eleven floats of 4 bytes and two flags of 1 byte make the 46 bytes; RevLimiter sits at offset 16
// and ManualTransmission at 45.
std::vector<uint8_t> CarProfileTuneData::Serialize() const {
    std::vector<uint8_t> out;
    out.reserve(kRecordSize);
    PutFloat(out, SuspensionHeight);
    PutFloat(out, SuspensionFeel);
    PutFloat(out, Camber);
    PutFloat(out, BrakeTorque);
    out.push_back(RevLimiter ? 1 : 0);
    PutFloat(out, DifLock);
    PutFloat(out, FrontTyrePressure);
    PutFloat(out, RearTyrePressure);
    PutFloat(out, FrontWeightPercentage);
    PutFloat(out, UpWeightPercentage);
    PutFloat(out, GearRatio);
    PutFloat(out, Tubbing);
    out.push_back(ManualTransmission ? 1 : 0);
    return out;
}

std::shared_ptr<CarProfileTuneData> CarProfileTuneData::Deserialize(std::span<const uint8_t> in) {
    auto data = std::make_shared<CarProfileTuneData>();
    // This one check covers all the reads below, and a short record gives defaults throughout,
    // never a half-filled result.
    if (in.size() < kRecordSize) return data;
    size_t pos = 0;
    data->SuspensionHeight = GetFloat(in, pos);
    data->SuspensionFeel = GetFloat(in, pos);
    data->Camber = GetFloat(in, pos);
    data->BrakeTorque = GetFloat(in, pos);
    // Any byte other than zero reads as true, though Serialize writes only 0 or 1.
    data->RevLimiter = in[pos++] != 0;
    data->DifLock = GetFloat(in, pos);
    data->FrontTyrePressure = GetFloat(in, pos);
    data->RearTyrePressure = GetFloat(in, pos);
    data->FrontWeightPercentage = GetFloat(in, pos);
    data->UpWeightPercentage = GetFloat(in, pos);
    data->GearRatio = GetFloat(in, pos);
    data->Tubbing = GetFloat(in, pos);
    data->ManualTransmission = in[pos++] != 0;
    return data;
}
