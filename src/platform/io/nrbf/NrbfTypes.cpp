// Names and sizes of the format's enumerations.
#include "platform/io/nrbf/NrbfTypes.h"

#include <array>

namespace Platform::Nrbf {

namespace {
// Turns the byte-valued enumerations into display names and tells which primitive codes can
// describe a value and how few bytes such a value takes. The three name functions index a table
// directly with the numeric code, so the order of each table must follow the enumerators in the
// header. A code past the end of its table gives "(unknown)", because an enumeration variable can
// hold a byte that no enumerator names.
constexpr std::array<std::string_view, 18> kRecordNames = {
    "SerializedStreamHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
    "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString", "BinaryArray",
    "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd", "BinaryLibrary",
    "ObjectNullMultiple256", "ObjectNullMultiple", "ArraySinglePrimitive", "ArraySingleObject",
    "ArraySingleString",
};

// Codes 0 and 4 have no enumerator, but their placeholders keep the later names at their own
// index: Int32 is entry 8.
constexpr std::array<std::string_view, 19> kPrimitiveNames = {
    "(0)", "Boolean", "Byte", "Char", "(4)", "Decimal", "Double", "Int16", "Int32", "Int64",
    "SByte", "Single", "TimeSpan", "DateTime", "UInt16", "UInt32", "UInt64", "Null", "String",
};

constexpr std::array<std::string_view, 8> kBinaryTypeNames = {
    "Primitive", "String", "Object", "SystemClass", "Class", "ObjectArray", "StringArray", "PrimitiveArray",
};
}  // namespace

std::string_view RecordTypeName(RecordType type) {
    const auto code = static_cast<size_t>(type);
    return code < kRecordNames.size() ? kRecordNames[code] : "(unknown)";
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    const auto code = static_cast<size_t>(type);
    return code < kPrimitiveNames.size() ? kPrimitiveNames[code] : "(unknown)";
}

std::string_view BinaryTypeName(BinaryType type) {
    const auto code = static_cast<size_t>(type);
    return code < kBinaryTypeNames.size() ? kBinaryTypeNames[code] : "(unknown)";
}

// Takes the raw byte, so a code can be tested before it is cast. Null (17) and String (18) fall
// beyond the upper bound.
bool IsValuePrimitive(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

size_t MinimumSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Char and Decimal get a lower bound here. Codes that are not value primitives land here
        // too, so the result is never 0.
        default:
            return 1;
    }
}

}  // namespace Platform::Nrbf
