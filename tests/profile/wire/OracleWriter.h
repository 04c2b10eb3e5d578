#pragma once

// Writes an oracle message field by field through its reflection, in the layouts the profile's
// reader must accept beyond the generated code's own: subclass nesting fields (1001 and up)
// first, the other fields in ascending or descending order, repeated numbers packed or not.

#include <string>

#include <google/protobuf/message.h>

namespace OracleWriter {

struct Layout {
    bool descending = false; // fields other than the nesting ones, highest number first
    bool packed = false;     // repeated int32 and float fields as one packed field
};

std::string Write(const google::protobuf::Message& message, Layout layout = {});

} // namespace OracleWriter
