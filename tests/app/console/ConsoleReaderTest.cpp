/*
 * Runs a ConsoleReader against a fake console and checks what its callback delivers, what the
 * console was asked and how long it took. A read goes through the fixture's read(), whose
 * recorder() appends every callback to results; the fake console answers by its responder, and
 * waitForResults() spins until enough results are in. The tests compare the levels with those that
 * WOI's own parsers give for the same messages. A responder has to be set before the read starts,
 * and a console without one never reports.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>

#include "FakeConsole.hpp"
#include "QtEvents.hpp"
#include "console/ConsoleReader.hpp"
#include "console/WOICommands.hpp"
#include "console/WOIReports.hpp"
#include "platform/MainQueue.hpp"
#include "TestApplication.hpp"

namespace tickwell {
namespace {

using namespace std::chrono_literals;
using testkit::FakeConsole;
using Clock = std::chrono::steady_clock;
using Levels = ConsoleReader::Levels;
using Names = ConsoleReader::Names;

// The leading 2 is the number of channels; four values follow for each, such as "Snare", 0, 1,
// -5.0.
const WOI::Message channels("/Channels", {std::int32_t{2}, "Kick", std::int32_t{0}, std::int32_t{0}, -10.0, "Snare",
                                          std::int32_t{0}, std::int32_t{1}, -5.0});

// The first level depends on the aux, -15 for aux 3 and -13 for aux 1, so levels filed under the
// wrong aux make a comparison fail.
WOI::Message sends(std::int32_t aux) {
    return WOI::Message("/Notify/Sends", {aux, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}, -12.0 - aux,
                                          std::int32_t{0}, std::int32_t{1}, -6.0});
}

// Empty for anything but an opening handshake. Callers compare the result with 1 directly, and an
// empty optional is unequal to every number.
std::optional<std::int64_t> clientTypeOf(const WOI::Message& handshake) {
    const auto& args = handshake.args;
    if (handshake.address != "/handshake" || args.size() < 3 || args[0].intValue() != 1) return std::nullopt;
    return args[2].intValue();
}

// Answers as a console does: "/Channels" to a client of type 1, and the sends of the aux asked
// for, or of `answerAux` of it when set.
FakeConsole::Responder consoleAnswers(bool answerSends, std::function<std::int32_t(std::int32_t)> answerAux = {}) {
    // Captures by value, since the parameters are gone by the time the console calls the
    // responder.
    return [=](const FakeConsole::Received& r) {
        std::vector<WOI::Message> replies;
        if (clientTypeOf(r.message) == 1) replies.push_back(channels);
        if (answerSends && r.message.address == "/Set/AuxId") {
            const auto aux = static_cast<std::int32_t>(*r.message.args.at(0).intValue());
            replies.push_back(sends(answerAux ? answerAux(aux) : aux));
        }
        return replies;
    };
}

Levels merged(std::initializer_list<Levels> parts) {
    Levels all;
    for (const Levels& part : parts) all.insert(part.begin(), part.end());
    return all;
}

// A reader with shortened limits (0.4 s per session, 0.1 s per aux) and a fake console.
struct ConsoleReaderWithFakeConsole : ::testing::Test {
    testkit::TestApplication<> app;
    FakeConsole console;

    struct Result {
        Clock::time_point at;
        Levels levels;
        Names names;
    };
    std::vector<Result> results;
    int offMain = 0;
    // Taken before any read starts, so a lower bound on the elapsed time holds on a slow machine
    // too, while an upper bound includes the set-up.
    Clock::time_point started = Clock::now();
    // Declared last and so destroyed first: the callbacks write to results and offMain, which must
    // outlive the reader.
    std::unique_ptr<ConsoleReader> reader = std::make_unique<ConsoleReader>(ConsoleReader::Timing{400ms, 100ms});

    ConsoleReader::Done recorder() {
        return [this](const Levels& levels, const Names& names) {
            if (!MainQueue::isCurrent()) ++offMain;
            results.push_back({Clock::now(), levels, names});
        };
    }
    void read(const FakeConsole& from, std::vector<int> auxes) { reader->read(from.console(), std::move(auxes), recorder()); }
    bool waitForResults(std::size_t count) {
        return testkit::spinUntil([&] { return results.size() >= count; });
    }
    std::vector<WOI::Arg> auxesAsked(const FakeConsole& of) const {
        std::vector<WOI::Arg> asked;
        for (const auto& r : of.received("/Set/AuxId")) asked.push_back(r.message.args.at(0));
        return asked;
    }
    // The opening handshake uses the same address, so the whole message is compared.
    std::size_t goodbyes(std::int32_t type) const {
        const auto all = console.received("/handshake");
        return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const auto& r) {
            return r.message == WOI::goodbye(type);
        }));
    }
};

TEST_F(ConsoleReaderWithFakeConsole, ReadsNamesAndLevelsInOneSessionWhenNoAuxIsAsked) {
    console.setResponder(consoleAnswers(true));
    read(console, {});
    ASSERT_TRUE(waitForResults(1));
    // Less than the session limit, so the report ended the read and not the timeout.
    EXPECT_LT(results[0].at - started, 400ms);
    // Without this, two empty maps would pass the comparison below.
    EXPECT_FALSE(results[0].levels.empty());
    EXPECT_EQ(results[0].levels, WOI::channelValues(channels.args));
    EXPECT_EQ(results[0].names, WOI::channelNames(channels.args));
    ASSERT_TRUE(console.waitForEnd(1));
    ASSERT_EQ(console.connections().size(), 1u);
    EXPECT_EQ(console.connections()[0].clientType, 1);
    EXPECT_EQ(goodbyes(1), 1u);
    EXPECT_TRUE(console.received("/Set/AuxId").empty());
    EXPECT_EQ(offMain, 0);
}

TEST_F(ConsoleReaderWithFakeConsole, KeepsTheFirstChannelsReport) {
    console.setResponder([](const FakeConsole::Received& r) {
        if (clientTypeOf(r.message) != 1) return std::vector<WOI::Message>{};
        return std::vector{channels, WOI::Message("/Channels", {std::int32_t{1}, "Other", std::int32_t{0}, std::int32_t{5}, 0.0})};
    });
    read(console, {});
    ASSERT_TRUE(waitForResults(1));
    // Gives a second callback time to arrive; the drain then delivers it before the count is
    // checked.
    std::this_thread::sleep_for(100ms);
    testkit::drainEvents();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].names, WOI::channelNames(channels.args));
}

TEST_F(ConsoleReaderWithFakeConsole, GivesEmptyMapsWhenTheConsoleNeverSendsChannels) {
    read(console, {});
    ASSERT_TRUE(waitForResults(1));
    EXPECT_GE(results[0].at - started, 400ms);
    EXPECT_TRUE(results[0].levels.empty());
    EXPECT_TRUE(results[0].names.empty());
    ASSERT_TRUE(console.waitForEnd(1));
    EXPECT_EQ(goodbyes(1), 1u);
}

TEST_F(ConsoleReaderWithFakeConsole, AsksForTheAuxesInTheGivenOrderInASecondSession) {
    console.setResponder(consoleAnswers(true));
    read(console, {3, 1});
    ASSERT_TRUE(waitForResults(1));
    EXPECT_EQ(auxesAsked(console), (std::vector<WOI::Arg>{std::int32_t{3}, std::int32_t{1}}));
    EXPECT_EQ(results[0].levels, merged({WOI::channelValues(channels.args), WOI::sendValues(sends(3).args),
                                         WOI::sendValues(sends(1).args)}));
    EXPECT_EQ(results[0].names, WOI::channelNames(channels.args));
    ASSERT_TRUE(console.waitForEnd(2));
    const auto connections = console.connections();
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[1].clientType, 0);
    EXPECT_EQ(goodbyes(0), 1u);
    // Both sessions together stay under the limit of one, so each step ended with its answer.
    EXPECT_LT(results[0].at - started, 400ms);
}

TEST_F(ConsoleReaderWithFakeConsole, SkipsAnAuxWhoseReplyNamesAnotherAux) {
    // Aux 3 is answered with the sends of aux 4, which must not be kept under either number: the
    // expected levels hold only aux 1's.
    console.setResponder(consoleAnswers(true, [](std::int32_t aux) { return aux == 3 ? 4 : aux; }));
    read(console, {3, 1});
    ASSERT_TRUE(waitForResults(1));
    const auto asked = console.received("/Set/AuxId");
    ASSERT_EQ(asked.size(), 2u);
    // It waited for the step (less what a late receipt of the first question takes off).
    EXPECT_GE(asked[1].at - asked[0].at, 60ms);
    EXPECT_EQ(results[0].levels, merged({WOI::channelValues(channels.args), WOI::sendValues(sends(1).args)}));
}

TEST_F(ConsoleReaderWithFakeConsole, MovesOnFromAuxesThatGetNoAnswer) {
    console.setResponder(consoleAnswers(false));
    read(console, {1, 2, 3, 4, 5});
    ASSERT_TRUE(waitForResults(1));
    const auto asked = console.received("/Set/AuxId");
    ASSERT_EQ(asked.size(), 5u);
    // Measured from the first question, so only its receipt time and the i-th one's can jitter.
    for (std::size_t i = 1; i < asked.size(); ++i) {
        const auto step = static_cast<int>(i) * 100ms;
        EXPECT_GE(asked[i].at - asked[0].at, step - 40ms) << "aux " << i + 1;
        EXPECT_LT(asked[i].at - asked[0].at, step + 150ms) << "aux " << i + 1;
    }
    // Done one step after the last aux, well before the overall limit of 0.9 s.
    EXPECT_GE(results[0].at - asked[0].at, 490ms);
    // The 0.9 s are 400 ms for the session and 100 ms for each of five auxes; ending below 800 ms
    // shows that the last step ended the read.
    EXPECT_LT(results[0].at - asked[0].at, 800ms);
    EXPECT_EQ(results[0].levels, WOI::channelValues(channels.args));
}

TEST_F(ConsoleReaderWithFakeConsole, CallsBackWithEmptyMapsWhenTheConsoleCannotBeReached) {
    console.stopListening();
    read(console, {1});
    // Requested while the first may still be under way; each request still gets its own callback.
    read(console, {2});
    ASSERT_TRUE(waitForResults(2));
    for (const Result& result : results) {
        EXPECT_TRUE(result.levels.empty());
        EXPECT_TRUE(result.names.empty());
    }
    EXPECT_EQ(offMain, 0);
}

TEST_F(ConsoleReaderWithFakeConsole, MergesRequestsDuringAReadIntoOneFollowUpForTheNewestConsole) {
    // The first read waits out its limit at a console that never reports.
    FakeConsole other;
    other.setResponder(consoleAnswers(true));
    read(console, {});
    // The requests below count as made during a read only once the first has connected.
    ASSERT_TRUE(console.waitForConnections(1));
    read(console, {2});
    read(console, {2, 1});
    read(other, {2});
    ASSERT_TRUE(waitForResults(4));

    EXPECT_TRUE(results[0].levels.empty());
    const Levels expected = merged({WOI::channelValues(channels.args), WOI::sendValues(sends(1).args), WOI::sendValues(sends(2).args)});
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(results[i].levels, expected) << i;
        EXPECT_EQ(results[i].names, WOI::channelNames(channels.args)) << i;
    }
    // The merged auxes {2}, {2, 1} and {2} are asked once each and in rising order, unlike a
    // single request, which keeps its own order.
    EXPECT_EQ(auxesAsked(other), (std::vector<WOI::Arg>{std::int32_t{1}, std::int32_t{2}}));
    // The second and third request named this console too, but went to the newest one instead.
    EXPECT_EQ(console.connections().size(), 1u);
    EXPECT_EQ(other.connections().size(), 2u);
    std::this_thread::sleep_for(100ms);
    testkit::drainEvents();
    EXPECT_EQ(results.size(), 4u);
}

}  // namespace
}  // namespace tickwell
