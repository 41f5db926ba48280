// Writing MS-NRBF streams: byte for byte as BinaryFormatter, and back to the same graph.
#include <gtest/gtest.h>

#include <cmath>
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
std::string LoadStream(const std::string& name) {
    const std::optional<std::string> bytes = Platform::ReadFile(TestSupport::TestDataPath("nrbf/" + name));
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

Graph ReadOrFail(const std::string& bytes) {
    std::string error;
    std::optional<Graph> graph = ReadGraph(bytes, &error);
    EXPECT_TRUE(graph) << error;
    return graph ? std::move(*graph) : Graph();
}

std::string WriteOrFail(const Graph& graph) {
    std::string error;
    std::optional<std::string> bytes = WriteGraph(graph, &error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or("");
}

void ExpectRoundTrip(const Graph& graph) {
    const Graph back = ReadOrFail(WriteOrFail(graph));
    std::string difference;
    EXPECT_TRUE(SameGraph(graph, back, &difference)) << difference;
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char part[4];
    for (const char c : bytes) {
        std::snprintf(part, sizeof part, "%02X ", static_cast<unsigned char>(c));
        text += part;
    }
    return text;
}

ClassLayout Layout(std::string name, std::vector<std::string> names, std::vector<MemberType> types,
                   std::string library = "Tests, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null") {
    return ClassLayout{std::move(name), std::move(library), std::move(names), std::move(types)};
}

ArrayObject Array(BinaryArrayType type, MemberType itemType, std::vector<int32_t> lengths, std::vector<Value> items,
                  std::vector<int32_t> lowerBounds = {}) {
    return ArrayObject{type, std::move(itemType), std::move(lengths), std::move(lowerBounds), std::move(items)};
}

struct StreamCase {
    const char* file;
    size_t streamLength;  // up to and with MessageEnd
    // Record bytes where our ids differ from .NET's, with what we write instead.
    std::vector<std::pair<std::string, std::string>> idChanges;
};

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

std::string WithIdChanges(std::string bytes, const StreamCase& stream) {
    for (const auto& [from, to] : stream.idChanges) {
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "the change must be unambiguous";
        if (at != std::string::npos) bytes.replace(at, from.size(), to);
    }
    return bytes;
}
}  // namespace

TEST(NrbfWriter, RewritesTheDotNetStreamsAsBinaryFormatterWroteThem) {
    for (const StreamCase& stream : kStreams) {
        SCOPED_TRACE(stream.file);
        const std::string original = LoadStream(stream.file).substr(0, stream.streamLength);
        const Graph graph = ReadOrFail(original);
        const std::string rewritten = WriteOrFail(graph);
        EXPECT_EQ(Hex(rewritten), Hex(WithIdChanges(original, stream)));
        const Graph back = ReadOrFail(rewritten);
        std::string difference;
        EXPECT_TRUE(SameGraph(graph, back, &difference)) << difference;
    }
}
