// Member types: comparison and descriptions.
#include "platform/io/nrbf/MemberType.h"

namespace Platform::Nrbf {

// Compares and describes declared types, in both cases switching on the binary type to pick the
// fields that count. Values left in the other fields never make two types unequal.
bool MemberType::operator==(const MemberType& other) const {
    if (binaryType != other.binaryType) return false;
    switch (binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return primitive == other.primitive;
        case BinaryType::SystemClass:
            return className == other.className;
        case BinaryType::Class:
            return className == other.className && library == other.library;
        default:
            return true;
    }
}

// Leaves out the library, so Class types of the same name from two libraries read alike here
// although operator== tells them apart.
std::string MemberType::Describe() const {
    switch (binaryType) {
        case BinaryType::Primitive:
            return std::string(PrimitiveTypeName(primitive));
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray " + std::string(PrimitiveTypeName(primitive));
        case BinaryType::SystemClass:
        case BinaryType::Class:
            return std::string(BinaryTypeName(binaryType)) + " " + className;
        default:
            return std::string(BinaryTypeName(binaryType));
    }
}

}  // namespace Platform::Nrbf
