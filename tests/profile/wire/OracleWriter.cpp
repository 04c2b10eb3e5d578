/*
 * Turns a protobuf message into wire bytes through its reflection, so that field order and packing
 * can be chosen per call. Write lists the fields that are set, puts those numbered 1000 and up in
 * front, and passes each on to WriteValue or, for packed numbers, to WritePacked. WriteValue calls
 * Write again for a nested message, so one layout holds at every depth. Each call builds its own
 * string, which the parent then copies in behind a tag and a length.
 */
#include "OracleWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format.h>
#include <google/protobuf/wire_format_lite.h>

namespace OracleWriter {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::internal::WireFormatLite;
using Out = google::protobuf::io::CodedOutputStream;

// Copies the bit pattern instead of converting the number: 1.0f gives 0x3F800000, where a cast
// would give 1. A NaN keeps its payload this way.
uint32_t FloatBits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Writes one value with its tag. For a repeated field index picks the element; for a singular one
// it is ignored, and Write passes -1.
void WriteValue(const Message& m, const FieldDescriptor* f, int index, Layout layout, Out& out) {
    const Reflection* r = m.GetReflection();
    const int n = f->number();
    const bool rep = f->is_repeated();
    switch (f->type()) {
    case FieldDescriptor::TYPE_MESSAGE: {
        const Message& child = rep ? r->GetRepeatedMessage(m, f, index) : r->GetMessage(m, f);
        // The child is finished as a string first because its length goes out ahead of its bytes.
        const std::string bytes = Write(child, layout);
        WireFormatLite::WriteTag(n, WireFormatLite::WIRETYPE_LENGTH_DELIMITED, &out);
        out.WriteVarint32(static_cast<uint32_t>(bytes.size()));
        out.WriteRaw(bytes.data(), static_cast<int>(bytes.size()));
        break;
    }
    case FieldDescriptor::TYPE_INT32:
        WireFormatLite::WriteInt32(n, rep ? r->GetRepeatedInt32(m, f, index) : r->GetInt32(m, f), &out);
        break;
    case FieldDescriptor::TYPE_SINT64:
        WireFormatLite::WriteSInt64(n, rep ? r->GetRepeatedInt64(m, f, index) : r->GetInt64(m, f), &out);
        break;
    case FieldDescriptor::TYPE_FLOAT:
        WireFormatLite::WriteFloat(n, rep ? r->GetRepeatedFloat(m, f, index) : r->GetFloat(m, f), &out);
        break;
    case FieldDescriptor::TYPE_BOOL:
        WireFormatLite::WriteBool(n, rep ? r->GetRepeatedBool(m, f, index) : r->GetBool(m, f), &out);
        break;
    case FieldDescriptor::TYPE_ENUM:
        WireFormatLite::WriteEnum(n, rep ? r->GetRepeatedEnumValue(m, f, index) : r->GetEnumValue(m, f), &out);
        break;
    case FieldDescriptor::TYPE_STRING: {
        std::string scratch;
        // Reflection may return a reference to scratch itself, so scratch has to live until
        // WriteString is done.
        const std::string& s = rep ? r->GetRepeatedStringReference(m, f, index, &scratch)
                                   : r->GetStringReference(m, f, &scratch);
        WireFormatLite::WriteString(n, s, &out);
        break;
    }
    default: break; // the oracle uses no other types
    }
}

// Puts all elements behind one tag and one length. Anything that is not int32 is read as a float,
// so the caller must let no other type through. The list is not empty here, since ListFields
// leaves out empty repeated fields.
void WritePacked(const Message& m, const FieldDescriptor* f, Out& out) {
    const Reflection* r = m.GetReflection();
    std::string body;
    {
        // The coded stream buffers and settles the string's final size when it is destroyed, so
        // body may be read only after this block closes.
        google::protobuf::io::StringOutputStream sink(&body);
        Out inner(&sink);
        for (int i = 0; i < r->FieldSize(m, f); ++i) {
            // A negative int32 is sign-extended to 64 bits and takes ten bytes, the same form
            // WriteInt32 gives it unpacked.
            if (f->type() == FieldDescriptor::TYPE_INT32)
                inner.WriteVarint32SignExtended(r->GetRepeatedInt32(m, f, i));
            else
                inner.WriteLittleEndian32(FloatBits(r->GetRepeatedFloat(m, f, i)));
        }
    }
    WireFormatLite::WriteTag(f->number(), WireFormatLite::WIRETYPE_LENGTH_DELIMITED, &out);
    out.WriteVarint32(static_cast<uint32_t>(body.size()));
    out.WriteRaw(body.data(), static_cast<int>(body.size()));
}

} // namespace

std::string Write(const Message& message, Layout layout) {
    const Reflection* r = message.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    r->ListFields(message, &fields); // ascending numbers
    // After the partition base points at the first field below 1000. Fields 1, 3 and 1001 become
    // 1001, 1, 3, and descending order then makes them 1001, 3, 1. The partition must be stable,
    // or the ascending order from ListFields would be lost.
    auto base = std::stable_partition(fields.begin(), fields.end(),
                                      [](const FieldDescriptor* f) { return f->number() >= 1000; });
    if (layout.descending) std::reverse(base, fields.end());

    std::string bytes;
    {
        google::protobuf::io::StringOutputStream sink(&bytes);
        Out out(&sink);
        for (const FieldDescriptor* f : fields) {
            if (!f->is_repeated()) {
                WriteValue(message, f, -1, layout, out);
                continue;
            }
            const bool packable =
                f->type() == FieldDescriptor::TYPE_INT32 || f->type() == FieldDescriptor::TYPE_FLOAT;
            if (layout.packed && packable) {
                WritePacked(message, f, out);
                continue;
            }
            // The elements of a repeated field keep their order even in the descending layout,
            // since their order is part of the value.
            for (int i = 0; i < r->FieldSize(message, f); ++i) WriteValue(message, f, i, layout, out);
        }
        // Fields the message type does not know are kept too, after all the known ones and
        // whatever the layout.
        google::protobuf::internal::WireFormat::SerializeUnknownFields(r->GetUnknownFields(message), &out);
    }
    return bytes;
}

} // namespace OracleWriter
