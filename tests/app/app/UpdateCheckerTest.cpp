/*
 * Drives the update checker against a scripted HTTP server on loopback: a check reads the version
 * reply and makes, keeps or withdraws an offer, and a download fetches the offered archive into a
 * temporary folder. The fixture owns the server, the folder and the checker, and records alerts
 * and revealed files. Its helpers start an operation and turn the event loop until it ends, since
 * results arrive later. A test scripts the reply first, then runs a helper and compares the offer,
 * the download state, the alerts or the folder. Versions just above and below the program's own
 * are computed from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "NewerRelease.hpp"
#include "QtEvents.hpp"
#include "ScriptedHttpServer.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "platform/LanguageFlag.hpp"
#include "app/ProgramVersion.hpp"
#include "app/UpdateChecker.hpp"
#include "platform/UserDefaults.hpp"
#include "platform/ThreadSanitizer.hpp"
#include "support/Version.hpp"

TICKWELL_THREADS_ONLY_INSIDE_LIBRARIES()

namespace tickwell {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// UpdateChecker and not in the unnamed one below. The names are indexed by the numeric value of
// the kind: they must follow the order of the enumeration, and a new kind needs an entry. A
// failure prints as failed "Download failed.".
void PrintTo(const UpdateChecker::Download& download, std::ostream* out) {
    static const char* const kinds[] = {"failed", "idle", "running", "done"};
    *out << kinds[static_cast<int>(download.kind)] << (download.text.empty() ? "" : " \"" + download.text + "\"");
}

// Only the number of notes is printed, so two releases that differ just in the wording of their
// notes look alike in a failure message.
void PrintTo(const UpdateChecker::Release& release, std::ostream* out) {
    *out << release.version << " with " << release.notes.size() << " note line(s)";
}

namespace {

using Download = UpdateChecker::Download;
using Release = UpdateChecker::Release;
using Reply = testkit::ScriptedHttpServer::Reply;

// Path and query together, as the server records them in requests().
constexpr const char* versionTarget = "/api/app-version?product=tickwell";
const std::string own(programVersion);
const std::string newer = testkit::newerRelease();
const std::string releaseFile = "TallowbrookTickwell-" + newer + ".zip";
const std::string releaseTarget = "/download/" + releaseFile;

// Sets the body alone; the status and the other fields keep the defaults of Reply.
Reply json(const std::string& body) { return Reply{.body = QByteArray::fromStdString(body)}; }

// The server's reply naming `version`.
Reply versionReply(const std::string& version) { return json(R"({"version": ")" + version + R"("})"); }

std::string joined(const std::vector<std::int64_t>& numbers) {
    std::string text;
    // The dot goes before each number but the first: 0, 11, 1 gives "0.11.1".
    for (const std::int64_t n : numbers) text += (text.empty() ? "" : ".") + std::to_string(n);
    return text;
}

// The program's version with the number at `position` raised by one and the ones after it
// dropped: "0.12" from "0.11.0" at position 1.
std::string raised(std::size_t position) {
    std::vector<std::int64_t> numbers = versionNumbers(programVersion);
    // Also lengthens a shorter version with zeros: 1.2 at position 2 becomes 1.2.0 and then 1.2.1.
    numbers.resize(position + 1);
    ++numbers[position];
    return joined(numbers);
}

// The program's version with its last non-zero number lowered by one and 99 after it:
// "0.10.99" from "0.11.0".
std::string lowered() {
    // Needs a version with at least one non-zero number, as the loop below stops only there. From
    // 0.11.0 it leaves 0, 11, which then becomes 0, 10.
    std::vector<std::int64_t> numbers = versionNumbers(programVersion);
    while (numbers.back() == 0) numbers.pop_back();
    --numbers.back();
    // The 99 is there to catch a comparison that lets a large later number outweigh a smaller
    // earlier one.
    numbers.push_back(99);
    return joined(numbers);
}

// The program's version without its trailing zeros: "0.11" from "0.11.0".
std::string trimmed() {
    // The first number always stays, so 0.0 would give "0" and not an empty text. The result
    // equals the full version only if missing numbers count as zero.
    std::vector<std::int64_t> numbers = versionNumbers(programVersion);
    while (numbers.size() > 1 && numbers.back() == 0) numbers.pop_back();
    return joined(numbers);
}

std::vector<std::string> folderContents(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to be comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty array, which differs from the release archive.
QByteArray fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return QByteArray::fromStdString(bytes);
}

// A checker against a scripted server on loopback, saving to a fresh folder, with its alerts
// and reveals recorded.
struct UpdateCheckerOnLoopback : ::testing::Test {
    // Declared first, so the application object exists before the checker and is destroyed after
    // it.
    testkit::TestApplication<> app;
    // Held by pointer so that a test can take the server away while the checker lives on.
    std::unique_ptr<testkit::ScriptedHttpServer> server = std::make_unique<testkit::ScriptedHttpServer>();
    testkit::TempDir downloads;
    std::vector<std::pair<std::string, std::string>> alerts;  // message and informative text
    std::vector<std::filesystem::path> revealed;
    // Must stay below the server, the folder and both records: its initializer uses the first two,
    // its callbacks write to the others, and members are destroyed in reverse order.
    std::unique_ptr<UpdateChecker> checker = make(server->address());
    QByteArray release = testkit::ScriptedHttpServer::zipArchive("TallowbrookTickwell/README", "the new release");

    // The language flag is shared by the whole process. It is set to English before and after each
    // test, so a test that switches to Estonian affects no other.
    void SetUp() override { LanguageFlag::shared().switchTo(false, false); }
    void TearDown() override { LanguageFlag::shared().switchTo(false, false); }

    // Each checker made here records into the same two vectors and saves to the same folder, so a
    // test may replace the fixture's checker and keep using the helpers.
    std::unique_ptr<UpdateChecker> make(const std::string& address, bool demo = false) {
        auto made = std::make_unique<UpdateChecker>(UpdateChecker::Environment{
            .server = address,
            .demo = demo,
            .downloads = downloads.path(),
            .reveal = [this](const std::filesystem::path& file) { revealed.push_back(file); },
        });
        made->setPrompts({.alert = [this](const std::string& message, const std::string& informative) {
            alerts.emplace_back(message, informative);
        }});
        return made;
    }

    // Runs a silent check to its end; what it answered.
    bool check() {
        // Empty until the callback runs, which tells "no answer yet" from the answer false. If the
        // wait runs out, the test is marked as failed and false is returned.
        std::optional<bool> answer;
        checker->check([&](bool ok) { answer = ok; });
        EXPECT_TRUE(testkit::spinUntil([&] { return answer.has_value(); }));
        return answer.value_or(false);
    }

    void checkManually() {
        // A manual check takes no callback, so its alert marks the end. Counting from the present
        // number keeps earlier alerts from ending the wait at once.
        const std::size_t before = alerts.size();
        checker->checkManually();
        EXPECT_TRUE(testkit::spinUntil([&] { return alerts.size() > before; }));
    }

    // A check that finds a newer release, with the given notes.
    void offer(const char* notes = R"({"en": ["Faster start"]})") {
        // The notes are spliced in as raw JSON, so a test can pass a list, null or a wrong type as
        // well as an object. The server goes on giving this reply until another is scripted.
        server->answer(versionTarget, json(R"({"version": ")" + newer + R"(", "notes": )" + notes + "}"));
        // A failed ASSERT ends only this helper, not the test that called it.
        ASSERT_TRUE(check());
        ASSERT_TRUE(checker->available());
    }

    // Downloads the offered release to its end.
    Download download() {
        // Needs an offer, as the optional is dereferenced without a check.
        checker->download(UpdateChecker::downloadIdentifier(*checker->available()));
        // The state must be running as soon as the call returns. Otherwise the wait below could
        // end at once on the result of an earlier download.
        EXPECT_EQ(checker->download(), Download::running());
        EXPECT_TRUE(testkit::spinUntil([&] { return checker->download().kind != Download::Kind::running; }));
        return checker->download();
    }
};

TEST_F(UpdateCheckerOnLoopback, OffersOnlyAVersionNewerThanItsOwn) {
    // Around the program's own version, 0.11.0 say: 0.11.1, 0.12, 1, 0.11.0.1; 0.11.0, 0.11; 0.10.99.
    const struct {
        std::string version;
        bool offered;
    } cases[] = {
        {raised(2), true}, {raised(1), true}, {raised(0), true}, {own + ".1", true},
        {own, false}, {trimmed(), false}, {lowered(), false},
    };
    for (const auto& c : cases) {
        // The extra "size" member must not make the reply unusable.
        server->answer(versionTarget, json(R"({"version": ")" + c.version + R"(", "size": 3})"));
        // The answer tells whether the reply could be used, not whether it held something newer,
        // so it is true for the program's own version too.
        EXPECT_TRUE(check()) << c.version;
        // One checker goes through all the cases, so the first version that is not newer also has
        // to withdraw the offer made before it.
        EXPECT_EQ(checker->available(), c.offered ? std::optional<Release>(Release{c.version, {}}) : std::nullopt) << c.version;
    }
    // One request for each case, and none besides.
    EXPECT_EQ(server->requests(), std::vector<std::string>(std::size(cases), versionTarget));
}

TEST_F(UpdateCheckerOnLoopback, KeepsItsOfferWhenTheReplyIsUnusable) {
    // The first two bodies are well formed, so the status alone must rule them out. Others are
    // valid JSON of the wrong shape, or lack the closing brace. The last announces a good body but
    // sends only its first 8 bytes, {"versio.
    const Reply unusable[] = {
        Reply{.status = 500, .body = R"({"version": "0.13.0"})"},
        Reply{.status = 404, .body = R"({"version": "0.13.0"})"},
        json(R"({"version": 13})"),
        json(R"({"version": null})"),
        json(R"({"notes": {"en": ["no version"]}})"),
        json(R"(["0.13.0"])"),
        json(R"("0.13.0")"),
        json("<html><body>Welcome to the venue network</body></html>"),
        json(R"({"version": "0.13.0")"),
        // A version must be fit for a file name: digits and dots only, at most four numbers.
        json(R"({"version": "99./../../x"})"),
        json(R"({"version": "1.0/../../../.bashrc"})"),
        json(R"({"version": "0.13.0-beta"})"),
        json(R"({"version": "0.13.0.0.1"})"),
        json(R"({"version": ""})"),
        // Cut off midway.
        Reply{.body = R"({"version": "0.13.0"})", .sentBytes = 8},
    };
    // An offer has to stand first, so that each bad reply can be seen to leave both its version
    // and its notes alone.
    offer();
    for (const Reply& reply : unusable) {
        server->answer(versionTarget, reply);
        EXPECT_FALSE(check()) << reply.body.toStdString();
        EXPECT_EQ(checker->available(), (Release{newer, {"Faster start"}})) << reply.body.toStdString();
    }
}

TEST_F(UpdateCheckerOnLoopback, ChoosesTheNotesOfTheLanguageInUseElseEnglish) {
    const struct {
        bool estonian;
        // English stands in only when the Estonian list is missing, and Estonian never stands in
        // for English. The notes are taken whole or not at all: the number 2 among the Estonian
        // lines, or 7 in place of the English list, empties them even where the other language is
        // in order. In every case the release itself is still offered, which offer() asserts.
        const char* notes;
        std::vector<std::string> chosen;
    } cases[] = {
        {true, R"({"en": ["Faster start", "Fixes"], "et": ["Kiirem käivitus", "Parandused"]})", {"Kiirem käivitus", "Parandused"}},
        {false, R"({"en": ["Faster start", "Fixes"], "et": ["Kiirem käivitus", "Parandused"]})", {"Faster start", "Fixes"}},
        {true, R"({"en": ["Faster start"]})", {"Faster start"}},
        {false, R"({"et": ["Kiirem käivitus"]})", {}},
        {true, R"({"de": ["Schneller"]})", {}},
        {true, R"({"et": []})", {}},
        {true, R"({})", {}},
        {true, R"(null)", {}},
        {true, R"(["Faster start"])", {}},
        {true, R"({"en": "Faster start"})", {}},
        {true, R"({"et": ["Kiirem käivitus", 2], "en": ["Faster start"]})", {}},
        {true, R"({"et": ["Kiirem käivitus"], "en": 7})", {}},
    };
    for (const auto& c : cases) {
        // Set before the check, so the reply is read with this language in use.
        LanguageFlag::shared().switchTo(c.estonian, false);
        offer(c.notes);
        EXPECT_EQ(checker->available()->notes, c.chosen) << c.notes << (c.estonian ? " in Estonian" : " in English");
    }
}

TEST_F(UpdateCheckerOnLoopback, ManualCheckTellsTheResultInTheLanguageInUse) {
    const struct {
        bool estonian;
        // An unusable reply and a server error lead to the same alert, and being up to date shows
        // the program's own version as the informative text.
        Reply reply;
        std::pair<std::string, std::string> alert;
    } cases[] = {
        {false, versionReply(newer), {"Version " + newer + " is available.", "Use the bar at the top of the window to download it."}},
        {true, versionReply(newer), {"Saadaval on versioon " + newer + ".", "Allalaadimiseks kasuta riba akna ülaosas."}},
        {false, versionReply(own), {"You have the latest version.", own}},
        {true, versionReply(own), {"Sul on uusim versioon.", own}},
        {false, Reply{.status = 500}, {"Could not check for updates.", "Check the internet connection."}},
        {true, json(R"({"version": 12})"), {"Uuendusi ei saanud kontrollida.", "Kontrolli internetiühendust."}},
    };
    for (const auto& c : cases) {
        LanguageFlag::shared().switchTo(c.estonian, false);
        server->answer(versionTarget, c.reply);
        // Cleared so that exactly one alert can be asserted for each check.
        alerts.clear();
        checkManually();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], c.alert);
    }
}

TEST_F(UpdateCheckerOnLoopback, OnlyTheManualCheckShowsAPutAwayOfferAgain) {
    offer();
    checker->setDismissed(true);
    // The server still names the newer release, yet a silent check that finds it again leaves it
    // put away.
    EXPECT_TRUE(check());
    EXPECT_TRUE(checker->dismissed());
    // The manual check fails here, which shows that asking by hand brings the offer back whatever
    // the reply; the release is the one found before.
    server->answer(versionTarget, Reply{.status = 500});
    checkManually();
    EXPECT_FALSE(checker->dismissed());
    EXPECT_EQ(checker->available()->version, newer);
}

TEST_F(UpdateCheckerOnLoopback, UpToDateReplyWithdrawsTheOffer) {
    offer();
    // A usable reply without a newer version clears the offer, whereas an unusable one leaves it.
    server->answer(versionTarget, versionReply(own));
    EXPECT_TRUE(check());
    EXPECT_EQ(checker->available(), std::nullopt);
}

TEST_F(UpdateCheckerOnLoopback, MakesNoRequestInDemonstrationModeOrWithoutAnHttpServerAddress) {
    // A newer release is waiting, so a request made by mistake would turn up both as an offer and
    // in the server's record.
    server->answer(versionTarget, versionReply(newer));
    const struct {
        std::string address;
        bool demo;
    } cases[] = {
        {server->address(), true}, {"", false}, {"not an address", false}, {"ftp://127.0.0.1", false},
        {"file:///etc", false}, {"http://", false},
    };
    // The first address works and only demonstration mode holds the request back. The rest are
    // empty, no address at all, of another scheme, or without a host. Both kinds of check must
    // still end, with false or with the failure alert.
    for (const auto& c : cases) {
        checker = make(c.address, c.demo);
        EXPECT_FALSE(check()) << c.address;
        alerts.clear();
        checkManually();
        EXPECT_EQ(alerts, (decltype(alerts){{"Could not check for updates.", "Check the internet connection."}})) << c.address;
    }
    EXPECT_EQ(server->requests(), std::vector<std::string>{});
}

TEST_F(UpdateCheckerOnLoopback, CheckAnswersOnTheEventLoopEvenWithoutARequest) {
    // Demonstration mode makes no request, so nothing on the network could delay the answer.
    checker = make(server->address(), true);
    bool answered = false;
    checker->check([&](bool) { answered = true; });
    // The callback must not run inside check() itself; callers may rely on check() returning
    // first.
    EXPECT_FALSE(answered);
    EXPECT_TRUE(testkit::spinUntil([&] { return answered; }));
}

TEST_F(UpdateCheckerOnLoopback, WhatsNewListsTheNotesAsBullets) {
    // Without an offer there is nothing to show, so no alert appears.
    checker->showWhatsNew();
    EXPECT_EQ(alerts.size(), 0u);

    offer(R"({"en": ["Faster start", "Fixes"]})");
    checker->showWhatsNew();
    offer(R"({})");
    checker->showWhatsNew();
    // No new check follows: the heading and the text for missing notes take the language in use
    // when they are shown.
    LanguageFlag::shared().switchTo(true, false);
    checker->showWhatsNew();
    // Compared without turning the event loop, so each alert must have been raised during its
    // call.
    EXPECT_EQ(alerts, (decltype(alerts){
                          {"What's new in " + newer, "• Faster start\n• Fixes"},
                          {"What's new in " + newer, "No notes for this version."},
                          {"Mis on uut versioonis " + newer, "Selle versiooni kohta märkmeid pole."},
                      }));
}

TEST_F(UpdateCheckerOnLoopback, SavesAZipArchiveUnderANameNotYetTakenAndRevealsIt) {
    offer();
    server->answer(releaseTarget, Reply{.body = release, .contentType = "application/zip"});
    EXPECT_EQ(download(), Download::done());
    // The same release again: the first file stays untouched and the second gets a number.
    EXPECT_EQ(download(), Download::done());
    const std::string second = "TallowbrookTickwell-" + newer + "-2.zip";
    const std::vector<std::filesystem::path> saved = {downloads / releaseFile, downloads / second};
    EXPECT_EQ(revealed, saved);
    // The numbered name comes first because "-" sorts before ".".
    EXPECT_EQ(folderContents(downloads.path()), (std::vector<std::string>{second, releaseFile}));
    for (const auto& file : saved) EXPECT_EQ(fileBytes(file), release);
    EXPECT_EQ(server->requests().back(), releaseTarget);
}

TEST_F(UpdateCheckerOnLoopback, NumbersTheNameOnFromTwoPastEveryTakenOne) {
    for (const char* taken : {"TallowbrookTickwell-0.12.0.zip", "TallowbrookTickwell-0.12.0-2.zip", "TallowbrookTickwell-0.12.0-4.zip"}) {
        std::ofstream(downloads / taken) << "an older download";
    }
    // A link to nothing counts as taken. A test for existence that follows links would miss it and
    // give out number 3.
    std::filesystem::create_symlink(downloads / "nowhere", downloads / "TallowbrookTickwell-0.12.0-3.zip");
    // The plain name and the numbers 2, 3 and 4 are taken, which leaves 5.
    EXPECT_EQ(checker->downloadDestination("0.12.0"), downloads / "TallowbrookTickwell-0.12.0-5.zip");
    // No file of this version exists, so its name carries no number.
    EXPECT_EQ(checker->downloadDestination("0.13"), downloads / "TallowbrookTickwell-0.13.zip");
}

TEST_F(UpdateCheckerOnLoopback, MakesTheDownloadFolderWhenItIsMissing) {
    // The folder is still empty here, which this call needs, as it does not remove a filled one.
    std::filesystem::remove(downloads.path());
    offer();
    server->answer(releaseTarget, Reply{.body = release});
    EXPECT_EQ(download(), Download::done());
    EXPECT_EQ(fileBytes(downloads / releaseFile), release);
}

TEST_F(UpdateCheckerOnLoopback, KeepsNothingButAWholeZipArchiveSentWithStatus200) {
    const std::string connection = "Download failed. Check the internet connection.";
    const std::string refused = "Download failed.";
    const std::string notZip = "Download failed: the server did not send a zip archive.";
    const struct {
        // Status, transfer and content are tested apart. Without an announced length, the archive
        // short of 10 bytes looks like a complete transfer, and only its damaged end record gives
        // it away. Trailing bytes spoil a whole archive too. With status 404 even a good archive
        // is refused, and half of an announced body counts as a connection failure.
        const char* what;
        Reply reply;
        std::string text;
    } cases[] = {
        {"a venue's sign-in page", Reply{.body = "<html><body>Sign in to the venue Wi-Fi</body></html>", .contentType = "text/html"}, notZip},
        {"an empty body", Reply{.body = ""}, notZip},
        {"an archive without its end, length not announced", Reply{.body = release.left(release.size() - 10), .announceLength = false}, notZip},
        {"an archive with bytes after its end", Reply{.body = release + "trailing"}, notZip},
        {"a missing page", Reply{.status = 404, .body = release}, refused},
        {"a server error", Reply{.status = 500, .body = "oops"}, refused},
        {"a transfer cut off midway", Reply{.body = release, .sentBytes = release.size() / 2}, connection},
    };
    offer();
    for (const auto& c : cases) {
        server->answer(releaseTarget, c.reply);
        EXPECT_EQ(download(), Download::failed(c.text)) << c.what;
        // Looked at after every case, so a partial file left by one failure is not blamed on the
        // next.
        EXPECT_EQ(folderContents(downloads.path()), std::vector<std::string>{}) << c.what;
    }
    // A failed download must not open the folder for the user either.
    EXPECT_EQ(revealed, std::vector<std::filesystem::path>{});
}

TEST_F(UpdateCheckerOnLoopback, TellsADownloadFailureInEstonian) {
    offer();
    // Switched after the offer was made: the failure text follows the language in use during the
    // download.
    LanguageFlag::shared().switchTo(true, false);
    server->answer(releaseTarget, Reply{.status = 404});
    EXPECT_EQ(download(), Download::failed("Allalaadimine ebaõnnestus."));
    server->answer(releaseTarget, Reply{.body = "<html></html>"});
    EXPECT_EQ(download(), Download::failed("Allalaadimine ebaõnnestus: server ei saatnud zip-arhiivi."));
}

TEST_F(UpdateCheckerOnLoopback, FailsWithTheConnectionTextWhenNoServerAnswers) {
    offer();
    // The offer is already in place and the checker keeps the address, but nothing listens there
    // any more.
    server.reset();
    EXPECT_EQ(download(), Download::failed("Download failed. Check the internet connection."));
    EXPECT_EQ(folderContents(downloads.path()), std::vector<std::string>{});
}

TEST_F(UpdateCheckerOnLoopback, StartsNoSecondDownloadWhileOneRuns) {
    offer();
    // Ten bytes arrive and the connection stays open, so the first download can neither finish nor
    // fail during the test.
    server->answer(releaseTarget, Reply{.body = release, .sentBytes = 10, .closeAfterSent = false});
    checker->download(UpdateChecker::downloadIdentifier(*checker->available()));
    // The first request was the version check of offer(), the second is the download.
    ASSERT_TRUE(testkit::spinUntil([&] { return server->requests().size() == 2; }));
    checker->download(UpdateChecker::downloadIdentifier(*checker->available()));
    // The condition is never true, so this just turns the event loop for 200 ms, time enough for a
    // wrongly started download to reach the server.
    testkit::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(server->requests().size(), 2u);
    EXPECT_EQ(checker->download(), Download::running());
}

TEST_F(UpdateCheckerOnLoopback, LeavesNoFileBehindWhenItGoesDuringADownload) {
    offer();
    server->answer(releaseTarget, Reply{.body = release, .sentBytes = 100, .closeAfterSent = false});
    checker->download(UpdateChecker::downloadIdentifier(*checker->available()));
    ASSERT_TRUE(testkit::spinUntil([&] { return server->requests().size() == 2; }));
    // Gives the first 100 bytes time to arrive, so that the checker goes in the middle of a
    // transfer.
    testkit::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(checker->download(), Download::running());
    checker.reset();
    // The event loop is not turned after the checker is gone, so the clean-up has to be finished
    // when its destructor returns.
    EXPECT_EQ(folderContents(downloads.path()), std::vector<std::string>{});
}

TEST_F(UpdateCheckerOnLoopback, DownloadsNothingWithoutAnOffer) {
    // The name alone starts nothing. The state must still be idle right after the call, and no
    // request may follow once the pending events have run.
    checker->download(releaseFile);
    EXPECT_EQ(checker->download(), Download::idle());
    testkit::drainEvents();
    EXPECT_EQ(server->requests(), std::vector<std::string>{});
}

TEST_F(UpdateCheckerOnLoopback, ReportsEachChangedGroupOncePerTurn) {
    std::vector<UpdateChecker::Groups> reports;
    // Records the groups of every signal in order, so both a missing and a surplus report would
    // show.
    QObject::connect(checker.get(), &UpdateChecker::changed, [&](UpdateChecker::Groups groups) { reports.push_back(groups); });
    offer();
    testkit::drainEvents();  // the offer's report, in a turn of its own
    // Three changes in one turn, false to true, back and to true again, must come out as a single
    // report, and it names only the dismissed group.
    checker->setDismissed(true);
    checker->setDismissed(false);
    checker->setDismissed(true);
    testkit::drainEvents();
    EXPECT_EQ(reports, (std::vector<UpdateChecker::Groups>{UpdateChecker::Group::available, UpdateChecker::Group::dismissed}));
}

TEST(UpdateCheckerSettings, TakesTheServerFromTheSettingElseTheVendorsAddress) {
    testkit::TempDir dir;
    UserDefaults store{dir / "settings.json"};
    // The store is new and has no such setting, so the default applies; once one is stored, the
    // next call returns it.
    EXPECT_EQ(UpdateChecker::serverIn(store), UpdateChecker::defaultServer);
    store.set(UpdateChecker::serverKey, std::string("http://127.0.0.1:8080"));
    EXPECT_EQ(UpdateChecker::serverIn(store), "http://127.0.0.1:8080");
}

}  // namespace
}  // namespace tickwell
