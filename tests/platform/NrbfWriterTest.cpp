// Writing MS-NRBF streams: byte for byte as BinaryFormatter, and back to the same graph.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/io/nrbf/DotNetCollections.h"
#include "platform/io/nrbf/GraphCompare.h"
#include "platform/io/nrbf/GraphReader.h"
#include "platform/io/nrbf/GraphWriter.h"
#include "support/TestWorld.h"

using namespace Platform::Nrbf;

namespace {
// Builds graphs in memory or reads them from recorded streams, writes them with WriteGraph and
// judges the bytes. Three kinds of proof complement each other: recorded and hand-written bytes
// pin the exact output, round trips through the reader compare whole graphs with SameGraph, and a
// table of broken graphs pins the reasons for refusal. Builder functions return a fresh graph per
// call, so a test may alter its copy. In them an object is added first and its reference is then
// stored in whatever holds it; the root is set last.
const std::string kTests = "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// A second library, so that a graph can hold classes from more than one and the writer has to tell
// them apart.
const std::string kOther = "Other, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";

// An unreadable file is a recorded failure and gives empty bytes, which the reader then refuses as
// well.
std::string LoadStream(const std::string& name) {
    const std::optional<std::string> bytes = Platform::ReadFile(TestSupport::TestDataPath("nrbf/" + name));
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

// Moves the graph out of the optional on success. After a refusal the caller gets a graph without
// a root, and the reader's reason is in the failure message.
Graph ReadOrFail(const std::string& bytes) {
    std::string error;
    std::optional<Graph> graph = ReadGraph(bytes, &error);
    EXPECT_TRUE(graph) << error;
    return graph ? std::move(*graph) : Graph();
}

// A refused graph gives empty bytes after the writer's reason is recorded. Passed on to
// ReadOrFail, these fail a second time, so the first message is the one to look at.
std::string WriteOrFail(const Graph& graph) {
    std::string error;
    std::optional<std::string> bytes = WriteGraph(graph, &error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

// Compares the graph that was built with the one read back, and prints where they part. An error
// made alike by writer and reader would cancel out here, which is why other tests compare the
// bytes themselves.
void ExpectRoundTrip(const Graph& graph) {
    const Graph back = ReadOrFail(WriteOrFail(graph));
    std::string difference;
    EXPECT_TRUE(SameGraph(graph, back, &difference)) << difference;
}

// Bytes are compared as text so that a failed comparison prints something readable.
std::string Hex(const std::string& bytes) {
    std::string text;
    // Room for two digits, a space and the terminating zero.
    char part[4];
    for (const char c : bytes) {
        // Without the cast, a byte such as FF could be a negative char, widen to an int of -1 and
        // print as FFFFFFFF, which the buffer would then cut off.
        std::snprintf(part, sizeof part, "%02X ", static_cast<unsigned char>(c));
        text += part;
    }
    return text;
}

// The library comes last so that it can default to the one used by most layouts here. An empty
// library marks a system class.
ClassLayout Layout(std::string name, std::vector<std::string> names, std::vector<MemberType> types,
                   std::string library = kTests) {
    return ClassLayout{std::move(name), std::move(library), std::move(names), std::move(types)};
}

// The bounds come last here so that they can be left out, whereas ArrayObject wants them before
// the items. The return line swaps the two; empty bounds stand for an array that starts at zero.
ArrayObject Array(BinaryArrayType type, MemberType itemType, std::vector<int32_t> lengths, std::vector<Value> items,
                  std::vector<int32_t> lowerBounds = {}) {
    return ArrayObject{type, std::move(itemType), std::move(lengths), std::move(lowerBounds), std::move(items)};
}

ArrayObject ObjectItems(std::vector<Value> items) {
    // The length is taken before the items are moved from. Reading it within the call would depend
    // on the order in which the arguments are evaluated.
    const auto length = static_cast<int32_t>(items.size());
    return Array(BinaryArrayType::Single, MemberType::Object(), {length}, std::move(items));
}

// Record bytes written by hand, little-endian as the format wants them.
class Bytes {
public:
    // Narrowing to char keeps the low eight bits, so values from 0x80 up are stored as the
    // intended byte.
    Bytes& U8(int value) {
        _data.push_back(static_cast<char>(value));
        return *this;
    }
    // Accepts negative numbers too: the struct id -3 becomes FD FF FF FF.
    Bytes& I32(int64_t value) {
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    // Copies the bit pattern of the double without converting its value. For example 0.5 is
    // 3FE0000000000000, so the stream gets six zero bytes, then E0 and 3F.
    Bytes& F64(double value) {
        const auto bits = std::bit_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) U8(static_cast<int>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    // The longest text passed here is the library name, 60 bytes with prefix 3C. From 128 bytes
    // on, a second prefix byte would be needed.
    Bytes& Str(const std::string& text) {
        U8(static_cast<int>(text.size()));  // short texts only: a one-byte length
        _data += text;
        return *this;
    }
    // The default root id suits the writer, which gives the root the number 1 in the expected
    // streams below.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& End() { return U8(0x0B); }
    const std::string& Data() const { return _data; }

private:
    std::string _data;
};

// The order is a contract. The value rows further down list their values in this same order, and
// one test finds the boxed DateTime by its position here, so a new type must be added in both
// places.
const std::vector<std::pair<std::string, PrimitiveType>> kEveryPrimitive = {
    {"bool_v", PrimitiveType::Boolean},   {"byte_v", PrimitiveType::Byte},         {"char_v", PrimitiveType::Char},
    {"decimal_v", PrimitiveType::Decimal}, {"double_v", PrimitiveType::Double},     {"short_v", PrimitiveType::Int16},
    {"int_v", PrimitiveType::Int32},       {"long_v", PrimitiveType::Int64},        {"sbyte_v", PrimitiveType::SByte},
    {"float_v", PrimitiveType::Single},    {"timespan_v", PrimitiveType::TimeSpan}, {"datetime_v", PrimitiveType::DateTime},
    {"ushort_v", PrimitiveType::UInt16},   {"uint_v", PrimitiveType::UInt32},       {"ulong_v", PrimitiveType::UInt64},
};

// Lows, highs and the floating-point oddities (NaN payloads, -0, infinities, subnormals), each
// both as members of a class and boxed in an object array.
Graph EveryPrimitiveAtItsLimits() {
    using std::numeric_limits;
    Graph graph;
    std::vector<std::string> names;
    std::vector<MemberType> types;
    // Splits the table into the two parallel lists a layout wants, name i belonging to type i.
    for (const auto& [name, type] : kEveryPrimitive) {
        names.push_back(name);
        types.push_back(MemberType::Primitive(type));
    }
    const uint32_t layout = graph.AddLayout(Layout("Tests.Primitives", names, types));
    // Each row gives 15 values in the order of kEveryPrimitive. The types are spelled out because
    // the value's own type must match the declared one: a bare 0 would be an Int32 and be refused
    // in an Int16 member. The Chars need one, two or three bytes of UTF-8, with 0x7FF the last
    // that fits in two. Rows 2 and 3, counted from zero, hold the NaNs and the negative zeros that
    // a later test looks up by index.
    const std::vector<std::vector<Value>> rows = {
        {false, uint8_t{0}, Char{0}, Decimal{"-79228162514264337593543950335"}, numeric_limits<double>::lowest(),
         numeric_limits<int16_t>::min(), numeric_limits<int32_t>::min(), numeric_limits<int64_t>::min(),
         numeric_limits<int8_t>::min(), numeric_limits<float>::lowest(), TimeSpan{numeric_limits<int64_t>::min()},
         DateTime{0, DateTimeKind::Unspecified}, uint16_t{0}, uint32_t{0}, uint64_t{0}},
        {true, uint8_t{255}, Char{0xFFFD}, Decimal{"79228162514264337593543950335"}, numeric_limits<double>::max(),
         numeric_limits<int16_t>::max(), numeric_limits<int32_t>::max(), numeric_limits<int64_t>::max(),
         numeric_limits<int8_t>::max(), numeric_limits<float>::max(), TimeSpan{numeric_limits<int64_t>::max()},
         DateTime{DateTime::kMaxTicks, DateTimeKind::Utc}, numeric_limits<uint16_t>::max(),
         numeric_limits<uint32_t>::max(), numeric_limits<uint64_t>::max()},
        {true, uint8_t{0x80}, Char{0x20AC}, Decimal{"0.0000001"}, std::bit_cast<double>(0x7FF0000000000001ull),
         int16_t{-1}, int32_t{-1}, int64_t{-1}, int8_t{-1}, std::bit_cast<float>(0x7FC00123u), TimeSpan{-1},
         DateTime{637000000000000000, DateTimeKind::Local}, uint16_t{0x8000}, uint32_t{0x80000000u},
         uint64_t{0x8000000000000000ull}},
        {false, uint8_t{1}, Char{0xE9}, Decimal{"-12.50"}, -0.0, int16_t{0}, int32_t{0}, int64_t{0}, int8_t{0}, -0.0f,
         TimeSpan{0}, DateTime{1, DateTimeKind::LocalAmbiguousDst}, uint16_t{1}, uint32_t{1}, uint64_t{1}},
        {true, uint8_t{2}, Char{'A'}, Decimal{"3"}, numeric_limits<double>::infinity(), int16_t{2}, int32_t{2},
         int64_t{2}, int8_t{2}, -numeric_limits<float>::infinity(), TimeSpan{2}, DateTime{2, DateTimeKind::Utc},
         uint16_t{2}, uint32_t{2}, uint64_t{2}},
        {false, uint8_t{3}, Char{0x7FF}, Decimal{"-0.5"}, numeric_limits<double>::denorm_min(), int16_t{3},
         int32_t{3}, int64_t{3}, int8_t{3}, numeric_limits<float>::denorm_min(), TimeSpan{3},
         DateTime{3, DateTimeKind::Local}, uint16_t{3}, uint32_t{3}, uint64_t{3}},
    };
    std::vector<Value> items;
    for (const std::vector<Value>& row : rows) {
        // Each row takes 16 items: the class object first, then its 15 values again, loose, so
        // that they are written boxed with their type.
        items.push_back(graph.AddClass(layout, row));
        items.insert(items.end(), row.begin(), row.end());
    }
    graph.SetRoot(graph.AddArray(ObjectItems(std::move(items))));
    return graph;
}

// Lengths whose prefixes take one to four bytes, UTF-8 beyond ASCII, and one string held twice.
Graph StringsOfEveryLength() {
    Graph graph;
    // Added once and stored twice in the array, at items 6 and 8, with a null between them.
    const ObjectRef shared = graph.AddString("shared");
    // The lengths sit at the steps of the prefix: 127 is the last that fits in one byte, 128 needs
    // two, 20000 is above 16383 and needs three, and 2^21 is the first that needs four.
    std::vector<Value> items = {graph.AddString(""),
                                graph.AddString("h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x8E\xB1"),
                                graph.AddString(std::string(127, 'a')),
                                graph.AddString(std::string(128, 'b')),
                                graph.AddString(std::string(20000, 'c')),
                                graph.AddString(std::string(1 << 21, 'd')),
                                shared,
                                Value(),
                                shared,
                                Value(),
                                Value()};
    // Taken before the move empties the vector.
    const auto length = static_cast<int32_t>(items.size());
    graph.SetRoot(graph.AddArray(Array(BinaryArrayType::Single, MemberType::String(), {length}, std::move(items))));
    return graph;
}

// Runs of nulls of every encoding, boxed values, nested arrays and the array holding itself.
Graph ObjectArrayWithNullRuns() {
    Graph graph;
    const ObjectRef inner = graph.AddArray(
        Array(BinaryArrayType::Single, MemberType::Primitive(PrimitiveType::Int32), {3}, {int32_t{1}, int32_t{2}, int32_t{3}}));
    // The array must exist before it can hold itself, so an empty one is added to obtain its
    // reference and is filled in later.
    const ObjectRef root = graph.AddArray(ObjectItems({}));
    std::vector<Value> items = {Value(), int32_t{7}, Value(), Value(), graph.AddString("s"), inner};
    // 255 is the longest run that fits a one-byte count.
    items.insert(items.end(), 255, Value());
    // Something other than null has to stand between the runs, or the 255 and the 256 would merge
    // into one run of 511.
    items.push_back(true);
    // 256 is the first run that needs the four-byte count.
    items.insert(items.end(), 256, Value());
    items.push_back(root);
    items.insert(items.end(), 100000, Value());
    // Replaces the content in place. The object keeps its position, so the reference to itself
    // stored among the items stays right.
    std::get<ArrayObject>(graph.At(root).content) = ObjectItems(std::move(items));
    graph.SetRoot(root);
    return graph;
}

Graph ArraysOfEveryShape() {
    Graph graph;
    const uint32_t point = graph.AddLayout(Layout("Tests.Point", {"x"}, {MemberType::Primitive(PrimitiveType::Int32)}));
    // Builds a one-dimensional Int32 array and adds it at once, so that the reference can be used
    // as an item of the jagged array.
    const auto ints = [&graph](std::vector<Value> items) {
        const auto length = static_cast<int32_t>(items.size());
        return graph.AddArray(
            Array(BinaryArrayType::Single, MemberType::Primitive(PrimitiveType::Int32), {length}, std::move(items)));
    };
    std::vector<Value> doubles;
    // Items for the 2 by 3 by 4 block: 24 values from 0 to 5.75, each different so that a changed
    // order shows.
    for (int i = 0; i < 24; ++i) doubles.emplace_back(i * 0.25);
    // In each entry the lengths multiply to the number of items, as with {2, 3} and six strings,
    // or {0, 4} and none. The one-dimensional Object array starts at -5 and the byte rectangle at
    // [-1, 3]; the other entries give no bounds. Nulls appear in arrays of class, string and array
    // type, and a zero length is tried for primitives, strings and objects.
    const std::vector<ArrayObject> arrays = {
        Array(BinaryArrayType::Jagged, MemberType::PrimitiveArray(PrimitiveType::Int32), {3},
              {ints({int32_t{1}, int32_t{2}}), Value(), ints({})}),
        Array(BinaryArrayType::Rectangular, MemberType::String(), {2, 3},
              {graph.AddString("a"), Value(), graph.AddString("b"), Value(), Value(), graph.AddString("c")}),
        Array(BinaryArrayType::Rectangular, MemberType::Primitive(PrimitiveType::Double), {2, 3, 4}, doubles),
        Array(BinaryArrayType::Single, MemberType::Object(), {2}, {int32_t{1}, Value()}, {-5}),
        Array(BinaryArrayType::Rectangular, MemberType::Primitive(PrimitiveType::Byte), {2, 1}, {uint8_t{7}, uint8_t{9}},
              {-1, 3}),
        Array(BinaryArrayType::Single, MemberType::Class("Tests.Point", kTests), {3},
              {graph.AddClass(point, {int32_t{4}}), Value(), graph.AddClass(point, {int32_t{5}})}),
        Array(BinaryArrayType::Single, MemberType::SystemClass("System.Version"), {1}, {Value()}),
        Array(BinaryArrayType::Single, MemberType::StringArray(), {1}, {Value()}),
        Array(BinaryArrayType::Single, MemberType::Primitive(PrimitiveType::Int32), {0}, {}),
        Array(BinaryArrayType::Single, MemberType::String(), {0}, {}),
        Array(BinaryArrayType::Single, MemberType::Object(), {0}, {}),
        Array(BinaryArrayType::Rectangular, MemberType::Object(), {0, 4}, {}),
    };
    std::vector<Value> items;
    // Each array becomes an object of its own, and the root refers to them in table order.
    for (const ArrayObject& array : arrays) items.push_back(graph.AddArray(array));
    graph.SetRoot(graph.AddArray(ObjectItems(std::move(items))));
    return graph;
}

// Structs inline where they are held, two deep, and a class object beside them.
Graph NestedStructs() {
    Graph graph;
    const uint32_t inner = graph.AddLayout(Layout("Tests.Inner", {"v"}, {MemberType::Primitive(PrimitiveType::Double)}));
    // The type of the second member has to name the inner struct by class name and library,
    // matching the layout registered above.
    const uint32_t cell = graph.AddLayout(Layout("Tests.Cell", {"x", "inner"},
                                                 {MemberType::Primitive(PrimitiveType::Int32),
                                                  MemberType::Class("Tests.Inner", kTests)}));
    const uint32_t holder = graph.AddLayout(Layout("Tests.Holder", {"a", "b", "name"},
                                                   {MemberType::Class("Tests.Cell", kTests),
                                                    MemberType::Class("Tests.Cell", kTests), MemberType::String()}));
    // The last argument marks a value type, which is written inside its holder and not referenced.
    // The inner struct is created first because the outer one takes its reference.
    const ObjectRef a = graph.AddClass(cell, {int32_t{1}, graph.AddClass(inner, {0.5}, true)}, true);
    const ObjectRef b = graph.AddClass(cell, {int32_t{2}, graph.AddClass(inner, {1.5}, true)}, true);
    // The holder is added without the flag, so it is an ordinary class object. Its two cells have
    // different values, which would show if one were written in place of the other.
    graph.SetRoot(graph.AddClass(holder, {a, b, graph.AddString("h")}));
    return graph;
}

// Two objects that hold each other and share a third; the root holds one of them twice.
Graph CyclesAndSharing() {
    Graph graph;
    const uint32_t node = graph.AddLayout(Layout("Tests.Node", {"name", "next", "other"},
                                                 {MemberType::String(), MemberType::Class("Tests.Node", kTests),
                                                  MemberType::Object()}));
    const ObjectRef shared = graph.AddClass(node, {graph.AddString("c"), Value(), Value()});
    // Its next is null for now, because the object it should refer to does not exist yet.
    const ObjectRef a = graph.AddClass(node, {graph.AddString("a"), Value(), shared});
    const ObjectRef b = graph.AddClass(node, {graph.AddString("b"), a, shared});
    // Closes the cycle: value 1 is the member "next", so a leads to b and b leads back to a. A
    // writer that simply followed references without marking what it had seen would never finish.
    std::get<ClassObject>(graph.At(a).content).values[1] = b;
    graph.SetRoot(graph.AddArray(ObjectItems({a, a, b, shared})));
    return graph;
}

// Classes of two libraries and of the system library, each library written once.
Graph ThreeLibraries() {
    Graph graph;
    // The empty library in the last argument makes this a system class, which matches the
    // SystemClass type of the member that holds it.
    const uint32_t version = graph.AddLayout(Layout("System.Version", {"_Major", "_Minor"},
                                                    {MemberType::Primitive(PrimitiveType::Int32),
                                                     MemberType::Primitive(PrimitiveType::Int32)},
                                                    ""));
    const uint32_t other = graph.AddLayout(Layout("Other.Inner", {"flag"}, {MemberType::Primitive(PrimitiveType::Boolean)}, kOther));
    const uint32_t outer = graph.AddLayout(Layout("Tests.Outer", {"inner", "version", "again"},
                                                  {MemberType::Class("Other.Inner", kOther),
                                                   MemberType::SystemClass("System.Version"),
                                                   MemberType::Class("Other.Inner", kOther)}));
    // The first and third members hold different objects of one class, so its description is
    // needed once and can be referred to the second time.
    graph.SetRoot(graph.AddClass(outer, {graph.AddClass(other, {true}), graph.AddClass(version, {int32_t{4}, int32_t{8}}),
                                         graph.AddClass(other, {false})}));
    return graph;
}

Graph DotNetCollections() {
    Graph graph;
    const MemberType point = MemberType::Class("Tests.Point", kTests);
    std::vector<Value> points;
    // Each point is a record with one Int32 member, numbered 0 to 4, so that the reading test can
    // check their order.
    for (int32_t i = 0; i < 5; ++i)
        points.push_back(MakeRecord(graph, "Tests.Point", kTests, {{"x", MemberType::Primitive(PrimitiveType::Int32), i}}));
    // The reading test picks entries by index, such as 6 for the points and 12 for the inner
    // dictionary, so a new entry belongs at the end and in that test's key list. Both 0.1f and 0.1
    // are here because they must stay Single and Double. Empty collections stand beside filled
    // ones because they must read back as empty, not as null.
    std::vector<DictionaryEntry> entries = {
        {"bool", true},
        {"int", int32_t{-3}},
        {"float", 0.1f},
        {"double", 0.1},
        {"string", graph.AddString("text")},
        {"null", Value()},
        {"points", MakeList(graph, point, points)},
        {"no points", MakeList(graph, point, {})},
        {"names", MakeStringHashSet(graph, {"x", "y", "z"})},
        {"no names", MakeStringHashSet(graph, {})},
        {"ints", MakeList(graph, MemberType::Primitive(PrimitiveType::Int32), {int32_t{1}, int32_t{2}, int32_t{3}})},
        {"int set", MakeHashSet(graph, MemberType::Primitive(PrimitiveType::Int32), {int32_t{5}, int32_t{7}})},
        {"inner", MakeStringDictionary(graph, MemberType::String(), {{"k", graph.AddString("v")}})},
    };
    // The value type is Object, which lets one dictionary mix primitives, nulls and references.
    graph.SetRoot(MakeStringDictionary(graph, MemberType::Object(), std::move(entries)));
    return graph;
}

// One recorded stream and what the writer should make of it. Only the message itself is compared,
// so bytes after the end record are cut off first.
struct StreamCase {
    const char* file;
    size_t streamLength;  // up to and with MessageEnd
    // Record bytes where our ids differ from .NET's, with what we write instead.
    std::vector<std::pair<std::string, std::string>> idChanges;
};

// The two changes of the game data turn id 6F, 111, into 6D, 109: once in the string record (06)
// and once in the reference to it (09). The patterns are built with a length of 5 because they
// contain zero bytes. The other streams must come out unchanged.
const StreamCase kStreams[] = {
    {"dotnet-runtime_external_exception.bin", 831, {}},
    {"dotnet-runtime_hashset_int_5_7_9.bin", 631, {}},
    {"sharplearning_dictionary_string_int.bin", 1460, {}},
    // .NET skipped ids 109 and 110 before the shared empty string (written, then referenced);
    // we give it the next id.
    {"tvarney_game_data.dat", 2194,
     {{std::string("\x06\x6F\x00\x00\x00", 5), std::string("\x06\x6D\x00\x00\x00", 5)},
      {std::string("\x09\x6F\x00\x00\x00", 5), std::string("\x09\x6D\x00\x00\x00", 5)}}},
    {"tvarney_primitives.dat", 352, {}},
    {"tvarney_string_array.dat", 90, {}},
};

// Works on its own copy of the bytes. Each pattern must occur exactly once, as a second match
// would leave it unclear which record was meant.
std::string WithIdChanges(std::string bytes, const StreamCase& stream) {
    for (const auto& [from, to] : stream.idChanges) {
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "the change must be unambiguous";
        // Skipped when nothing was found, since replace would throw for a position past the end.
        // The replacements used here have the same length as what they replace, so later bytes do
        // not move.
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
    }
    return bytes;
}
}  // namespace

TEST(NrbfWriter, RewritesTheDotNetStreamsAsBinaryFormatterWroteThem) {
    for (const StreamCase& stream : kStreams) {
        SCOPED_TRACE(stream.file);
        // The primitives file, for one, is cut from 3021 bytes to 352. What is left ends with the
        // end record.
        const std::string original = LoadStream(stream.file).substr(0, stream.streamLength);
        const Graph graph = ReadOrFail(original);
        const std::string rewritten = WriteOrFail(graph);
        // Byte equality covers what a round trip cannot see, such as the order of records, the
        // numbering and the choice between null encodings.
        EXPECT_EQ(Hex(rewritten), Hex(WithIdChanges(original, stream)));
        const Graph back = ReadOrFail(rewritten);
        std::string difference;
        // The game data returns with one string renumbered, so this comparison can hold only if
        // SameGraph pays no heed to the stored ids.
        EXPECT_TRUE(SameGraph(graph, back, &difference)) << difference;
    }
}

TEST(NrbfWriter, GraphsBuiltHereReadBackAsTheSameGraph) {
    // Functions and not finished graphs, so that each graph is built within its own trace.
    const std::pair<const char*, std::function<Graph()>> cases[] = {
        {"every primitive at its limits", EveryPrimitiveAtItsLimits},
        {"strings of every length", StringsOfEveryLength},
        {"object array with null runs", ObjectArrayWithNullRuns},
        {"arrays of every shape", ArraysOfEveryShape},
        {"nested structs", NestedStructs},
        {"cycles and sharing", CyclesAndSharing},
        {"three libraries", ThreeLibraries},
        {".NET collections", DotNetCollections},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        const Graph graph = build();
        ExpectRoundTrip(graph);
        // What was read back writes the very same bytes again.
        const std::string bytes = WriteOrFail(graph);
        // The second write starts from a graph that the reader put together, not the builder.
        // Equal bytes show that nothing the writer relies on was lost on the way.
        EXPECT_EQ(WriteOrFail(ReadOrFail(bytes)), bytes);
    }
}

TEST(NrbfWriter, RoundTripKeepsFloatBitsAndSharingThatEqualityWouldMiss) {
    const Graph back = ReadOrFail(WriteOrFail(EveryPrimitiveAtItsLimits()));
    const ArrayObject& items = *back.Array(*back.Root());
    // One class object plus 15 boxed values makes 16 items per row.
    const size_t perRow = 1 + kEveryPrimitive.size();
    // Item 32 is the class object of row 2, the row with the NaNs.
    const Value* nanDouble = back.Member(*items.items[2 * perRow].Object(), "double_v");
    const Value* nanFloat = back.Member(*items.items[2 * perRow].Object(), "float_v");
    // Both pointers are dereferenced below, so the test ends here if either member was not found.
    ASSERT_TRUE(nanDouble && nanFloat);
    // A NaN never equals itself, so the bits are compared. This is a signalling NaN, which a float
    // conversion or arithmetic on the way could change into a quiet one.
    EXPECT_EQ(std::bit_cast<uint64_t>(*nanDouble->As<double>()), 0x7FF0000000000001ull);
    EXPECT_EQ(std::bit_cast<uint32_t>(*nanFloat->As<float>()), 0x7FC00123u);
    // Negative zero compares equal to zero; only the sign bit tells them apart. Item 48 is the
    // class object of row 3.
    EXPECT_TRUE(std::signbit(*back.Member(*items.items[3 * perRow].Object(), "double_v")->As<double>()));
    // Item 60 is the boxed DateTime of row 3: twelve places after the class object, because it is
    // the twelfth entry of kEveryPrimitive.
    EXPECT_EQ(*items.items[3 * perRow + 12].As<DateTime>(), (DateTime{1, DateTimeKind::LocalAmbiguousDst}));

    const Graph strings = ReadOrFail(WriteOrFail(StringsOfEveryLength()));
    const ArrayObject& texts = *strings.Array(*strings.Root());
    EXPECT_EQ(strings.StringOf(texts.items[5])->size(), size_t{1} << 21);
    // The string held twice must come back as one object, so the two references are equal.
    EXPECT_EQ(*texts.items[6].Object(), *texts.items[8].Object());

    // A graph that differs only in sharing is told apart.
    Graph unshared = StringsOfEveryLength();
    // Puts a separate string with the same text where the shared one was held a second time.
    std::get<ArrayObject>(unshared.At(*unshared.Root()).content).items[8] = unshared.AddString("shared");
    std::string difference;
    // Fails to match only if the writer kept the two equal strings as two objects. Merging them by
    // text would make the graphs the same again.
    EXPECT_FALSE(SameGraph(StringsOfEveryLength(), ReadOrFail(WriteOrFail(unshared)), &difference));
    EXPECT_NE(difference.find("not shared alike"), std::string::npos) << difference;
}

TEST(NrbfWriter, CollectionsReadBackWithTheirEntriesInOrder) {
    const Graph back = ReadOrFail(WriteOrFail(DotNetCollections()));
    std::string error;
    const auto entries = ReadStringDictionary(back, *back.Root(), &error);
    ASSERT_TRUE(entries) << error;
    std::vector<std::string> keys;
    for (const DictionaryEntry& entry : *entries) keys.push_back(entry.key);
    // The order must be the one in which the entries were given, so keys are compared as a list
    // and not as a set.
    EXPECT_EQ(keys, (std::vector<std::string>{"bool", "int", "float", "double", "string", "null", "points", "no points",
                                              "names", "no names", "ints", "int set", "inner"}));
    EXPECT_EQ(*(*entries)[2].value.As<float>(), 0.1f);
    EXPECT_EQ(*back.StringOf((*entries)[4].value), "text");
    // Entry 6 is the list of points. ReadList follows the object reference held as the entry's
    // value.
    const auto points = ReadList(back, *(*entries)[6].value.Object(), &error);
    ASSERT_TRUE(points) << error;
    ASSERT_EQ(points->size(), 5u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(*back.Member(*(*points)[static_cast<size_t>(i)].Object(), "x")->As<int32_t>(), i);
    // An empty list must be read as a list without elements; a refusal would give nothing to
    // dereference.
    EXPECT_TRUE(ReadList(back, *(*entries)[7].value.Object(), &error)->empty());
    EXPECT_EQ(*ReadStringHashSet(back, *(*entries)[8].value.Object(), &error), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(ReadStringHashSet(back, *(*entries)[9].value.Object(), &error)->empty());
    // The innermost dictionary was built with String values, unlike the outer one, and goes
    // through the same reading function.
    const auto inner = ReadStringDictionary(back, *(*entries)[12].value.Object(), &error);
    ASSERT_TRUE(inner) << error;
    ASSERT_EQ(inner->size(), 1u);
    EXPECT_EQ(*back.StringOf((*inner)[0].value), "v");
}

TEST(NrbfWriter, WritesRecordsIdsAndNullRunsAsBinaryFormatterDoes) {
    struct Case {
        const char* name;
        // Called once per case, so that each graph starts from nothing and its numbering begins at
        // 1.
        std::function<Graph()> build;
        // Written out by hand from the format, independent of the writer, so that a mistake in the
        // writer cannot hide in the expectation.
        std::string expected;
    };
    const Case cases[] = {
        {"a class, its library first; a referenced object after it, as ClassWithId",
         [] {
             Graph graph;
             // Member type codes in the expected bytes: 0 for a primitive, 1 for a string, 4 for a
             // class. The extra info follows after all the codes: 8 for Int32, then the class name
             // with library id 2.
             const uint32_t point = graph.AddLayout(Layout("Game.Point", {"x", "name", "next"},
                                                           {MemberType::Primitive(PrimitiveType::Int32), MemberType::String(),
                                                            MemberType::Class("Game.Point", kTests)}));
             // Its two null members are written as two single null records, 0A 0A. A null run
             // would be shorter but is allowed only among the items of an array.
             const ObjectRef second = graph.AddClass(point, {int32_t{2}, Value(), Value()});
             // The root is 1 and its library takes 2, although the library record comes first. The
             // string is written in place as 3, while the second point is only referenced as 4 and
             // follows after the root, naming object 1 as the source of its layout.
             graph.SetRoot(graph.AddClass(point, {int32_t{1}, graph.AddString("a"), second}));
             return graph;
         },
         Bytes()
             .Header(1)
             .U8(0x0C).I32(2).Str(kTests)
             .U8(0x05).I32(1).Str("Game.Point").I32(3).Str("x").Str("name").Str("next")
             .U8(0).U8(1).U8(4).U8(8).Str("Game.Point").I32(2).I32(2)
             .I32(1).U8(0x06).I32(3).Str("a").U8(0x09).I32(4)
             .U8(0x01).I32(4).I32(1).I32(2).U8(0x0A).U8(0x0A)
             .End()
             .Data()},
        {"nulls in runs of one, of up to 255 and longer; boxed primitives typed",
         [] {
             Graph graph;
             // Six items and then 300 nulls make the length 306. The first null stands alone as
             // 0A, the pair becomes 0D with count 2, and the last 300 exceed a byte and become 0E
             // with a four-byte count.
             std::vector<Value> items = {Value(), int32_t{7}, Value(), Value(), graph.AddString("s"), 0.5};
             items.insert(items.end(), 300, Value());
             graph.SetRoot(graph.AddArray(ObjectItems(std::move(items))));
             return graph;
         },
         Bytes()
             .Header(1)
             .U8(0x10).I32(1).I32(306)
             .U8(0x0A).U8(0x08).U8(8).I32(7).U8(0x0D).U8(2).U8(0x06).I32(2).Str("s").U8(0x08).U8(6).F64(0.5)
             .U8(0x0E).I32(300)
             .End()
             .Data()},
        {"a struct inline with a negative id, its class record where it first appears",
         [] {
             Graph graph;
             const uint32_t cell = graph.AddLayout(Layout("Game.Cell", {"c"}, {MemberType::Primitive(PrimitiveType::Int32)}));
             const uint32_t holder = graph.AddLayout(Layout("Game.Holder", {"cell"}, {MemberType::Class("Game.Cell", kTests)}));
             // The struct takes the next number after the root, 1, and the library, 2, but
             // negated: -3. Its full class record stands right where the holder's value belongs.
             graph.SetRoot(graph.AddClass(holder, {graph.AddClass(cell, {int32_t{5}}, true)}));
             return graph;
         },
         Bytes()
             .Header(1)
             .U8(0x0C).I32(2).Str(kTests)
             .U8(0x05).I32(1).Str("Game.Holder").I32(1).Str("cell").U8(4).Str("Game.Cell").I32(2).I32(2)
             .U8(0x05).I32(-3).Str("Game.Cell").I32(1).Str("c").U8(0).U8(8).I32(2).I32(5)
             .End()
             .Data()},
        {"arrays: primitive items raw, a rectangle and bounds in a BinaryArray",
         [] {
             Graph graph;
             // Added first but numbered 3, because the root holds the doubles before it: numbers
             // follow the order in which objects are reached, not the order of adding. Having
             // bounds turns its array type in the stream into 5, and the bounds come after the
             // lengths.
             const ObjectRef offset = graph.AddArray(Array(BinaryArrayType::Rectangular, MemberType::Primitive(PrimitiveType::Byte),
                                                           {2, 1}, {uint8_t{7}, uint8_t{9}}, {-1, 3}));
             // A one-dimensional primitive array from zero gets the compact record 0F: length,
             // type and then the bare items, with no record around each.
             const ObjectRef doubles = graph.AddArray(Array(BinaryArrayType::Single, MemberType::Primitive(PrimitiveType::Double),
                                                            {2}, {1.0, -2.0}));
             // The jagged kind is not covered by the compact object array record, so the root is
             // written as a BinaryArray, 07, with array type 1.
             graph.SetRoot(graph.AddArray(Array(BinaryArrayType::Jagged, MemberType::Object(), {2}, {doubles, offset})));
             return graph;
         },
         Bytes()
             .Header(1)
             .U8(0x07).I32(1).U8(1).I32(1).I32(2).U8(2).U8(0x09).I32(2).U8(0x09).I32(3)
             .U8(0x0F).I32(2).I32(2).U8(6).F64(1.0).F64(-2.0)
             .U8(0x07).I32(3).U8(5).I32(2).I32(2).I32(1).I32(-1).I32(3).U8(0).U8(2).U8(7).U8(9)
             .End()
             .Data()},
        {"objects the root does not reach are left out",
         [] {
             Graph graph;
             // The reference is dropped, so nothing leads to this string. It gets no record and
             // uses up no number, which is why the root is still 1.
             graph.AddString("unreachable");
             graph.SetRoot(graph.AddString("root"));
             return graph;
         },
         Bytes().Header(1).U8(0x06).I32(1).Str("root").End().Data()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(WriteOrFail(c.build())), Hex(c.expected));
        // The hand-written bytes go through the reader as well, so an expectation that is not a
        // valid stream fails even if the writer agrees with it.
        ReadOrFail(c.expected);
    }
}

TEST(NrbfWriter, RefusesGraphsItCannotWriteWithAReason) {
    struct Case {
        const char* name;
        // Fills in a graph passed to it and returns nothing, which lets the first case leave the
        // graph untouched and so without a root.
        std::function<void(Graph&)> build;
        const char* reason;
    };
    // Declares one primitive member and stores the given value in it, whether or not the two
    // agree. The mismatch can be built because it is WriteGraph that is expected to object.
    const auto oneMember = [](Graph& graph, PrimitiveType type, Value value) {
        const uint32_t layout = graph.AddLayout(Layout("Tests.One", {"m"}, {MemberType::Primitive(type)}));
        graph.SetRoot(graph.AddClass(layout, {std::move(value)}));
    };
    // The reasons name the member or item and both types, and the cases pin that wording. Reader
    // and writer draw the same lines for Decimal text, the range of DateTime and surrogate Chars.
    // kMaxTicks itself is accepted in the graph of limits above, so one tick more is the first
    // value to be refused.
    const Case cases[] = {
        {"no root", [](Graph&) {}, "the graph has no root"},
        {"root outside", [](Graph& graph) { graph.SetRoot(ObjectRef{3}); }, "the root is not an object of the graph"},
        {"string in an Int32 member",
         [&](Graph& graph) { oneMember(graph, PrimitiveType::Int32, graph.AddString("5")); },
         "member 'm' is declared Int32 but holds an object"},
        {"Single in a Double member", [&](Graph& graph) { oneMember(graph, PrimitiveType::Double, 1.0f); },
         "declared Double but holds Single"},
        {"null in a Boolean member", [&](Graph& graph) { oneMember(graph, PrimitiveType::Boolean, Value()); },
         "declared Boolean but holds null"},
        {"bad Decimal", [&](Graph& graph) { oneMember(graph, PrimitiveType::Decimal, Decimal{"1e5"}); },
         "bad Decimal text \"1e5\""},
        {"late DateTime",
         [&](Graph& graph) { oneMember(graph, PrimitiveType::DateTime, DateTime{DateTime::kMaxTicks + 1}); },
         "a DateTime out of range"},
        {"negative DateTime", [&](Graph& graph) { oneMember(graph, PrimitiveType::DateTime, DateTime{-1}); },
         "a DateTime out of range"},
        {"surrogate Char", [&](Graph& graph) { oneMember(graph, PrimitiveType::Char, Char{0xD800}); },
         "a Char that is no single UTF-16 unit"},
        {"Char beyond 16 bits", [&](Graph& graph) { oneMember(graph, PrimitiveType::Char, Char{0x1F3B1}); },
         "a Char that is no single UTF-16 unit"},
        {"primitive member of type Null",
         [](Graph& graph) {
             // Null is a value of the enumeration but no type that a member can be declared with,
             // so the layout is refused whatever the value is.
             const uint32_t layout = graph.AddLayout(Layout("Tests.One", {"m"}, {MemberType::Primitive(PrimitiveType::Null)}));
             graph.SetRoot(graph.AddClass(layout, {int32_t{1}}));
         },
         "a member type of primitive Null"},
        {"values for other members",
         [](Graph& graph) {
             // Two members are declared and one value is given. Written as it is, the next record
             // would be taken for the second member.
             const uint32_t layout = graph.AddLayout(Layout("Tests.Two", {"a", "b"}, {MemberType::Object(), MemberType::Object()}));
             graph.SetRoot(graph.AddClass(layout, {Value()}));
         },
         "holds 1 values for 2 members"},
        {"no layout", [](Graph& graph) { graph.SetRoot(graph.AddClass(7, {})); }, "has no class layout"},
        {"reference outside",
         [](Graph& graph) { graph.SetRoot(graph.AddArray(ObjectItems({ObjectRef{42}}))); },
         "a reference to position 42, outside the graph"},
        {"items for other lengths",
         [](Graph& graph) {
             // Lengths of 2 by 2 call for four items, and three are given.
             graph.SetRoot(graph.AddArray(Array(BinaryArrayType::Rectangular, MemberType::Object(), {2, 2}, {Value(), Value(), Value()})));
         },
         "3 items for lengths that make 4"},
        {"negative length",
         [](Graph& graph) { graph.SetRoot(graph.AddArray(Array(BinaryArrayType::Single, MemberType::Object(), {-1}, {}))); },
         "a negative array length"},
        {"single of rank 2",
         [](Graph& graph) { graph.SetRoot(graph.AddArray(Array(BinaryArrayType::Single, MemberType::Object(), {1, 1}, {Value()}))); },
         "an array of rank 2"},
        {"rank 0",
         [](Graph& graph) { graph.SetRoot(graph.AddArray(Array(BinaryArrayType::Rectangular, MemberType::Object(), {}, {}))); },
         "an array of rank 0"},
        {"bounds for another rank",
         [](Graph& graph) {
             // One dimension but two lower bounds: bounds must be left out or match the number of
             // lengths.
             graph.SetRoot(graph.AddArray(Array(BinaryArrayType::Single, MemberType::Object(), {1}, {Value()}, {1, 2})));
         },
         "lower bounds for another rank"},
        {"offset type named",
         [](Graph& graph) {
             // The offset kinds exist in the stream, not as a choice in the graph. An offset array
             // is given as Single with lowerBounds, as the Object array starting at -5 does above.
             graph.SetRoot(graph.AddArray(Array(BinaryArrayType::SingleOffset, MemberType::Object(), {1}, {Value()}, {1})));
         },
         "give lowerBounds instead"},
        {"a Single among Int32 items",
         [](Graph& graph) {
             // Items are counted from zero in the message, so the 2.0f is item 1.
             graph.SetRoot(graph.AddArray(
                 Array(BinaryArrayType::Single, MemberType::Primitive(PrimitiveType::Int32), {2}, {int32_t{1}, 2.0f})));
         },
         "item 1 is declared Int32 but holds Single"},
        {"structs too deep",
         [](Graph& graph) {
             // A struct whose member has its own type, which lets the loop below nest it to
             // whatever depth is wanted.
             const uint32_t deep = graph.AddLayout(Layout("Tests.Deep", {"inner"}, {MemberType::Class("Tests.Deep", kTests)}));
             Value inner;
             // Starts from null and wraps it five levels deeper than the limit. Only structs add
             // depth this way, since they are written inside their holder.
             for (int i = 0; i < kMaxNesting + 5; ++i) inner = graph.AddClass(deep, {inner}, true);
             graph.SetRoot(graph.AddClass(deep, {inner}));
         },
         "structs nested more than 64 deep"},
    };
    for (const Case& c : cases) {
        // A new graph for each case, so that the objects and the root of one cannot satisfy or
        // disturb the next.
        Graph graph;
        c.build(graph);
        std::string error;
        EXPECT_FALSE(WriteGraph(graph, &error)) << c.name;
        // The reason is looked for within the message, and the whole message is printed if it is
        // not there.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(NrbfWriter, StreamsWrittenToAFileReadBackFromIt) {
    TestSupport::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "graph.dat";
    // A graph with a cycle and shared objects, so that the comparison at the end covers references
    // as well as values.
    const Graph graph = CyclesAndSharing();
    // Asserted, because without the file the rest of the test would have nothing to read.
    ASSERT_TRUE(Platform::WriteFileAtomic(file, WriteOrFail(graph)));
    const std::optional<std::string> bytes = Platform::ReadFile(file);
    ASSERT_TRUE(bytes);
    // Stale bytes after the end record, as an older, longer file leaves them.
    const Graph back = ReadOrFail(*bytes + std::string(64, '\x0B'));
    std::string difference;
    // The 64 extra bytes each look like an end record, so a match shows that reading stopped at
    // the first one.
    EXPECT_TRUE(SameGraph(graph, back, &difference)) << difference;
}
