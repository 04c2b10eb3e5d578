#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/wire/WireFormat.h"

class ProfileSave;

namespace ProfileWire {

struct EncodeResult {
    std::vector<uint8_t> bytes;
    std::string error; // empty on success

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }
};

template <class T>
struct DecodeResult {
    std::shared_ptr<T> value; // none when the decode failed
    std::string error;        // why it failed, naming the messages and fields on the way
    size_t built = 0;         // estimated bytes the decode built (see WireLimits)

    bool Ok() const { return value != nullptr; }
    explicit operator bool() const { return Ok(); }
};

} // namespace ProfileWire

// The profile's Protocol Buffers codec: one writer and one reader per message type, on the
// runtime's coded streams. Holds only its limits; every call runs to completion on its own.
class GameDataSerializer {
public:
    explicit GameDataSerializer(ProfileWire::WireLimits limits = {}) : m_limits(limits) {}

    // The root message: its fields and nothing around them. Fails (no bytes) on an enumeration
    // value out of range, a null entry in a list of records, a record of an unknown class or
    // nesting deeper than the limit.
    ProfileWire::EncodeResult Serialize(const ProfileSave& profile) const;
    // Reads a root message and runs ProfileSave::OnDeserialized on it.
    ProfileWire::DecodeResult<ProfileSave> Deserialize(std::span<const uint8_t> bytes) const;

    // One message on its own, as the bytes a nesting message frames with its length. Defined for
    // every record type of the profile (the base type for records with subclasses).
    template <class T>
    ProfileWire::EncodeResult SerializeMessage(const T& record) const;
    template <class T>
    ProfileWire::DecodeResult<T> DeserializeMessage(std::span<const uint8_t> bytes) const;

    // The known types in key order; a subclass's key gives its base's (the base message nests it).
    static const std::array<std::string_view, 50>& KnownTypes();
    // -1 for a type that is not known.
    static int32_t GetKeyImpl(std::string_view typeName);

    const ProfileWire::WireLimits& Limits() const { return m_limits; }

private:
    ProfileWire::WireLimits m_limits;
};
