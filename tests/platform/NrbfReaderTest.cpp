// Reading MS-NRBF streams: the real .NET streams in the test data, and hostile ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/io/nrbf/DotNetCollections.h"
#include "platform/io/nrbf/GraphReader.h"
#include "support/TestWorld.h"

using namespace Platform::Nrbf;

namespace {
const std::string kProgram = "Program, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A file that cannot be read fails here by name and yields an empty string. ReadGraph then refuses
// that as no MS-NRBF stream, so one absent file shows up as two failures.
std::string LoadStream(const std::string& name) {
    const std::optional<std::string> bytes = Platform::ReadFile(TestSupport::TestDataPath("nrbf/" + name));
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

// On a refusal the reader's reason goes into the failure message and an empty graph comes back.
// Such a graph has no root, so a caller that dereferences Root() depends on the read having
// worked.
Graph ReadOrFail(const std::string& bytes) {
    std::string error;
    std::optional<Graph> graph = ReadGraph(bytes, &error);
    EXPECT_TRUE(graph) << error;
    return graph ? std::move(*graph) : Graph();
}

// Record bytes written by hand, little-endian as the format wants them.
class Bytes {
public:
    // Only the low eight bits are kept, so 0xC0 is stored as the byte C0 whether char is signed or
    // not. Returning the builder lets a whole record be written as one chain.
    Bytes& U8(int value) {
        _data.push_back(static_cast<char>(value));
        return *this;
    }
    // The wide parameter takes negative ids and large lengths alike, and the cast to unsigned
    // makes the shifts well defined. For example -5 becomes FB FF FF FF, and 65536 becomes 00 00
    // 01 00.
    Bytes& I32(int64_t value) {
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    // Eight bytes, lowest first, for values such as the ticks of a DateTime. The parameter is
    // unsigned because all 64 bits are plain payload here.
    Bytes& I64(uint64_t value) {
        for (int i = 0; i < 8; ++i) U8(static_cast<int>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    // The format stores seven bits of a length in each prefix byte and uses the top bit to say
    // that another follows. The text must therefore stay below 128 bytes, or the prefix would
    // promise a second byte that is not written.
    Bytes& Str(const std::string& text) {
        U8(static_cast<int>(text.size()));  // short texts only: a one-byte length
        _data += text;
        return *this;
    }
    // Appends without a length prefix, for bytes that must not look like a string record:
    // malformed prefixes, broken UTF-8, or whatever trails the end record.
    Bytes& Raw(const std::string& raw) {
        _data += raw;
        return *this;
    }
    // Record type 0, the root's id, a header id of -1, then major version 1 and minor version 0:
    // 17 bytes in all. Nothing checks that an object with the root id follows, which the case of
    // the absent root uses by passing 5.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // The end record is a lone type byte with no payload.
    Bytes& End() { return U8(0x0B); }
    const std::string& Data() const { return _data; }

private:
    std::string _data;
};

// A header and one class record, the root: "C" with a single member of the given type code and info bytes.
Bytes SystemClassWithOneMember(int32_t id, int typeCode, const std::string& info = {}) {
    Bytes bytes;
    // Record 0x04 describes a system class, which carries no library id and so needs no library
    // record before it. The order is fixed: id, class name, member count, names, type codes, then
    // the extra info of the types. The member's value is left to the caller, as in a Decimal
    // member made with type code 0 and info 5, followed by Str("1.2.3").
    bytes.Header(id).U8(0x04).I32(id).Str("C").I32(1).Str("m").U8(typeCode).Raw(info);
    return bytes;
}

// The fallback is static because a reference is returned and has to outlive the call. It is a null
// Value, so an IsNull check on an absent member would pass by itself; the failure recorded here is
// what makes the test fail.
const Value& Member(const Graph& graph, ObjectRef ref, const std::string& name) {
    static const Value kMissing;
    const Value* value = graph.Member(ref, name);
    EXPECT_TRUE(value) << "no member " << name;
    return value ? *value : kMissing;
}

// A value that holds no object is recorded as a failure and gives a default reference. Checks
// compare these references to tell a shared object from an equal copy.
ObjectRef RefOf(const Value& value) {
    EXPECT_TRUE(value.Object());
    return value.Object().value_or(ObjectRef{});
}

// Records no failure of its own, unlike the accessors beside it. The marker text does that work:
// it differs from the texts expected here, including the empty one, so a null cannot pass for an
// empty string.
std::string Text(const Graph& graph, const Value& value) {
    const std::string* text = graph.StringOf(value);
    return text ? *text : "<no string>";
}

// The caller names the exact type the value should have, which makes the declared width and sign
// part of the check. The fallback T{} can equal an expected zero, as for RemoteStackIndex, so the
// recorded failure is needed to catch a wrong type there.
template <class T>
T Primitive(const Value& value) {
    const T* primitive = value.As<T>();
    EXPECT_TRUE(primitive) << "not of the expected primitive type";
    return primitive ? *primitive : T{};
}

// Follows the exception from the root to its Data dictionary and along the two linked nodes in it.
// Dereferencing the root relies on the calling test having asserted that there is one.
void CheckExternalException(const Graph& graph) {
    const ObjectRef root = *graph.Root();
    const ClassLayout& layout = *graph.LayoutOf(root);
    EXPECT_EQ(layout.name, "System.Runtime.InteropServices.ExternalException");
    EXPECT_TRUE(layout.IsSystem());
    // A different count ends the check here, because the following lines index the types up to
    // member 11.
    ASSERT_EQ(layout.memberNames.size(), 12u);
    EXPECT_EQ(layout.memberTypes[11], MemberType::PrimitiveArray(PrimitiveType::Byte));
    EXPECT_EQ(layout.memberTypes[2], MemberType::SystemClass("System.Collections.ListDictionaryInternal"));
    EXPECT_EQ(Text(graph, Member(graph, root, "ClassName")), "System.Runtime.InteropServices.ExternalException");
    EXPECT_EQ(Text(graph, Member(graph, root, "Message")), "message");
    EXPECT_EQ(Text(graph, Member(graph, root, "HelpURL")), "http://msdn.microsoft.com");
    EXPECT_EQ(Text(graph, Member(graph, root, "Source")), "Exception_Class_Samples");
    EXPECT_EQ(Primitive<int32_t>(Member(graph, root, "HResult")), 1000);
    EXPECT_EQ(Primitive<int32_t>(Member(graph, root, "RemoteStackIndex")), 0);
    EXPECT_TRUE(Member(graph, root, "InnerException").IsNull());
    EXPECT_TRUE(Member(graph, root, "ExceptionMethod").IsNull());
    EXPECT_TRUE(Member(graph, root, "WatsonBuckets").IsNull());

    const ObjectRef data = RefOf(Member(graph, root, "Data"));
    // The id is the number the stream gave the object, while an ObjectRef is the graph's own
    // handle. At() leads from the handle to the id.
    EXPECT_EQ(graph.At(data).id, 4);
    EXPECT_EQ(Primitive<int32_t>(Member(graph, data, "version")), 2);
    EXPECT_EQ(Primitive<int32_t>(Member(graph, data, "count")), 2);
    const ObjectRef head = RefOf(Member(graph, data, "head"));
    EXPECT_EQ(graph.At(head).id, 9);
    EXPECT_EQ(Text(graph, Member(graph, head, "key")), "secret");
    EXPECT_EQ(Primitive<bool>(Member(graph, head, "value")), true);  // boxed: MemberPrimitiveTyped
    const ObjectRef next = RefOf(Member(graph, head, "next"));
    EXPECT_EQ(graph.At(next).id, 11);
    EXPECT_EQ(graph.Class(next)->layout, graph.Class(head)->layout);  // ClassWithId reuses the layout
    // The first node's key is a string and this one is an Int32, so the two nodes share a layout
    // although their values differ in type.
    EXPECT_EQ(Primitive<int32_t>(Member(graph, next, "key")), 1);
    EXPECT_EQ(Text(graph, Member(graph, next, "value")), "one");
    EXPECT_TRUE(Member(graph, next, "next").IsNull());
}

// Checks the set twice: its raw members by name, then its elements through ReadHashSet. Comparing
// the class name with HashSetClassName ties the name built by the helper to one found in a
// recorded stream.
void CheckHashSetOfInts(const Graph& graph) {
    const ObjectRef root = *graph.Root();
    const ClassLayout& layout = *graph.LayoutOf(root);
    EXPECT_EQ(layout.name, HashSetClassName(MemberType::Primitive(PrimitiveType::Int32)));
    EXPECT_EQ(layout.library, kSystemCore);
    EXPECT_EQ(layout.memberNames, (std::vector<std::string>{"Version", "Comparer", "Capacity", "Elements"}));
    EXPECT_EQ(layout.memberTypes[3], MemberType::PrimitiveArray(PrimitiveType::Int32));
    EXPECT_EQ(Primitive<int32_t>(Member(graph, root, "Version")), 3);
    EXPECT_EQ(Primitive<int32_t>(Member(graph, root, "Capacity")), 3);
    const ObjectRef comparer = RefOf(Member(graph, root, "Comparer"));
    EXPECT_EQ(graph.At(comparer).id, 3);
    // The comparer is an object whose class has no members at all, which the reader must accept as
    // a complete record.
    EXPECT_TRUE(graph.LayoutOf(comparer)->memberNames.empty());
    std::string error;
    const auto elements = ReadHashSet(graph, root, &error);
    ASSERT_TRUE(elements) << error;
    // The size is asserted before indexing. The elements are expected in stored order, 5, 7, 9.
    ASSERT_EQ(elements->size(), 3u);
    EXPECT_EQ(Primitive<int32_t>((*elements)[0]), 5);
    EXPECT_EQ(Primitive<int32_t>((*elements)[1]), 7);
    EXPECT_EQ(Primitive<int32_t>((*elements)[2]), 9);
}

// Reads the same dictionary by two routes: through ReadStringDictionary for keys and values, and
// through the raw KeyValuePairs array for the identity of the pair structs.
void CheckDictionaryOfInts(const Graph& graph) {
    const ObjectRef root = *graph.Root();
    EXPECT_EQ(graph.LayoutOf(root)->name, DictionaryClassName(MemberType::Primitive(PrimitiveType::Int32)));
    EXPECT_EQ(Primitive<int32_t>(Member(graph, root, "Version")), 5);
    EXPECT_EQ(Primitive<int32_t>(Member(graph, root, "HashSize")), 7);
    std::string error;
    const auto entries = ReadStringDictionary(graph, root, &error);
    ASSERT_TRUE(entries) << error;
    ASSERT_EQ(entries->size(), 5u);
    for (int32_t i = 0; i < 5; ++i) {
        // Keys count from one and values from zero, so entry 0 is "Test1" with 0 and entry 4 is
        // "Test5" with 4.
        EXPECT_EQ((*entries)[static_cast<size_t>(i)].key, "Test" + std::to_string(i + 1));
        EXPECT_EQ(Primitive<int32_t>((*entries)[static_cast<size_t>(i)].value), i);
    }
    const ArrayObject& pairs = *graph.Array(RefOf(Member(graph, root, "KeyValuePairs")));
    ASSERT_EQ(pairs.items.size(), 5u);
    for (size_t i = 0; i < pairs.items.size(); ++i) {
        const Object& pair = graph.At(RefOf(pairs.items[i]));
        EXPECT_TRUE(pair.isValueType);  // structs carry negative ids
        // The five ids run -4, -6, -8, -10, -12, so the reader has to keep them as stored, sign
        // included.
        EXPECT_EQ(pair.id, -4 - 2 * static_cast<int32_t>(i));
    }
}

// The corners are tested before the edges because a corner also lies on two edges. Position (0, 9)
// gives 6, while (0, 4) falls through to the top edge and gives 1; (4, 0) gives 3, and an inner
// tile such as (5, 5) gives 0.
int32_t ExpectedTileId(int row, int column) {
    if (row == 0 && column == 0) return 5;
    if (row == 0 && column == 9) return 6;
    if (row == 9 && column == 0) return 7;
    if (row == 9 && column == 9) return 8;
    if (row == 0) return 1;
    if (row == 9) return 2;
    if (column == 0) return 3;
    if (column == 9) return 4;
    return 0;
}

// Checks the entity list first and keeps the references to its two entities, since the tile loop
// further down compares against them.
void CheckGameData(const Graph& graph) {
    const ObjectRef root = *graph.Root();
    EXPECT_EQ(graph.LayoutOf(root)->name, "TestData.GameData");
    EXPECT_EQ(graph.LayoutOf(root)->library, kProgram);
    const ObjectRef map = RefOf(Member(graph, root, "map"));
    EXPECT_EQ(Primitive<uint32_t>(Member(graph, map, "width")), 10u);
    EXPECT_EQ(Primitive<uint32_t>(Member(graph, map, "height")), 10u);

    std::string error;
    const auto entities = ReadList(graph, RefOf(Member(graph, root, "entities")), &error);
    ASSERT_TRUE(entities) << error;
    ASSERT_EQ(entities->size(), 2u);
    const ObjectRef first = RefOf((*entities)[0]);
    const ObjectRef second = RefOf((*entities)[1]);
    EXPECT_EQ(graph.At(first).id, 31);
    EXPECT_EQ(graph.At(second).id, 86);
    for (const ObjectRef entity : {first, second}) {
        EXPECT_EQ(Text(graph, Member(graph, entity, "entityName")), "");
        EXPECT_EQ(Primitive<int32_t>(Member(graph, entity, "level")), 0);
        EXPECT_EQ(Primitive<uint64_t>(Member(graph, entity, "xp")), 0u);
    }
    // Both default entities hold the one empty string object.
    EXPECT_EQ(RefOf(Member(graph, first, "entityName")), RefOf(Member(graph, second, "entityName")));
    // The list's backing array has four slots although ReadList returns two entities. The spare
    // slots are null and must not be reported as elements.
    const ArrayObject& items = *graph.Array(RefOf(Member(graph, RefOf(Member(graph, root, "entities")), "_items")));
    EXPECT_EQ(items.items.size(), 4u);
    EXPECT_TRUE(items.items[2].IsNull() && items.items[3].IsNull());

    const ArrayObject& tiles = *graph.Array(RefOf(Member(graph, map, "tiles")));
    // A rectangular array keeps its items in one flat vector, with the lengths beside it; 10 by 10
    // makes the 100 items asserted below.
    EXPECT_EQ(tiles.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(tiles.lengths, (std::vector<int32_t>{10, 10}));
    EXPECT_EQ(tiles.itemType, MemberType::Class("TestData.Tile", kProgram));
    ASSERT_EQ(tiles.items.size(), 100u);
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            // Items lie row by row, so tile (2, 3) is item 23 and tile (7, 7) is item 77.
            const ObjectRef tile = RefOf(tiles.items[static_cast<size_t>(row * 10 + column)]);
            EXPECT_TRUE(graph.At(tile).isValueType);
            EXPECT_EQ(Primitive<int32_t>(Member(graph, tile, "tile_id")), ExpectedTileId(row, column)) << row << "," << column;
            const Value& entity = Member(graph, tile, "entity");
            // The two occupied tiles must hold the very objects that are in the entity list. Equal
            // copies would fail here, because references are compared and not contents.
            if (row == 2 && column == 3) EXPECT_EQ(RefOf(entity), first);
            else if (row == 7 && column == 7) EXPECT_EQ(RefOf(entity), second);
            else EXPECT_TRUE(entity.IsNull()) << row << "," << column;
        }
    }
}

// Also called directly by the trailing-bytes test, so it must depend on nothing but the graph it
// is given.
void CheckPrimitives(const Graph& graph) {
    const ObjectRef root = *graph.Root();
    EXPECT_EQ(graph.LayoutOf(root)->name, "TestData.Primitives");
    EXPECT_EQ(Primitive<bool>(Member(graph, root, "bool_v")), true);
    EXPECT_EQ(Primitive<uint8_t>(Member(graph, root, "byte_v")), 75);
    EXPECT_EQ(Primitive<int8_t>(Member(graph, root, "sbyte_v")), -39);
    EXPECT_EQ(Primitive<int16_t>(Member(graph, root, "short_v")), -30754);
    EXPECT_EQ(Primitive<uint16_t>(Member(graph, root, "ushort_v")), 61937);
    EXPECT_EQ(Primitive<int32_t>(Member(graph, root, "int_v")), -2019964829);
    EXPECT_EQ(Primitive<uint32_t>(Member(graph, root, "uint_v")), 4082738291u);
    EXPECT_EQ(Primitive<int64_t>(Member(graph, root, "long_v")), -9122372936854775843);
    // This value is above the largest signed 64-bit number, so reading it as Int64 would turn it
    // negative.
    EXPECT_EQ(Primitive<uint64_t>(Member(graph, root, "ulong_v")), 17446744973709521615u);
    EXPECT_EQ(Primitive<float>(Member(graph, root, "float_v")), 745.01f);
    EXPECT_EQ(Primitive<double>(Member(graph, root, "double_v")), 829.0192);
    // A Decimal is kept as text. These 28 significant digits are more than a double can hold,
    // which has room for about 17.
    EXPECT_EQ(Primitive<Decimal>(Member(graph, root, "decimal_v")).text, "4310865659943.575646355933126");
    // Ticks are units of 100 nanoseconds, so this is about 101 seconds after the start of year 1.
    // The kind is compared along with the ticks.
    EXPECT_EQ(Primitive<DateTime>(Member(graph, root, "datetime_v")), (DateTime{1010101010, DateTimeKind::Local}));
    EXPECT_EQ(Primitive<TimeSpan>(Member(graph, root, "timespan_v")).ticks, 324161010);
}

// Separates three things that look alike when printed: a null, an empty string, and a second
// reference to an earlier string.
void CheckStringArray(const Graph& graph) {
    const ArrayObject& array = *graph.Array(*graph.Root());
    EXPECT_EQ(array.itemType, MemberType::String());
    ASSERT_EQ(array.items.size(), 9u);
    const std::vector<std::string> texts = {"Hello World", "This is a test string", "", "", "", "", "", "Hello World", ""};
    // The items that must be strings. The empty texts at positions 2, 4, 5 and 6 of the list only
    // keep its indexes aligned; those items are null and are checked in the next loop.
    for (const size_t i : {0, 1, 3, 7, 8}) EXPECT_EQ(Text(graph, array.items[i]), texts[i]) << i;
    for (const size_t i : {2, 4, 5, 6}) EXPECT_TRUE(array.items[i].IsNull()) << i;
    // Equal text is not enough: items 7 and 8 must be the same objects as items 0 and 3.
    EXPECT_EQ(RefOf(array.items[7]), RefOf(array.items[0]));
    EXPECT_EQ(RefOf(array.items[8]), RefOf(array.items[3]));
}

// The file name is relative to the nrbf folder of the test data. The check receives a graph that
// is already known to have a root.
struct StreamCase {
    const char* file;
    std::function<void(const Graph&)> check;
};

const StreamCase kStreams[] = {
    {"dotnet-runtime_external_exception.bin", CheckExternalException},
    {"dotnet-runtime_hashset_int_5_7_9.bin", CheckHashSetOfInts},
    {"sharplearning_dictionary_string_int.bin", CheckDictionaryOfInts},
    {"tvarney_game_data.dat", CheckGameData},
    {"tvarney_primitives.dat", CheckPrimitives},
    {"tvarney_string_array.dat", CheckStringArray},
};
}  // namespace

TEST(NrbfReader, ReadsEveryTestStreamAsItsDescriptionSays) {
    for (const StreamCase& stream : kStreams) {
        // The checks are shared helpers, so a failure inside them would not say which file was
        // being read without this trace.
        SCOPED_TRACE(stream.file);
        const Graph graph = ReadOrFail(LoadStream(stream.file));
        // The checks dereference the root unasked. A failed assertion leaves the whole test, so
        // the files after this one are not tried.
        ASSERT_TRUE(graph.Root());
        stream.check(graph);
    }
}

TEST(NrbfReader, IgnoresWhateverFollowsMessageEnd) {
    const std::string withStale = LoadStream("tvarney_primitives.dat");
    // The size makes sure the file still has its tail: the message takes 352 bytes and the other
    // 2669 come after its end record.
    ASSERT_EQ(withStale.size(), 3021u);
    const Graph graph = ReadOrFail(withStale);
    CheckPrimitives(graph);
    // Cut right after the end record, the stream must give the same values as with its tail.
    const Graph exact = ReadOrFail(withStale.substr(0, 352));
    CheckPrimitives(exact);
    // The first trailing byte, 2A, would be refused as an unknown record type if it were read. The
    // string is built with its length of 3 because the literal contains a zero byte, where a plain
    // C string would stop.
    const Graph garbage = ReadOrFail(Bytes().Header().U8(0x06).I32(1).Str("x").End().Raw(std::string("\x2A\xFF\x00", 3)).Data());
    EXPECT_EQ(Text(garbage, *garbage.Root()), "x");
}

TEST(NrbfReader, ResolvesReferencesToRecordsThatComeLater) {
    // Object 2 is referenced from the root's item before its record; the cycle back to 1 too.
    const std::string bytes = Bytes()
                                  .Header()
                                  .U8(0x10).I32(1).I32(2)                   // object[2]
                                  .U8(0x09).I32(2)                          // [0] -> 2
                                  .U8(0x09).I32(1)                          // [1] -> itself
                                  .U8(0x10).I32(2).I32(1).U8(0x09).I32(1)   // object[1] { -> 1 }
                                  .End()
                                  .Data();
    const Graph graph = ReadOrFail(bytes);
    const ObjectRef root = *graph.Root();
    const ArrayObject& outer = *graph.Array(root);
    // The cycle must close on the same handle, not on a second copy of the root.
    EXPECT_EQ(RefOf(outer.items[1]), root);
    const ArrayObject& inner = *graph.Array(RefOf(outer.items[0]));
    EXPECT_EQ(RefOf(inner.items[0]), root);
}

// The jagged root declares items that are Int32 arrays, yet its first item refers to a rectangle
// of bytes. A reader that matched referenced arrays against the declared item type would refuse
// this stream.
TEST(NrbfReader, ReadsJaggedRectangularAndOffsetArrays) {
    const std::string bytes = Bytes()
                                  .Header()
                                  .U8(0x07).I32(1).U8(1).I32(1).I32(2).U8(7).U8(8)  // int[][] of 2, jagged
                                  .U8(0x09).I32(2).U8(0x0A)
                                  .U8(0x07).I32(2).U8(5).I32(2).I32(2).I32(1).I32(-1).I32(3).U8(0).U8(2)  // byte[2,1] from [-1,3]
                                  .U8(7).U8(9)
                                  .End()
                                  .Data();
    const Graph graph = ReadOrFail(bytes);
    const ArrayObject& jagged = *graph.Array(*graph.Root());
    EXPECT_EQ(jagged.arrayType, BinaryArrayType::Jagged);
    EXPECT_EQ(jagged.itemType, MemberType::PrimitiveArray(PrimitiveType::Int32));
    EXPECT_TRUE(jagged.items[1].IsNull());
    const ArrayObject& offset = *graph.Array(RefOf(jagged.items[0]));
    // Array type 5 in the stream means rectangular with offsets. In the graph that becomes plain
    // Rectangular, with the offsets moved to lowerBounds.
    EXPECT_EQ(offset.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(offset.lengths, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(offset.lowerBounds, (std::vector<int32_t>{-1, 3}));
    // With first indexes -1 and 3, the byte at [-1, 3] is 7 and the one at [0, 3] is 9, the second
    // in the flat order.
    EXPECT_EQ(Primitive<uint8_t>(offset.items[1]), 9);
}

TEST(NrbfReader, RefusesHostileStreamsWithAReason) {
    struct Case {
        const char* name;
        // A std::string and not a C string, because records are full of zero bytes that would cut
        // the latter short.
        std::string bytes;
        // A part of the expected message. It is searched for anywhere in the text, so the wording
        // around it can change without breaking the case.
        const char* reason;
    };
    std::string deep = Bytes().Header().Data();
    // Each array has one item, and that item is the next array, so 100 of them nest 100 deep. No
    // end record is needed, as the reader gives up once it is past 64 levels.
    for (int i = 0; i < 100; ++i) deep += Bytes().U8(0x10).I32(i + 1).I32(1).Data();
    // Sizes are chosen to defeat simple checks. Lengths of 65536 by 65536 make 2^32 items, which
    // would wrap to 0 in 32 bits. Lengths of 0x7FFFFFFF by 0 make no items at all and are still
    // refused. The late DateTime is one tick past the last tick of the year 9999. A Char may be
    // neither half of a surrogate pair nor a character that needs four bytes of UTF-8.
    const Case cases[] = {
        {"empty", "", "not an MS-NRBF stream"},
        {"no header", Bytes().U8(0x06).I32(1).Str("x").End().Data(), "not an MS-NRBF stream"},
        {"header only", Bytes().Header().Data(), "ends before its MessageEnd"},
        {"short header", Bytes().U8(0).I32(1).Data(), "the stream ends early"},
        {"other version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().Data(), "format version 2.0"},
        {"unknown record", Bytes().Header().U8(0x2A).Data(), "unknown record type 0x2A"},
        {"method call record", Bytes().Header().U8(0x15).Data(), "unknown record type 0x15"},
        {"huge primitive array", Bytes().Header().U8(0x0F).I32(1).I32(0x7FFFFFFF).U8(8).End().Data(), "cannot fit"},
        {"huge object array", Bytes().Header().U8(0x10).I32(1).I32(0x7FFFFFFF).End().Data(), "cannot fit"},
        {"huge rectangular array",
         Bytes().Header().U8(0x07).I32(1).U8(2).I32(2).I32(65536).I32(65536).U8(2).End().Data(), "more than 2^31-1"},
        {"huge empty rectangle",
         Bytes().Header().U8(0x07).I32(1).U8(2).I32(2).I32(0x7FFFFFFF).I32(0).U8(2).End().Data(), "cannot fit"},
        {"rank 0", Bytes().Header().U8(0x07).I32(1).U8(2).I32(0).U8(2).End().Data(), "rank 0"},
        {"rank 33", Bytes().Header().U8(0x07).I32(1).U8(2).I32(33).End().Data(), "rank 33"},
        {"jagged rank 2", Bytes().Header().U8(0x07).I32(1).U8(1).I32(2).End().Data(), "rank 2"},
        {"unknown array type", Bytes().Header().U8(0x07).I32(1).U8(6).I32(1).End().Data(), "unknown array type 6"},
        {"negative length", Bytes().Header().U8(0x11).I32(1).I32(-5).End().Data(), "negative array length"},
        {"duplicate id", Bytes().Header().U8(0x06).I32(1).Str("a").U8(0x06).I32(1).Str("b").End().Data(), "used twice"},
        {"id 0", Bytes().Header(0).U8(0x06).I32(0).Str("a").End().Data(), "object id 0"},
        {"dangling reference", Bytes().Header().U8(0x10).I32(1).I32(1).U8(0x09).I32(99).End().Data(),
         "object id 99 is referenced but never defined"},
        {"missing root", Bytes().Header(5).U8(0x06).I32(1).Str("a").End().Data(), "root object 5"},
        {"unknown class metadata", Bytes().Header().U8(0x01).I32(1).I32(7).End().Data(), "no earlier record has"},
        {"unknown library", Bytes().Header().U8(0x05).I32(1).Str("C").I32(0).I32(3).End().Data(), "unknown library id 3"},
        {"duplicate library", Bytes().Header().U8(0x0C).I32(2).Str("L").U8(0x0C).I32(2).Str("M").End().Data(),
         "library id 2 is used twice"},
        {"nesting too deep", deep, "nested more than 64 deep"},
        {"null run too long", Bytes().Header().U8(0x10).I32(1).I32(2).U8(0x0D).U8(5).End().Data(),
         "a run of 5 nulls with 2 items left"},
        {"empty null run", Bytes().Header().U8(0x10).I32(1).I32(2).U8(0x0E).I32(0).End().Data(), "a run of 0 nulls"},
        {"null run in a member", SystemClassWithOneMember(1, 2).U8(0x0D).U8(2).End().Data(), "outside an array"},
        {"end inside an object", Bytes().Header().U8(0x10).I32(1).I32(1).End().Data(), "where a value belongs"},
        {"reference at top level", Bytes().Header().U8(0x09).I32(1).End().Data(), "outside an object"},
        {"second header", Bytes().Header().Header().Data(), "outside an object"},
        {"bad length prefix", Bytes().Header().U8(0x06).I32(1).Raw("\xFF\xFF\xFF\xFF\x0F").End().Data(), "beyond 2^31-1"},
        {"string past the end", Bytes().Header().U8(0x06).I32(1).U8(40).Raw("abc").Data(), "40 bytes with 3 bytes left"},
        {"too many members", Bytes().Header().U8(0x04).I32(1).Str("C").I32(1000).End().Data(), "1000 members cannot fit"},
        {"unknown member type", SystemClassWithOneMember(1, 9).End().Data(), "unknown member type 9"},
        {"primitive type 4", SystemClassWithOneMember(1, 0, "\x04").End().Data(), "bad primitive type 4"},
        {"primitive type String", SystemClassWithOneMember(1, 0, "\x12").End().Data(), "bad primitive type 18"},
        {"boxed Null", SystemClassWithOneMember(1, 2).U8(0x08).U8(17).End().Data(), "bad primitive type 17"},
        {"bad decimal", SystemClassWithOneMember(1, 0, "\x05").Str("1.2.3").End().Data(), "bad Decimal text"},
        {"late DateTime", SystemClassWithOneMember(1, 0, "\x0D").I64(3155378976000000000ULL).End().Data(), "after the year 9999"},
        {"bad Char", SystemClassWithOneMember(1, 0, "\x03").U8(0xC0).U8(0x80).End().Data(), "bad UTF-8 in a Char"},
        {"surrogate Char", SystemClassWithOneMember(1, 0, "\x03").Raw("\xED\xA0\x80").End().Data(), "bad UTF-8 in a Char"},
        {"four-byte Char", SystemClassWithOneMember(1, 0, "\x03").Raw("\xF0\x9F\x98\x80").End().Data(), "16-bit range"},
    };
    // Each case runs to its end and reports by name, so one wrong message does not hide the
    // others.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadGraph(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test: each reason opens with the byte offset where reading stopped.
        EXPECT_EQ(error.rfind("at byte 0x", 0), 0u) << c.name << ": " << error;
    }
}

TEST(NrbfReader, SparseArraysReadWhileTinyFilesCannotClaimHugeOnes) {
    // 100,000 nulls in one five-byte run is a real (sparse) array.
    const Graph sparse = ReadOrFail(Bytes().Header().U8(0x10).I32(1).I32(100000).U8(0x0E).I32(100000).End().Data());
    EXPECT_EQ(sparse.Array(*sparse.Root())->items.size(), 100000u);
    std::string error;
    // The null run covers the claimed length exactly, so the stream is consistent and the refusal
    // rests on size alone. The limit has to lie between the 100,000 accepted above and 2^31-1.
    EXPECT_FALSE(ReadGraph(Bytes().Header().U8(0x10).I32(1).I32(0x7FFFFFFF).U8(0x0E).I32(0x7FFFFFFF).End().Data(), &error));
    EXPECT_NE(error.find("cannot fit"), std::string::npos) << error;
}
