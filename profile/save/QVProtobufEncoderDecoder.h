#pragma once

#include <memory>
#include <optional>
#include <span>

#include "profile/SaveStore.h"

class GameDataSerializer;
class ProfileSave;

namespace Nembi::SaveSystems::Full {

// The profile in the Protocol Buffers wire form.
class QVProtobufEncoderDecoder : public SaveEncoderDecoder<ProfileSave> {
public:
    // The codec, made once on first use.
    static std::shared_ptr<GameDataSerializer> GDS;
    static void GameSerializerCheck();

protected:
    std::shared_ptr<ProfileSave> DoDecode(std::span<const uint8_t> data) override;
    std::optional<Bytes> DoEncode(const ProfileSave& data) override;
};

} // namespace Nembi::SaveSystems::Full
