// Primitive values: type codes, bitwise comparison, descriptions.
#include "platform/io/nrbf/PrimitiveValue.h"

#include <array>
#include <bit>
#include <cctype>

namespace Platform::Nrbf {

namespace {
// Gives a variant-backed primitive its type code, equality, description and zero value, and checks
// the text form of decimals. The alternative held by the variant is the only record of the type:
// Type looks its index up in this table, and Describe starts from that code. The table must
// therefore list the codes in the order of the Data alternatives; a swapped pair would still
// compile and mislabel values.
constexpr std::array<PrimitiveType, std::variant_size_v<PrimitiveValue::Data>> kTypeOfIndex = {
    PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,   PrimitiveType::Decimal,
    PrimitiveType::Double,  PrimitiveType::Int16,    PrimitiveType::Int32,  PrimitiveType::Int64,
    PrimitiveType::SByte,   PrimitiveType::Single,   PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64,
};
}  // namespace

// An int32_t sits at variant index 6 and yields code 8, since codes 0 and 4 have no alternative.
PrimitiveType PrimitiveValue::Type() const { return kTypeOfIndex[_data.index()]; }

bool PrimitiveValue::operator==(const PrimitiveValue& other) const {
    // Equal numbers of different types are unequal: Int32 5 is not Int16 5. The check also makes
    // the dereferences of other.Get below valid.
    if (_data.index() != other._data.index()) return false;
    if (const float* f = Get<float>()) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(*other.Get<float>());
    if (const double* d = Get<double>())
        return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(*other.Get<double>());
    // Decimal compares as text, so "1.0" and "1.00" differ; DateTime compares both ticks and kind.
    return _data == other._data;
}

std::string PrimitiveValue::Describe() const {
    std::string text(PrimitiveTypeName(Type()));
    text += ' ';
    std::visit(
        [&text](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branch is chosen at compile time, because std::to_string does not accept the
            // wrapper structs. A Char appears as its code, so 'A' reads "Char 65". A DateTime
            // shows its ticks without the kind, so two unequal values can share a description.
            if constexpr (std::is_same_v<T, bool>) text += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, Char>) text += std::to_string(static_cast<uint32_t>(v.code));
            else if constexpr (std::is_same_v<T, Decimal>) text += v.text;
            else if constexpr (std::is_same_v<T, TimeSpan>) text += std::to_string(v.ticks);
            else if constexpr (std::is_same_v<T, DateTime>) text += std::to_string(v.ticks);
            else if constexpr (std::is_same_v<T, int8_t> || std::is_same_v<T, uint8_t>) text += std::to_string(int(v));
            else text += std::to_string(v);
        },
        _data);
    return text;
}

// The exact type of each returned expression selects the variant's alternative, so the braces and
// suffixes matter: 0.0f makes a Single where 0.0 makes a Double.
PrimitiveValue PrimitiveValue::Zero(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Byte: return uint8_t{0};
        case PrimitiveType::Char: return Char{};
        case PrimitiveType::Decimal: return Decimal{"0"};
        case PrimitiveType::Double: return 0.0;
        case PrimitiveType::Int16: return int16_t{0};
        case PrimitiveType::Int32: return int32_t{0};
        case PrimitiveType::Int64: return int64_t{0};
        case PrimitiveType::SByte: return int8_t{0};
        case PrimitiveType::Single: return 0.0f;
        case PrimitiveType::TimeSpan: return TimeSpan{};
        case PrimitiveType::DateTime: return DateTime{};
        case PrimitiveType::UInt16: return uint16_t{0};
        case PrimitiveType::UInt32: return uint32_t{0};
        case PrimitiveType::UInt64: return uint64_t{0};
        default: return false;
    }
}

// Scans once from left to right and checks form only, not range or length. "-12.50" and "7" pass;
// "", "-", ".5", "5.", "+1" and "1e5" fail.
bool IsDecimalText(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const size_t digitsStart = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == digitsStart) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    const size_t fractionStart = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i > fractionStart && i == text.size();
}

}  // namespace Platform::Nrbf
