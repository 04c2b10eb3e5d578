/*
 * Converts profiles to wire bytes and back through one serializer shared by all instances, logging
 * failures.
 */
#include "profile/save/QVProtobufEncoderDecoder.h"

#include "profile/ProfileSave.h"
#include "profile/wire/GameDataSerializer.h"

namespace Nembi::SaveSystems::Full {

std::shared_ptr<GameDataSerializer> QVProtobufEncoderDecoder::GDS;

void QVProtobufEncoderDecoder::GameSerializerCheck()
{
    if (!GDS)
        GDS = std::make_shared<GameDataSerializer>();
}

std::shared_ptr<ProfileSave> QVProtobufEncoderDecoder::DoDecode(std::span<const uint8_t> data)
{
    GameSerializerCheck();
    auto result = GDS->Deserialize(data);
    // A failed decode is only logged; the result's value is returned either way.
    if (!result)
        Warn("The save could not be decoded: {0}", result.error);
    return result.value;
}

std::optional<Bytes> QVProtobufEncoderDecoder::DoEncode(const ProfileSave& data)
{
    GameSerializerCheck();
    auto result = GDS->Serialize(data);
    // Returning nullopt lets a caller tell a failed encoding from one that produced no bytes.
    if (!result) {
        Cry("The save could not be encoded: {0}", result.error);
        return std::nullopt;
    }
    return std::move(result.bytes);
}

} // namespace Nembi::SaveSystems::Full
