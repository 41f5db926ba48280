// The MS-NRBF writer: a queue of objects to write, each record written once.
#include "platform/io/nrbf/GraphWriter.h"

#include <bit>
#include <climits>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/io/nrbf/GraphReader.h"

namespace Platform::Nrbf {

namespace {
// Turns a graph into stream bytes by walking outward from the root. Write gives the root its id,
// emits the header, then works through a queue; writing one object's members or items can append
// further objects to that queue, so the loop ends once nothing new is reached. ClassRecord and
// ArrayRecord send non-primitive values through ValueRecord, which decides between a null, an
// inline record and a reference. The steps share the id counter, the id tables and the output
// buffer, so the order of calls decides both the numbering and the bytes. A step that fails
// returns false, and its callers pass that straight up.
constexpr size_t kMaxRank = 32;

// Holds the state of a single write. Ids, declared layouts and libraries accumulate and are not
// reset, so each stream needs a new instance.
class StreamWriter {
public:
    // Both tables get their full size here and are indexed by object position and layout index; 0
    // marks an entry that has no id yet.
    explicit StreamWriter(const Graph& graph)
        : _graph(graph), _ids(graph.ObjectCount(), 0), _layoutRecord(graph.LayoutCount(), 0) {}

    // Must be called once, before Bytes or Error is read. The counter starts at 0, so scheduling
    // the root first gives it id 1.
    bool Write() {
        const std::optional<ObjectRef> root = _graph.Root();
        if (!root) return Fail("the graph has no root");
        if (!_graph.Contains(*root)) return Fail("the root is not an object of the graph");
        // Only a size guess to cut down on reallocations; the buffer still grows past it when
        // needed.
        _out.reserve(256 + 64 * _graph.ObjectCount());
        int32_t rootId = 0;
        if (!Schedule(*root, rootId)) return false;
        PutByte(RecordType::SerializedStreamHeader);
        // The header is the root id, the header id -1, then major version 1 and minor version 0,
        // each as four bytes.
        PutInt32(rootId);
        PutInt32(-1);
        PutInt32(1);
        PutInt32(0);
        // Walks by index and reads size() again on each pass because ObjectRecord can push onto
        // _queue, which would invalidate iterators.
        for (size_t next = 0; next < _queue.size(); ++next)
            if (!ObjectRecord(_queue[next])) return false;
        PutByte(RecordType::MessageEnd);
        return true;
    }

    // Returned as a mutable reference so that WriteGraph can move the buffer out. After a failed
    // Write it holds a partial stream.
    std::string& Bytes() { return _out; }
    const std::string& Error() const { return _error; }

private:
    // Keeps the first reason only, and returns false so that a caller can report and leave in one
    // statement.
    bool Fail(const std::string& why) {
        if (_error.empty()) _error = why;
        return false;
    }

    // Names the object by the id stored in the graph, not by the stream id in _ids, so a message
    // points back to the caller's data. The ref must lie inside the graph.
    std::string Describe(ObjectRef ref) const {
        std::string text = "object " + std::to_string(_graph.At(ref).id);
        if (const ClassLayout* layout = _graph.LayoutOf(ref)) text += " (" + layout->name + ")";
        return text;
    }

    void PutByte(uint8_t value) { _out.push_back(static_cast<char>(value)); }
    void PutByte(RecordType type) { PutByte(static_cast<uint8_t>(type)); }

    // Writes the value's bits lowest byte first whatever the host's byte order, so an int32 of 300
    // becomes 2C 01 00 00. The bit_cast lets floating-point values take the same path unchanged.
    template <class T>
    void PutFixed(T value) {
        using Bits = std::conditional_t<sizeof(T) == 8, uint64_t,
                                        std::conditional_t<sizeof(T) == 4, uint32_t,
                                                           std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;
        auto bits = std::bit_cast<Bits>(value);
        for (size_t i = 0; i < sizeof(T); ++i) {
            _out.push_back(static_cast<char>(bits & 0xFF));
            // The narrow types are promoted to int for the shift, so shifting a single byte by 8
            // is well defined; the cast brings the result back to its width.
            bits = static_cast<Bits>(bits >> 8);
        }
    }

    void PutInt32(int32_t value) { PutFixed(value); }

    // Prefixes the text with its length in bytes, not characters, seven bits per byte with the
    // lowest group first. The high bit says that another length byte follows: 300 is written as AC
    // 02, and an empty string is the single byte 0.
    bool PutString(const std::string& text) {
        if (text.size() > static_cast<size_t>(INT32_MAX)) return Fail("a string longer than 2^31-1 bytes");
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            PutByte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        PutByte(static_cast<uint8_t>(length));
        _out.append(text);
        return true;
    }

    // Encodes one UTF-16 unit as one to three bytes of UTF-8: U+00E9 gives C3 A9 and U+20AC gives
    // E2 82 AC. Surrogate halves are refused because UTF-8 has no encoding for them alone.
    bool PutChar(char32_t code) {
        if (code >= 0x10000 || (code >= 0xD800 && code <= 0xDFFF))
            return Fail("a Char that is no single UTF-16 unit: " + std::to_string(static_cast<uint32_t>(code)));
        if (code < 0x80) {
            PutByte(static_cast<uint8_t>(code));
        } else if (code < 0x800) {
            PutByte(static_cast<uint8_t>(0xC0 | (code >> 6)));
            PutByte(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        } else {
            PutByte(static_cast<uint8_t>(0xE0 | (code >> 12)));
            PutByte(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
            PutByte(static_cast<uint8_t>(0x80 | (code & 0x3F)));
        }
        return true;
    }

    // Writes the bare value with no type tag. The caller must have written the type already, in a
    // class or array header or right after a MemberPrimitiveTyped byte.
    bool PutPrimitive(const PrimitiveValue& value) {
        return std::visit(
            [this](const auto& v) -> bool {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    PutByte(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, Char>) {
                    return PutChar(v.code);
                } else if constexpr (std::is_same_v<T, Decimal>) {
                    // A Decimal travels as length-prefixed text, so its spelling is checked before
                    // it goes out.
                    if (!IsDecimalText(v.text)) return Fail("bad Decimal text \"" + v.text + "\"");
                    return PutString(v.text);
                } else if constexpr (std::is_same_v<T, TimeSpan>) {
                    PutFixed(v.ticks);
                } else if constexpr (std::is_same_v<T, DateTime>) {
                    // Must come before the packing below: a negative tick count would set the top
                    // two bits, which belong to the kind.
                    if (v.ticks < 0 || v.ticks > DateTime::kMaxTicks) return Fail("a DateTime out of range");
                    // Ticks fill the low 62 bits and the kind the top two, so kind 1 adds
                    // 0x4000000000000000.
                    PutFixed(static_cast<uint64_t>(v.ticks) | (static_cast<uint64_t>(v.kind) << 62));
                } else {
                    PutFixed(v);
                }
                return true;
            },
            value.Content());
    }

    // Used where the header has already declared the type and the value follows untagged. A value
    // of another type could have another width and would shift everything read after it, so a
    // mismatch, null included, fails the write.
    bool PutTypedPrimitive(const Value& value, PrimitiveType declared, const std::string& where) {
        const PrimitiveValue* primitive = value.Primitive();
        if (!primitive || primitive->Type() != declared) {
            const std::string holds = primitive ? std::string(PrimitiveTypeName(primitive->Type()))
                                                : value.IsNull() ? "null" : "an object";
            return Fail(where + " is declared " + std::string(PrimitiveTypeName(declared)) + " but holds " + holds);
        }
        return PutPrimitive(*primitive);
    }

    // Hands out 1, 2, 3 and so on, which leaves 0 free to mean "no id". The limit is tested before
    // the increment because signed overflow is undefined.
    bool NextId(int32_t& id) {
        if (_counter == INT32_MAX) return Fail("more than 2^31-1 objects");
        id = ++_counter;
        return true;
    }

    // Gives the object its id now and its record later. Call it only for an object whose _ids
    // entry is 0, or the object would be queued twice.
    bool Schedule(ObjectRef ref, int32_t& id) {
        if (!NextId(id)) return false;
        _ids[ref.index] = id;
        _queue.push_back(ref);
        return true;
    }

    // Looks the library up and, on first use, also writes its BinaryLibrary record to the output.
    // It must therefore run before the first byte of the record that needs the id, or the library
    // record would land in the middle of it.
    bool LibraryId(const std::string& name, int32_t& id) {
        const auto found = _libraries.find(name);
        if (found != _libraries.end()) {
            id = found->second;
            return true;
        }
        if (!NextId(id)) return false;
        _libraries.emplace(name, id);
        PutByte(RecordType::BinaryLibrary);
        PutInt32(id);
        return PutString(name);
    }

    // Writes a queued object as a top-level record, at nesting depth 0. The string case is reached
    // only when the root itself is a string, since ValueRecord writes other strings inline and
    // never queues them.
    bool ObjectRecord(ObjectRef ref) {
        const Object& object = _graph.At(ref);
        const int32_t id = _ids[ref.index];
        if (const StringObject* text = std::get_if<StringObject>(&object.content)) {
            PutByte(RecordType::BinaryObjectString);
            PutInt32(id);
            return PutString(text->value);
        }
        if (std::holds_alternative<ClassObject>(object.content)) return ClassRecord(ref, id, 0);
        return ArrayRecord(ref, id, 0);
    }

    // A member value or array item that is written as a record; boxing for object-typed items.
    bool ValueRecord(const Value& value, bool boxing, int depth) {
        if (value.IsNull()) {
            PutByte(RecordType::ObjectNull);
            return true;
        }
        // Here the declared type isn't a primitive one, so the value carries its own type byte.
        if (const PrimitiveValue* primitive = value.Primitive()) {
            PutByte(RecordType::MemberPrimitiveTyped);
            PutByte(static_cast<uint8_t>(primitive->Type()));
            return PutPrimitive(*primitive);
        }
        const ObjectRef ref = *value.Object();
        if (!_graph.Contains(ref)) return Fail("a reference to position " + std::to_string(ref.index) + ", outside the graph");
        // A reference into _ids, so the id set by Schedule or NextId below shows up here. It stays
        // valid because _ids is never resized.
        int32_t& id = _ids[ref.index];
        const Object& object = _graph.At(ref);
        // A nonzero id means the object is already written, being written or queued, and a
        // reference is enough. This is also what ends cycles.
        if (id == 0) {
            if (const StringObject* text = std::get_if<StringObject>(&object.content)) {
                if (!NextId(id)) return false;
                PutByte(RecordType::BinaryObjectString);
                PutInt32(id);
                return PutString(text->value);
            }
            // Structs go inline unless they are boxed. Only class objects qualify, so an array
            // marked as a value type is queued like other objects.
            if (object.isValueType && !boxing && std::holds_alternative<ClassObject>(object.content)) {
                // Queued records start at depth 0, so 64 nested structs pass and the 65th fails.
                // The limit is the reader's own, and it also bounds the recursion here.
                if (depth + 1 > kMaxNesting)
                    return Fail("structs nested more than " + std::to_string(kMaxNesting) + " deep");
                int32_t positive = 0;
                if (!NextId(positive)) return false;
                // Stored before ClassRecord runs, so a struct that leads back to itself finds an
                // id and becomes a reference instead of recursing. The counter still moves
                // forward: if the next number is 5, the struct gets -5 and the following object 6.
                id = -positive;
                return ClassRecord(ref, id, depth + 1);
            }
            int32_t scheduled = 0;
            if (!Schedule(ref, scheduled)) return false;
        }
        PutByte(RecordType::MemberReference);
        PutInt32(id);
        return true;
    }

    // Writes the header or a pointer to an earlier one, then the member values in layout order.
    // The ref must hold a ClassObject, which the callers check first.
    bool ClassRecord(ObjectRef ref, int32_t id, int depth) {
        const auto& object = std::get<ClassObject>(_graph.At(ref).content);
        if (object.layout >= _graph.LayoutCount()) return Fail(Describe(ref) + " has no class layout");
        const ClassLayout& layout = _graph.Layout(object.layout);
        if (layout.memberTypes.size() != layout.memberNames.size() || object.values.size() != layout.memberNames.size())
            return Fail(Describe(ref) + " holds " + std::to_string(object.values.size()) + " values for " +
                        std::to_string(layout.memberNames.size()) + " members");
        // The second object of a layout names the object whose record carried the full
        // description; that id is negative if it was an inline struct.
        if (_layoutRecord[object.layout] != 0) {
            PutByte(RecordType::ClassWithId);
            PutInt32(id);
            PutInt32(_layoutRecord[object.layout]);
        } else {
            if (!ClassHeader(layout, id)) return false;
            // Set before the members are written, so an inline struct among them that shares this
            // layout already uses the short form.
            _layoutRecord[object.layout] = id;
        }
        for (size_t i = 0; i < object.values.size(); ++i) {
            const MemberType& type = layout.memberTypes[i];
            if (type.binaryType == BinaryType::Primitive) {
                if (!PutTypedPrimitive(object.values[i], type.primitive,
                                       Describe(ref) + ": member '" + layout.memberNames[i] + "'"))
                    return false;
            } else if (!ValueRecord(object.values[i], false, depth)) {
                return false;
            }
        }
        return true;
    }

    // Writes the full description of a class. Libraries come first, for the class itself and for
    // its Class-typed members, because their records cannot sit inside this one.
    bool ClassHeader(const ClassLayout& layout, int32_t id) {
        if (layout.memberNames.size() > static_cast<size_t>(INT32_MAX)) return Fail("a class with too many members");
        int32_t libraryId = 0;
        if (!layout.IsSystem() && !LibraryId(layout.library, libraryId)) return false;
        for (const MemberType& type : layout.memberTypes) {
            int32_t ignored = 0;
            if (type.binaryType == BinaryType::Class && !LibraryId(type.library, ignored)) return false;
        }
        PutByte(layout.IsSystem() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        PutInt32(id);
        if (!PutString(layout.name)) return false;
        PutInt32(static_cast<int32_t>(layout.memberNames.size()));
        for (const std::string& name : layout.memberNames)
            if (!PutString(name)) return false;
        // The type bytes of the members go out as one block and their extra details as a second
        // block, both in member order; mixing the two would break the format.
        for (const MemberType& type : layout.memberTypes) PutByte(static_cast<uint8_t>(type.binaryType));
        for (const MemberType& type : layout.memberTypes)
            if (!AdditionalInfo(type)) return false;
        if (!layout.IsSystem()) PutInt32(libraryId);
        return true;
    }

    // Writes what a binary type needs beyond its own byte: a primitive type, a class name, or a
    // class name with its library id. The remaining types need nothing more.
    bool AdditionalInfo(const MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsValuePrimitive(static_cast<uint8_t>(type.primitive)))
                    return Fail("a member type of primitive " + std::string(PrimitiveTypeName(type.primitive)));
                PutByte(static_cast<uint8_t>(type.primitive));
                return true;
            case BinaryType::SystemClass:
                return PutString(type.className);
            case BinaryType::Class: {
                // The library record was written before this class or array record began.
                if (!PutString(type.className)) return false;
                // at() relies on the caller having run LibraryId for this type; a missing name
                // would throw.
                PutInt32(_libraries.at(type.library));
                return true;
            }
            default:
                return true;
        }
    }

    // Runs before any byte of the array record, and later steps lean on it: Single and Jagged
    // arrays have rank 1, and the item count fits an int32.
    bool CheckShape(ObjectRef ref, const ArrayObject& array) {
        const size_t rank = array.Rank();
        const bool rectangular = array.arrayType == BinaryArrayType::Rectangular;
        if (array.arrayType != BinaryArrayType::Single && array.arrayType != BinaryArrayType::Jagged && !rectangular)
            return Fail(Describe(ref) + ": an array type with its bounds in the type; give lowerBounds instead");
        if (rank < 1 || rank > kMaxRank || (!rectangular && rank != 1))
            return Fail(Describe(ref) + ": an array of rank " + std::to_string(rank));
        if (!array.lowerBounds.empty() && array.lowerBounds.size() != rank)
            return Fail(Describe(ref) + ": lower bounds for another rank");
        uint64_t total = 1;
        for (const int32_t length : array.lengths) {
            if (length < 0) return Fail(Describe(ref) + ": a negative array length");
            // Cannot overflow: the total so far and the length are both below 2^31, so the product
            // stays below 2^62. Lengths 2 and 3 ask for 6 items, and a zero length asks for none.
            total *= static_cast<uint64_t>(length);
            if (total > static_cast<uint64_t>(INT32_MAX)) return Fail(Describe(ref) + ": more than 2^31-1 items");
        }
        if (total != array.items.size())
            return Fail(Describe(ref) + ": " + std::to_string(array.items.size()) + " items for lengths that make " +
                        std::to_string(total));
        return true;
    }

    // Picks the shortest header that can describe the array. One-dimensional arrays without lower
    // bounds have compact records for primitive, String and Object items; other arrays take the
    // general BinaryArray header. The items are written the same way after each.
    bool ArrayRecord(ObjectRef ref, int32_t id, int depth) {
        const auto& array = std::get<ArrayObject>(_graph.At(ref).content);
        if (!CheckShape(ref, array)) return false;
        const MemberType& itemType = array.itemType;
        const bool offset = array.HasLowerBounds();
        const bool single = array.arrayType == BinaryArrayType::Single && !offset;
        if (single && itemType.binaryType == BinaryType::Primitive) {
            PutByte(RecordType::ArraySinglePrimitive);
            PutInt32(id);
            PutInt32(array.lengths[0]);
            if (!AdditionalInfo(itemType)) return false;
        } else if (single && (itemType.binaryType == BinaryType::String || itemType.binaryType == BinaryType::Object)) {
            PutByte(itemType.binaryType == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
            PutInt32(id);
            PutInt32(array.lengths[0]);
        } else if (!BinaryArrayHeader(array, id, offset)) {
            return false;
        }
        return Items(ref, array, depth);
    }

    bool BinaryArrayHeader(const ArrayObject& array, int32_t id, bool offset) {
        int32_t ignored = 0;
        if (array.itemType.binaryType == BinaryType::Class && !LibraryId(array.itemType.library, ignored)) return false;
        PutByte(RecordType::BinaryArray);
        PutInt32(id);
        // The format numbers Single, Jagged and Rectangular 0 to 2 and their variants with lower
        // bounds 3 to 5 in the same order, so adding 3 selects the variant: Rectangular 2 becomes
        // 5.
        PutByte(static_cast<uint8_t>(static_cast<uint8_t>(array.arrayType) + (offset ? 3 : 0)));
        PutInt32(static_cast<int32_t>(array.Rank()));
        for (const int32_t length : array.lengths) PutInt32(length);
        if (offset)
            for (size_t i = 0; i < array.Rank(); ++i) PutInt32(array.LowerBound(i));
        PutByte(static_cast<uint8_t>(array.itemType.binaryType));
        return AdditionalInfo(array.itemType);
    }

    // Primitive items go out untagged, back to back, so a null among them is an error. Other items
    // are records, with neighbouring nulls gathered into one.
    bool Items(ObjectRef ref, const ArrayObject& array, int depth) {
        if (array.itemType.binaryType == BinaryType::Primitive) {
            for (size_t i = 0; i < array.items.size(); ++i)
                if (!PutTypedPrimitive(array.items[i], array.itemType.primitive,
                                       Describe(ref) + ": item " + std::to_string(i)))
                    return false;
            return true;
        }
        const bool boxing = array.itemType.binaryType == BinaryType::Object;
        int32_t nulls = 0;
        for (const Value& item : array.items) {
            if (item.IsNull()) {
                ++nulls;
                continue;
            }
            // The pending run must go out before the item that ends it, or the positions would
            // shift. Items a, null, null, null, b become a, one record for 3 nulls, then b.
            PutNulls(nulls);
            nulls = 0;
            if (!ValueRecord(item, boxing, depth)) return false;
        }
        // Writes a run that reaches the end of the array, which no later item would flush.
        PutNulls(nulls);
        return true;
    }

    // Chooses the smallest record for the run: one null has no count, 2 to 255 take a one-byte
    // count, and 256 or more a four-byte one. Zero writes nothing.
    void PutNulls(int32_t count) {
        if (count == 0) return;
        if (count == 1) {
            PutByte(RecordType::ObjectNull);
        } else if (count < 256) {
            PutByte(RecordType::ObjectNullMultiple256);
            PutByte(static_cast<uint8_t>(count));
        } else {
            PutByte(RecordType::ObjectNullMultiple);
            PutInt32(count);
        }
    }

    // Held by reference, so the graph must outlive the writer and stay unchanged while it runs.
    const Graph& _graph;
    std::string _out;
    std::string _error;
    // Negative for structs written inline.
    std::vector<int32_t> _ids;           // per object: its id in the stream, 0 until it has one
    std::vector<int32_t> _layoutRecord;  // per layout: the id of the object whose record declared it
    std::unordered_map<std::string, int32_t> _libraries;  // library name -> id
    // Entries are never removed; Write moves an index along instead.
    std::vector<ObjectRef> _queue;       // objects referenced and waiting for their record
    int32_t _counter = 0;                // the last id given; objects and libraries share it
};
}  // namespace

// Gives back bytes only after a complete write; a partial stream is dropped with the writer.
// Standard exceptions, such as a failed allocation, end up as text in error, which is left alone
// on success and may be null.
std::optional<std::string> WriteGraph(const Graph& graph, std::string* error) {
    try {
        StreamWriter writer(graph);
        if (writer.Write()) return std::move(writer.Bytes());
        if (error) *error = writer.Error();
    } catch (const std::exception& e) {
        if (error) *error = std::string("cannot write the graph: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace Platform::Nrbf
