// The MS-NRBF reader: one pass over the records, with placeholders for objects referenced
// before their record comes.
#include "platform/io/nrbf/GraphReader.h"

#include <bit>
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <vector>

namespace Platform::Nrbf {

namespace {
// Decodes an MS-NRBF byte stream into a Graph. ReadGraph gives a StreamReader an empty graph; Read
// checks the header, takes top-level records until MessageEnd, and then has Finish check the
// references and set the root. Class and array records read their contents through ValueRecord,
// which calls back into them for nested records. All of them share one position in the bytes and
// the tables of ids, libraries and layouts. The first failure stores a message and false travels
// up through the callers, so a graph is handed out only when the whole read succeeded.
constexpr int32_t kMaxRank = 32;
// Null runs let a few bytes stand for many array items; this many items beyond the bytes left
// are granted per stream, so that sparse arrays read while a tiny file cannot claim gigabytes.
constexpr int64_t kSparseItemAllowance = int64_t{1} << 20;
constexpr int64_t kMaxItems = INT32_MAX;

std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

bool IsArrayRecord(RecordType type) {
    return type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
           type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString;
}

bool IsClassRecord(RecordType type) {
    return type == RecordType::ClassWithId || type == RecordType::SystemClassWithMembers ||
           type == RecordType::ClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes ||
           type == RecordType::ClassWithMembersAndTypes;
}

// Relies on the record codes running without gaps from 0 to ArraySingleString. A byte must pass
// this test before it is cast to RecordType.
bool IsKnownRecord(uint8_t code) { return code <= static_cast<uint8_t>(RecordType::ArraySingleString); }

// Reads one stream into one graph. The graph must start out empty, because _defined is indexed by
// graph position and grows in step with it. The bytes and the graph are only referred to, so both
// must outlive the reader.
class StreamReader {
public:
    StreamReader(std::string_view bytes, Graph& graph) : _bytes(bytes), _graph(graph) {}

    bool Read() {
        if (!Header()) return false;
        for (;;) {
            bool ended = false;
            if (!TopLevelRecord(ended)) return false;
            if (ended) return Finish();
        }
    }

    const std::string& Error() const { return _error; }

private:
    // Keeps the enclosing record's position for messages while a nested one is read.
    class RecordScope {
    public:
        explicit RecordScope(StreamReader& reader)
            : _reader(reader), _start(reader._recordStart), _name(reader._recordName) {}
        // Must be created right after the type byte was read, since it takes the record to start
        // one byte back. The delegated constructor saves the old position and name first.
        RecordScope(StreamReader& reader, RecordType type) : RecordScope(reader) {
            _reader._recordStart = _reader._pos - 1;
            _reader._recordName = RecordTypeName(type);
        }
        // Fail has composed its message by the time scopes unwind, so restoring the position does
        // not alter a reported error.
        ~RecordScope() {
            _reader._recordStart = _start;
            _reader._recordName = _name;
        }
        RecordScope(const RecordScope&) = delete;
        RecordScope& operator=(const RecordScope&) = delete;

    private:
        StreamReader& _reader;
        size_t _start;
        std::string_view _name;
    };

    // The next record starts here; its type byte is not read yet.
    void StartRecord() {
        _recordStart = _pos;
        _recordName = {};
    }

    // Every read checks before it advances, so _pos never passes the end and this subtraction
    // cannot wrap.
    size_t Remaining() const { return _bytes.size() - _pos; }

    // Keeps the first message and returns false, so callers can write return Fail(...). The
    // position given is the start of the current record, not the byte at which reading stopped.
    bool Fail(const std::string& why) {
        if (!_error.empty()) return false;
        _error = "at byte " + Hex(_recordStart);
        if (!_recordName.empty()) _error += " (" + std::string(_recordName) + ")";
        _error += ": " + why;
        return false;
    }

    bool Need(size_t count) {
        // Compared with what is left instead of adding count to _pos, which could overflow.
        if (Remaining() >= count) return true;
        return Fail("the stream ends early");
    }

    bool Byte(uint8_t& out) {
        if (!Need(1)) return false;
        out = static_cast<uint8_t>(_bytes[_pos++]);
        return true;
    }

    // Assembles sizeof(T) little-endian bytes by shifting, so the host's byte order does not
    // matter: 01 02 00 00 read as an int32_t is 513. The bits are then reinterpreted, which serves
    // signed and floating types alike. The position moves only when all bytes are there.
    template <class T>
    bool Fixed(T& out) {
        if (!Need(sizeof(T))) return false;
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) bits |= uint64_t{static_cast<uint8_t>(_bytes[_pos + i])} << (8 * i);
        _pos += sizeof(T);
        if constexpr (sizeof(T) == 4) out = std::bit_cast<T>(static_cast<uint32_t>(bits));
        else if constexpr (sizeof(T) == 8) out = std::bit_cast<T>(bits);
        else if constexpr (sizeof(T) == 2) out = std::bit_cast<T>(static_cast<uint16_t>(bits));
        else out = static_cast<T>(bits);
        return true;
    }

    bool Int32(int32_t& out) { return Fixed(out); }

    // Reads a 32-bit count that may not be negative, so callers can cast it to size_t.
    bool Count(int32_t& out, const char* what) {
        if (!Int32(out)) return false;
        if (out < 0) return Fail(std::string("negative ") + what + " " + std::to_string(out));
        return true;
    }

    // The length comes seven bits at a time, lowest first, with the top bit of each byte saying
    // that another follows: AC 02 is 44 + 2 * 128 = 300. The text is taken as raw bytes, and its
    // UTF-8 is not checked here.
    bool LengthPrefixedString(std::string& out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t part = 0;
            if (!Byte(part)) return false;
            // The fifth byte may add only three bits and may not announce a sixth, so the loop
            // ends and the length stays within 31 bits.
            if (shift == 28 && (part & 0xF8) != 0) return Fail("a string length beyond 2^31-1");
            length |= uint32_t{part & 0x7Fu} << shift;
            if (!(part & 0x80)) break;
        }
        // Checked before the copy, so a false length cannot cause a large allocation.
        if (length > Remaining())
            return Fail("a string of " + std::to_string(length) + " bytes with " + std::to_string(Remaining()) +
                        " bytes left");
        out.assign(_bytes.data() + _pos, length);
        _pos += length;
        return true;
    }

    bool PrimitiveCode(PrimitiveType& out) {
        uint8_t code = 0;
        if (!Byte(code)) return false;
        if (!IsValuePrimitive(code)) return Fail("bad primitive type " + std::to_string(code));
        out = static_cast<PrimitiveType>(code);
        return true;
    }

    // Reads one UTF-8 character of one to three bytes; E2 82 AC gives 0x20AC. The sequence's own
    // lead byte is its only length.
    bool ReadChar(Char& out) {
        uint8_t lead = 0;
        if (!Byte(lead)) return false;
        if (lead < 0x80) {
            out.code = lead;
            return true;
        }
        // Four-byte sequences are valid UTF-8 but need two UTF-16 units, so they get a message of
        // their own.
        if (lead >= 0xF0 && lead <= 0xF4) return Fail("a Char outside the 16-bit range");
        if (lead < 0xC2 || lead > 0xEF) return Fail("bad UTF-8 in a Char");
        const int extra = lead < 0xE0 ? 1 : 2;
        char32_t code = lead & (extra == 1 ? 0x1F : 0x0F);
        for (int i = 0; i < extra; ++i) {
            uint8_t next = 0;
            if (!Byte(next)) return false;
            if ((next & 0xC0) != 0x80) return Fail("bad UTF-8 in a Char");
            code = (code << 6) | (next & 0x3F);
        }
        // A three-byte form below 0x800 is overlong, and surrogates are not characters. Overlong
        // two-byte forms were already refused by their lead byte.
        if (extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return Fail("bad UTF-8 in a Char");
        out.code = code;
        return true;
    }

    // Reads a bare value of a type that is already known, with no record byte in front. Callers
    // take the type from a member's declaration, an array's item type or a MemberPrimitiveTyped
    // record.
    bool Primitive(PrimitiveType type, PrimitiveValue& out) {
        switch (type) {
            case PrimitiveType::Boolean: {
                uint8_t v = 0;
                if (!Byte(v)) return false;
                // Any non-zero byte counts as true.
                out = v != 0;
                return true;
            }
            case PrimitiveType::Char: {
                Char v;
                if (!ReadChar(v)) return false;
                out = v;
                return true;
            }
            case PrimitiveType::Decimal: {
                Decimal v;
                if (!LengthPrefixedString(v.text)) return false;
                if (!IsDecimalText(v.text)) return Fail("bad Decimal text");
                out = std::move(v);
                return true;
            }
            case PrimitiveType::TimeSpan: {
                TimeSpan v;
                if (!Fixed(v.ticks)) return false;
                out = v;
                return true;
            }
            case PrimitiveType::DateTime: {
                uint64_t raw = 0;
                if (!Fixed(raw)) return false;
                // The low 62 bits are the ticks and the top two the kind: 0x4000000000000000 is
                // kind 1 with 0 ticks. The mask keeps the ticks from being negative, so only the
                // upper limit needs a check.
                DateTime v{static_cast<int64_t>(raw & ((uint64_t{1} << 62) - 1)), static_cast<DateTimeKind>(raw >> 62)};
                if (v.ticks > DateTime::kMaxTicks) return Fail("a DateTime after the year 9999");
                out = v;
                return true;
            }
            case PrimitiveType::Byte: return FixedPrimitive<uint8_t>(out);
            case PrimitiveType::SByte: return FixedPrimitive<int8_t>(out);
            case PrimitiveType::Int16: return FixedPrimitive<int16_t>(out);
            case PrimitiveType::UInt16: return FixedPrimitive<uint16_t>(out);
            case PrimitiveType::Int32: return FixedPrimitive<int32_t>(out);
            case PrimitiveType::UInt32: return FixedPrimitive<uint32_t>(out);
            case PrimitiveType::Int64: return FixedPrimitive<int64_t>(out);
            case PrimitiveType::UInt64: return FixedPrimitive<uint64_t>(out);
            case PrimitiveType::Single: return FixedPrimitive<float>(out);
            case PrimitiveType::Double: return FixedPrimitive<double>(out);
            default: return Fail("bad primitive type " + std::to_string(static_cast<int>(type)));
        }
    }

    // T must be the exact type of the primitive, since the type stored in the value is what later
    // decides how it is treated, as in the JSON output.
    template <class T>
    bool FixedPrimitive(PrimitiveValue& out) {
        T v{};
        if (!Fixed(v)) return false;
        out = v;
        return true;
    }

    // Ids: the first mention of an id, as a definition or a reference, gives it its graph position.
    ObjectRef Slot(int32_t id) {
        const auto found = _objectIndex.find(id);
        if (found != _objectIndex.end()) return ObjectRef{found->second};
        // An empty string object holds the place until the record comes. The record then
        // overwrites the object at this same position, so references handed out earlier stay
        // right.
        const ObjectRef ref = _graph.Add(Object{id, false, StringObject{}});
        _objectIndex.emplace(id, ref.index);
        // Added together with the graph object, so that the index of a flag equals the position of
        // its object.
        _defined.push_back(false);
        return ref;
    }

    // Claims an id for the record being read and returns its position, which may already exist
    // through an earlier reference. The flag is set before the contents are read, so a nested
    // record cannot take the same id, while nested references to it are fine.
    bool Define(int32_t id, ObjectRef& out) {
        if (id == 0) return Fail("object id 0");
        out = Slot(id);
        if (_defined[out.index]) return Fail("object id " + std::to_string(id) + " is used twice");
        _defined[out.index] = true;
        return true;
    }

    // Id 0 never enters the index, either here or in Define. An id seen for the first time gets a
    // placeholder, and Finish later insists that it was defined.
    bool Refer(int32_t id, Value& out) {
        if (id == 0) return Fail("a reference to object id 0");
        out = Slot(id);
        return true;
    }

    bool Header() {
        uint8_t code = 0;
        // The byte is only peeked at, so for a stream of another format the message points at byte
        // 0 and names no record.
        if (_bytes.empty() || static_cast<uint8_t>(_bytes[0]) != 0)
            return Fail("not an MS-NRBF stream: it does not start with a header record");
        Byte(code);
        RecordScope scope(*this, RecordType::SerializedStreamHeader);
        int32_t headerId = 0, major = 0, minor = 0;
        // The root id is only remembered, because its object comes later; the header id is read to
        // move past it and is not used.
        if (!Int32(_rootId) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
        if (major != 1 || minor != 0)
            return Fail("format version " + std::to_string(major) + "." + std::to_string(minor) + ", not 1.0");
        return true;
    }

    // Reads one record that stands outside any object; ended is set only at MessageEnd. The
    // positions of objects read here are dropped, because the id index can find them again.
    bool TopLevelRecord(bool& ended) {
        StartRecord();
        if (Remaining() == 0) return Fail("the stream ends before its MessageEnd record");
        uint8_t code = 0;
        Byte(code);
        if (!IsKnownRecord(code)) return Fail("unknown record type " + Hex(code));
        const auto type = static_cast<RecordType>(code);
        ObjectRef ignored;
        if (type == RecordType::MessageEnd) {
            ended = true;
            return true;
        }
        if (type == RecordType::BinaryLibrary) return Library();
        if (IsClassRecord(type)) return ClassRecord(type, 0, ignored);
        if (IsArrayRecord(type)) return ArrayRecord(type, 0, ignored);
        if (type == RecordType::BinaryObjectString) return StringRecord(ignored);
        RecordScope scope(*this, type);
        return Fail("this record cannot stand outside an object");
    }

    // A member value or an array item; nullRun is given only for array items.
    bool ValueRecord(Value& out, int depth, int64_t* nullRun) {
        // StartRecord below overwrites the position of the class or array being read. This scope
        // puts it back, so an error found after the value names the container again.
        RecordScope enclosing(*this);
        for (;;) {
            StartRecord();
            uint8_t code = 0;
            if (!Byte(code)) return false;
            if (!IsKnownRecord(code)) return Fail("unknown record type " + Hex(code));
            const auto type = static_cast<RecordType>(code);
            // A library record may come before the record that needs it, and it is not a value
            // itself, so the loop goes on to the next record.
            if (type == RecordType::BinaryLibrary) {
                if (!Library()) return false;
                continue;
            }
            if (IsClassRecord(type) || IsArrayRecord(type)) {
                // Nested records recurse through ClassRecord or ArrayRecord back to here, and this
                // limit bounds the use of the call stack. Objects joined by MemberReference add no
                // depth.
                if (depth + 1 > kMaxNesting)
                    return Fail("records nested more than " + std::to_string(kMaxNesting) + " deep");
                ObjectRef ref;
                const bool ok = IsClassRecord(type) ? ClassRecord(type, depth + 1, ref) : ArrayRecord(type, depth + 1, ref);
                out = ref;
                return ok;
            }
            // Created only now because class and array records open their own scope from the same
            // type byte.
            RecordScope scope(*this, type);
            switch (type) {
                case RecordType::BinaryObjectString: {
                    ObjectRef ref;
                    if (!StringBody(ref)) return false;
                    out = ref;
                    return true;
                }
                case RecordType::ObjectNull:
                    out = Value();
                    return true;
                case RecordType::MemberReference: {
                    int32_t id = 0;
                    return Int32(id) && Refer(id, out);
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType primitiveType{};
                    PrimitiveValue primitive;
                    if (!PrimitiveCode(primitiveType) || !Primitive(primitiveType, primitive)) return false;
                    out = std::move(primitive);
                    return true;
                }
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // A run stands for several items, while a member slot holds exactly one value.
                    if (!nullRun) return Fail("a run of nulls outside an array");
                    int32_t count = 0;
                    if (type == RecordType::ObjectNullMultiple256) {
                        uint8_t small = 0;
                        if (!Byte(small)) return false;
                        count = small;
                    } else if (!Int32(count)) {
                        return false;
                    }
                    // A count of 0 must not get through: ArrayItems takes a nullRun of 0 to mean
                    // an ordinary item and would add one null.
                    if (count < 1) return Fail("a run of " + std::to_string(count) + " nulls");
                    *nullRun = count;
                    out = Value();
                    return true;
                }
                default:
                    return Fail("this record cannot stand where a value belongs");
            }
        }
    }

    bool Library() {
        RecordScope scope(*this, RecordType::BinaryLibrary);
        int32_t id = 0;
        std::string name;
        if (!Int32(id) || !LengthPrefixedString(name)) return false;
        // emplace leaves an existing entry alone and reports it, so a repeated id cannot change
        // the name of a library that classes already use.
        if (!_libraries.emplace(id, std::move(name)).second)
            return Fail("library id " + std::to_string(id) + " is used twice");
        return true;
    }

    // Turns a library id into its name; the library's record must have come earlier in the stream.
    bool LibraryName(std::string& out) {
        int32_t id = 0;
        if (!Int32(id)) return false;
        const auto found = _libraries.find(id);
        if (found == _libraries.end()) return Fail("unknown library id " + std::to_string(id));
        out = found->second;
        return true;
    }

    // Reads what a type code needs to be complete: a primitive code, a class name, or a class name
    // followed by its library. Other codes have nothing more in the stream.
    bool AdditionalInfo(MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return PrimitiveCode(type.primitive);
            case BinaryType::SystemClass:
                return LengthPrefixedString(type.className);
            case BinaryType::Class:
                return LengthPrefixedString(type.className) && LibraryName(type.library);
            default:
                return true;
        }
    }

    bool BinaryTypeCode(BinaryType& out) {
        uint8_t code = 0;
        if (!Byte(code)) return false;
        if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return Fail("unknown member type " + std::to_string(code));
        out = static_cast<BinaryType>(code);
        return true;
    }

    // Reads a class object and whatever is nested in its members. ClassWithId names an earlier
    // object and shares that object's layout; the other class records bring a layout of their own.
    bool ClassRecord(RecordType type, int depth, ObjectRef& out) {
        RecordScope scope(*this, type);
        int32_t id = 0;
        if (!Int32(id)) return false;
        uint32_t layout = 0;
        if (type == RecordType::ClassWithId) {
            int32_t metadataId = 0;
            if (!Int32(metadataId)) return false;
            const auto found = _layoutOfObject.find(metadataId);
            if (found == _layoutOfObject.end())
                return Fail("it reuses the class of object " + std::to_string(metadataId) + ", which no earlier record has");
            layout = found->second;
            if (!Define(id, out)) return false;
        } else {
            if (!Define(id, out) || !ClassInfo(type, layout)) return false;
        }
        // Registered before the members are read, so that a nested object can reuse the class of
        // the one around it, as the second node of a linked list does. Objects read from
        // ClassWithId are entered too and can serve as the model for later ones.
        _layoutOfObject.emplace(id, layout);
        std::vector<Value> values;
        if (!MemberValues(layout, depth, values)) return false;
        // Stored only after the members, and looked up afresh, since nested records add objects to
        // the graph. A negative id sets the flag in the second field; strings and arrays pass
        // false.
        _graph.At(out) = Object{id, id < 0, ClassObject{layout, std::move(values)}};
        return true;
    }

    bool ClassInfo(RecordType type, uint32_t& layoutOut) {
        ClassLayout layout;
        int32_t memberCount = 0;
        if (!LengthPrefixedString(layout.name) || !Count(memberCount, "member count")) return false;
        // Each member name takes at least its length byte, so a count above the bytes left cannot
        // be real. Checking first keeps the resize below in proportion to the stream.
        if (static_cast<size_t>(memberCount) > Remaining())
            return Fail(std::to_string(memberCount) + " members cannot fit in the " + std::to_string(Remaining()) +
                        " bytes left");
        layout.memberNames.resize(static_cast<size_t>(memberCount));
        for (std::string& name : layout.memberNames)
            if (!LengthPrefixedString(name)) return false;
        layout.memberTypes.resize(layout.memberNames.size());
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        if (typed) {
            // The stream lists the type codes of all members first and their additional details
            // after that, so this takes two passes.
            for (MemberType& memberType : layout.memberTypes)
                if (!BinaryTypeCode(memberType.binaryType)) return false;
            for (MemberType& memberType : layout.memberTypes)
                if (!AdditionalInfo(memberType)) return false;
        }
        const bool user = type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers;
        // The library id comes last in the record. System classes have none, and their library
        // stays as ClassLayout sets it.
        if (user && !LibraryName(layout.library)) return false;
        layoutOut = _graph.AddLayout(std::move(layout));
        return true;
    }

    // Fills one value per member in layout order. Members declared primitive are bare values
    // without a record byte; the others are full records. The vector gets its final size first and
    // nested reads do not touch it, so values[i] stays valid while they run.
    bool MemberValues(uint32_t layoutIndex, int depth, std::vector<Value>& values) {
        const size_t count = _graph.Layout(layoutIndex).memberTypes.size();
        values.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // The layout is copied out: reading a nested record may add layouts and move this one.
            const MemberType memberType = _graph.Layout(layoutIndex).memberTypes[i];
            if (memberType.binaryType == BinaryType::Primitive) {
                PrimitiveValue primitive;
                if (!Primitive(memberType.primitive, primitive)) return false;
                values[i] = std::move(primitive);
            } else if (!ValueRecord(values[i], depth, nullptr)) {
                return false;
            }
        }
        return true;
    }

    bool StringRecord(ObjectRef& out) {
        RecordScope scope(*this, RecordType::BinaryObjectString);
        return StringBody(out);
    }

    // Expects the type byte to be consumed and a scope to be open, which is why ValueRecord calls
    // it directly.
    bool StringBody(ObjectRef& out) {
        int32_t id = 0;
        std::string text;
        if (!Int32(id) || !Define(id, out) || !LengthPrefixedString(text)) return false;
        _graph.At(out) = Object{id, false, StringObject{std::move(text)}};
        return true;
    }

    // Outside null runs each item takes at least one byte, so a count up to the bytes left always
    // passes. With 10 bytes left, 1000 items are 990 over, and that is taken from the allowance.
    bool CheckItemCount(int64_t count) {
        if (count <= static_cast<int64_t>(Remaining())) return true;
        const int64_t excess = count - static_cast<int64_t>(Remaining());
        if (excess > _sparseAllowance)
            return Fail("an array of " + std::to_string(count) + " items cannot fit in the " + std::to_string(Remaining()) +
                        " bytes left");
        // The allowance is shared by the whole stream and never refilled, so many sparse arrays
        // together are held to the same limit as a single one.
        _sparseAllowance -= excess;
        return true;
    }

    // Reads any of the four array records. The single-dimension ones carry just a length and
    // perhaps a primitive code, and are brought into the same form as a BinaryArray, so that one
    // item loop serves them all.
    bool ArrayRecord(RecordType type, int depth, ObjectRef& out) {
        RecordScope scope(*this, type);
        int32_t id = 0;
        ArrayObject array;
        if (!Int32(id)) return false;
        if (type == RecordType::BinaryArray) {
            if (!BinaryArrayHeader(array)) return false;
        } else {
            int32_t length = 0;
            if (!Count(length, "array length")) return false;
            array.lengths = {length};
            if (type == RecordType::ArraySinglePrimitive) {
                array.itemType.binaryType = BinaryType::Primitive;
                if (!PrimitiveCode(array.itemType.primitive)) return false;
            } else {
                array.itemType.binaryType = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        int64_t total = 1;
        for (const int32_t length : array.lengths) total *= length;  // bounded by BinaryArrayHeader
        // The id is claimed before the items are read, so an item may refer back to its own array.
        // The array enters the graph only when it is complete.
        if (!Define(id, out) || !ArrayItems(array, total, depth)) return false;
        _graph.At(out) = Object{id, false, std::move(array)};
        return true;
    }

    bool BinaryArrayHeader(ArrayObject& array) {
        uint8_t shape = 0;
        int32_t rank = 0;
        if (!Byte(shape) || !Int32(rank)) return false;
        if (shape > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
            return Fail("unknown array type " + std::to_string(shape));
        const bool offset = shape >= static_cast<uint8_t>(BinaryArrayType::SingleOffset);
        // The offset forms are numbered three above the plain ones, so RectangularOffset, 5,
        // becomes Rectangular, 2. Whether there were offsets then shows in lowerBounds, which is
        // filled only for them.
        array.arrayType = static_cast<BinaryArrayType>(offset ? shape - 3 : shape);
        const bool rectangular = array.arrayType == BinaryArrayType::Rectangular;
        if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1))
            return Fail("an array of rank " + std::to_string(rank));
        array.lengths.resize(static_cast<size_t>(rank));
        int64_t total = 1;
        int64_t emptyShapes = 1;  // nested empty arrays before the first zero length
        bool seenZero = false;
        for (int32_t& length : array.lengths) {
            if (!Count(length, "array length")) return false;
            // Checked after every factor, so total is at most 2^31-1 before the next
            // multiplication and the product fits in 64 bits.
            total = total == 0 ? 0 : total * length;
            if (total > kMaxItems) return Fail("an array of more than 2^31-1 items");
            // Lengths 3, 0 and 5 give a total of 0 but an emptyShapes of 3, since the array still
            // stands for three empty ones. Lengths after the first zero add nothing.
            if (!seenZero && length > 0) emptyShapes *= length;
            if (emptyShapes > kMaxItems) return Fail("an array of more than 2^31-1 items");
            seenZero = seenZero || length == 0;
        }
        if (offset) {
            array.lowerBounds.resize(array.lengths.size());
            for (int32_t& bound : array.lowerBounds)
                if (!Int32(bound)) return false;
        }
        if (!BinaryTypeCode(array.itemType.binaryType) || !AdditionalInfo(array.itemType)) return false;
        // An array without items costs no bytes for its shape, yet the JSON output writes each
        // nested empty array. Counting them here bounds that output; arrays with items are checked
        // in ArrayItems.
        return total > 0 || CheckItemCount(emptyShapes);
    }

    bool ArrayItems(ArrayObject& array, int64_t total, int depth) {
        if (array.itemType.binaryType == BinaryType::Primitive) {
            // Primitive items have no null runs, so all of them must be present: 1000 items of at
            // least 4 bytes need 4000. With that checked, the resize to the full count is backed
            // by data.
            const auto needed = static_cast<uint64_t>(total) * MinimumSize(array.itemType.primitive);
            if (needed > Remaining())
                return Fail(std::to_string(total) + " items of " + std::string(PrimitiveTypeName(array.itemType.primitive)) +
                            " cannot fit in the " + std::to_string(Remaining()) + " bytes left");
            array.items.resize(static_cast<size_t>(total));
            for (Value& item : array.items) {
                PrimitiveValue primitive;
                if (!Primitive(array.itemType.primitive, primitive)) return false;
                item = std::move(primitive);
            }
            return true;
        }
        if (!CheckItemCount(total)) return false;
        // Reserves no more slots than there are bytes left; a sparse array grows further only as
        // its null runs are read.
        array.items.reserve(static_cast<size_t>(std::min<int64_t>(total, static_cast<int64_t>(Remaining()))));
        while (static_cast<int64_t>(array.items.size()) < total) {
            int64_t nullRun = 0;
            Value item;
            if (!ValueRecord(item, depth, &nullRun)) return false;
            // ValueRecord leaves nullRun at 0 for every item that is not a run of nulls.
            if (nullRun == 0) {
                array.items.push_back(std::move(item));
                continue;
            }
            const int64_t left = total - static_cast<int64_t>(array.items.size());
            // Keeps the array from growing past its declared total, so the loop ends with exactly
            // that many items.
            if (nullRun > left)
                return Fail("a run of " + std::to_string(nullRun) + " nulls with " + std::to_string(left) +
                            " items left in the array");
            // New elements are default-made values, which are nulls. With five items declared and
            // one read, a run of 4 fills the array.
            array.items.resize(array.items.size() + static_cast<size_t>(nullRun));
        }
        return true;
    }

    // Runs after MessageEnd, whose type byte was the last one read; bytes after it are not looked
    // at.
    bool Finish() {
        _recordStart = _pos - 1;
        _recordName = RecordTypeName(RecordType::MessageEnd);
        for (size_t i = 0; i < _defined.size(); ++i) {
            // A placeholder left over here would otherwise pass for a real empty string.
            if (!_defined[i])
                return Fail("object id " + std::to_string(_graph.At(ObjectRef{static_cast<uint32_t>(i)}).id) +
                            " is referenced but never defined");
        }
        const auto root = _objectIndex.find(_rootId);
        // The index holds defined objects only, now that the loop above has passed. A root id of 0
        // ends here too, since 0 is never entered.
        if (root == _objectIndex.end()) return Fail("the root object " + std::to_string(_rootId) + " is not in the stream");
        _graph.SetRoot(ObjectRef{root->second});
        return true;
    }

    std::string_view _bytes;
    Graph& _graph;
    // Next byte to read; never beyond the size of _bytes.
    size_t _pos = 0;
    size_t _recordStart = 0;                                  // where the record being read starts
    std::string_view _recordName;                             // and which it is, once known
    // Empty until the first failure, and not changed after it.
    std::string _error;
    int32_t _rootId = 0;
    std::unordered_map<int32_t, uint32_t> _objectIndex;     // stream id -> graph position
    std::vector<bool> _defined;                             // per graph position: its record was read
    std::unordered_map<int32_t, std::string> _libraries;    // library id -> name
    std::unordered_map<int32_t, uint32_t> _layoutOfObject;  // object id -> its class layout, for ClassWithId
    // Items that arrays may still claim beyond the bytes left; only CheckItemCount lowers it.
    int64_t _sparseAllowance = kSparseItemAllowance;
};
}  // namespace

// Returns the graph only when the whole stream was read; a partly filled one is dropped. The error
// text may be null and is left untouched on success.
std::optional<Graph> ReadGraph(std::string_view bytes, std::string* error) {
    try {
        Graph graph;
        StreamReader reader(bytes, graph);
        if (reader.Read()) return graph;
        if (error) *error = reader.Error();
    } catch (const std::exception& e) {
        if (error) *error = std::string("cannot read the stream: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace Platform::Nrbf
