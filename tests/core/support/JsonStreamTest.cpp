/*
 * Exercises reading JSON with chosen top-level arrays handed to callbacks one element at a time,
 * and writing an object the same way. A Taken collects what the callbacks receive, while the
 * returned tree holds what was not diverted, so the reading tests compare both halves. Refused
 * input comes back as a discarded value instead of an exception. The writer tests parse the
 * finished text again, so they do not depend on its spacing or key order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/JsonParse.hpp"
#include "support/JsonObjectWriter.hpp"
#include "support/JsonStream.hpp"

namespace tickwell {
namespace {

using nlohmann::json;

// The elements each listed member gave, in order, and how often its array began.
struct Taken {
    std::vector<json> points;
    std::vector<json> mutes;
    int pointArrays = 0;
    // The callbacks capture this, so the Taken must stay in place and outlive the sinks. The begin
    // callback empties the list, which is how a repeated array replaces the earlier one instead of
    // adding to it.
    std::vector<Json::ListSink> sinks() {
        return {{"points", [this] {
                    ++pointArrays;
                    points.clear();
                }, [this](json&& e) { points.push_back(std::move(e)); }},
                {"mutes", [this] { mutes.clear(); }, [this](json&& e) { mutes.push_back(std::move(e)); }}};
    }
};

TEST(JsonStream, ListedArraysGoToTheirSinksElementByElementAndTheRestIsTheTree) {
    const std::string text =
        R"({"version": 1, "points": [{"t": [1, {"x": null}]}, 2, "three", [], {}], "nested": {"points": [7]},)"
        R"( "mutes": [], "name": "Gala"})";
    // Both overloads must agree; the stream is built anew in each round because parsing consumes
    // it.
    for (const bool fromStream : {false, true}) {
        SCOPED_TRACE(fromStream ? "from a stream" : "from text");
        Taken taken;
        const std::vector<Json::ListSink> sinks = taken.sinks();
        std::istringstream input(text);
        const json tree = fromStream ? Json::parseStreaming(input, sinks) : Json::parseStreaming(text, sinks);
        // The inner "points" under "nested" stays in the tree: a sink's name matches members of
        // the outermost object, not deeper ones. The diverted members leave no key behind, not
        // even the empty "mutes".
        EXPECT_EQ(tree, json::parse(R"({"version": 1, "nested": {"points": [7]}, "name": "Gala"})"));
        EXPECT_EQ(taken.points, (std::vector<json>{json::parse(R"({"t": [1, {"x": null}]})"), 2, "three", json::array(), json::object()}));
        EXPECT_TRUE(taken.mutes.empty());
        EXPECT_EQ(taken.pointArrays, 1);
    }
}

TEST(JsonStream, AMemberNamedTwiceCountsAsItsLastValue) {
    // For [1, 2] followed by [3] the begin callback runs twice and leaves {3}. When null follows
    // [1], the sink still holds 1 but the tree has a null "points", so a caller has to look at the
    // tree to learn which value came last.
    const struct {
        const char* text;
        std::vector<json> points;
        json tree;
    } cases[] = {
        {R"({"points": [1, 2], "points": [3]})", {3}, json::object()},
        {R"({"points": [1], "points": null})", {1}, json::parse(R"({"points": null})")},  // the tree's null counts
        {R"({"points": null, "points": [4]})", {4}, json::object()},
        {R"({"points": 5})", {}, json::parse(R"({"points": 5})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Taken taken;
        const std::vector<Json::ListSink> sinks = taken.sinks();
        EXPECT_EQ(Json::parseStreaming(std::string_view(c.text), sinks), c.tree);
        EXPECT_EQ(taken.points, c.points);
    }
}

TEST(JsonStream, RefusesWhatParseRefusesAndWhatASinkRefuses) {
    Taken taken;
    const std::vector<Json::ListSink> sinks = taken.sinks();
    const std::string deep = std::string(Json::maxDepth + 1, '[') + std::string(Json::maxDepth + 1, ']');
    // The object and its listed array add two levels around the maxDepth brackets, so the nesting
    // inside a diverted element counts towards the limit although the element never enters the
    // tree.
    const std::string deepInAList = R"({"points": [)" + std::string(Json::maxDepth, '[') + std::string(Json::maxDepth, ']') + "]}";
    // In turn: an array cut off, text after a complete object, no JSON at all, and the two that
    // are too deep.
    for (const std::string& text : {std::string(R"({"points": [1, 2)"), std::string(R"({"points": [1]} x)"), std::string("nonsense"), deep,
                                     deepInAList}) {
        EXPECT_TRUE(Json::parseStreaming(text, sinks).is_discarded()) << text.substr(0, 40);
    }
    // As deep as allowed still reads.
    const std::string deepest = std::string(Json::maxDepth, '[') + std::string(Json::maxDepth, ']');
    EXPECT_FALSE(Json::parseStreaming(deepest, sinks).is_discarded());

    // The begin callback is left empty here, and the last check shows that such a sink still reads
    // an array.
    const std::vector<Json::ListSink> refusing{
        {"points", {}, [](json&& e) {
             // A json exception thrown by a sink does not reach the caller; it turns the whole
             // result into a discarded value.
             if (e.is_string()) throw json::type_error::create(302, "expected a number", &e);
         }}};
    EXPECT_TRUE(Json::parseStreaming(std::string_view(R"({"points": [1, "two", 3]})"), refusing).is_discarded());
    EXPECT_FALSE(Json::parseStreaming(std::string_view(R"({"points": [1, 3]})"), refusing).is_discarded());
}

TEST(JsonStream, WithoutListsItReadsAsTheOrdinaryParse) {
    for (const char* text : {R"([1, {"a": [true, null]}, "x"])", "42", R"("text")", R"({"a": {"b": []}})"}) {
        EXPECT_EQ(Json::parseStreaming(std::string_view(text), {}), Json::parse(text)) << text;
    }
}

TEST(JsonObjectWriter, WritesTheHeadThenEachArrayElementByElementAsOneObject) {
    const std::vector<int> list{1, 2, 3};
    // The head's members are written first, then each array call adds a member; finish takes the
    // writer as an rvalue, so the writer is spent afterwards.
    Json::ObjectWriter writer(json{{"name", "Gala"}, {"version", 1}});
    writer.array("points", list, [](int n) { return json{{"n", n}}; });
    writer.array("empty", std::vector<int>{}, [](int n) { return json(n); });
    const std::string text = std::move(writer).finish();
    EXPECT_EQ(json::parse(text), json::parse(R"({"name": "Gala", "version": 1, "points": [{"n": 1}, {"n": 2}, {"n": 3}], "empty": []})"));
    // An empty head still makes one object, with nothing stored that is not UTF-8.
    Json::ObjectWriter bare(json::object());
    // The byte 0xFF cannot occur in UTF-8, and nlohmann's dump throws on it by default. The writer
    // must put U+FFFD in its place instead.
    bare.array("names", std::vector<std::string>{"ok", "bad\xff"}, [](const std::string& s) { return json(s); });
    EXPECT_EQ(json::parse(std::move(bare).finish()), json::parse(R"({"names": ["ok", "bad\ufffd"]})"));
}

}  // namespace
}  // namespace tickwell
