/*
 * Checks both outcomes of FileViewer::reveal: with a file manager on the session bus it must send
 * a D-Bus call there, and without one it must open the containing folder. The fixture creates the
 * file to reveal and puts in TICKWELL_OPENED the path from which the tests read what was opened.
 * One test answers for the file manager through FakeFileManager and examines the recorded call;
 * the other leaves the service name unowned and waits for the folder's path. Both handle Qt events
 * while they wait, and are skipped unless the environment says the bus is private.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QUrl>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>

#include "QtEvents.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "platform/FileViewer.hpp"
#include "platform/ThreadSanitizer.hpp"

TICKWELL_THREADS_ONLY_INSIDE_LIBRARIES()

namespace tickwell {
namespace {

constexpr const char* service = "org.freedesktop.FileManager1";
constexpr const char* objectPath = "/org/freedesktop/FileManager1";

// A file manager on the bus that records every call it gets and answers it. Qt D-Bus hands
// calls to a virtual object on its own thread.
class FakeFileManager : public QDBusVirtualObject {
public:
    // Hands out a copy made under the lock, so the test can index it while Qt's thread goes on
    // appending.
    std::vector<QDBusMessage> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        {
            const std::lock_guard lock(mutex_);
            calls_.push_back(message);
        }
        // The empty reply makes the call a success for its sender, which the check that no folder
        // opens relies on. Returning true tells Qt D-Bus that the message was handled.
        connection.send(message.createReply());
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<QDBusMessage> calls_;
};

// A file that does not exist yet gives no lines, just like an empty one, so a test can poll this
// until something is written.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::vector<std::string> read;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) read.push_back(line);
    return read;
}

// Runs only on the private session bus that CTest starts for it, never on a user's bus.
struct FileViewerOnAPrivateBus : ::testing::Test {
    testkit::TestApplication<> app;
    testkit::TempDir dir;
    // The spaces, the "ü" and the "#" test the URI's escaping: a bare "#" would start a fragment,
    // and the local path read back would lose "#1.zip".
    std::filesystem::path file = dir / "Tallowbrook Tickwell ülevaade" / "TallowbrookTickwell-0.12.0 #1.zip";
    std::filesystem::path opened = dir / "opened.txt";

    void SetUp() override {
        const char* privateBus = std::getenv("TICKWELL_PRIVATE_SESSION_BUS");
        if (privateBus == nullptr || std::string_view(privateBus) != "yes") {
            GTEST_SKIP() << "dbus-run-session is not installed (Debian package dbus): the file viewer's D-Bus call is not tested";
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "archive";
        setenv("TICKWELL_OPENED", opened.c_str(), 1);
    }
};

TEST_F(FileViewerOnAPrivateBus, AsksTheFileManagerOnTheSessionBusToShowTheFile) {
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("file-manager"));
    FakeFileManager manager;
    // The object goes on the connection before the name is claimed, so nobody can find the name
    // owned and the object missing.
    ASSERT_TRUE(other.registerVirtualObject(QString::fromLatin1(objectPath), &manager));
    ASSERT_TRUE(other.registerService(QString::fromLatin1(service)));

    FileViewer::reveal(file);
    ASSERT_TRUE(testkit::spinUntil([&] { return !manager.calls().empty(); }));
    const QDBusMessage call = manager.calls()[0];
    EXPECT_EQ(call.interface().toStdString(), service);
    EXPECT_EQ(call.member().toStdString(), "ShowItems");
    ASSERT_EQ(call.arguments().size(), 2);
    const QStringList uris = call.arguments()[0].toStringList();
    ASSERT_EQ(uris.size(), 1);
    EXPECT_EQ(QUrl(uris[0]).toLocalFile().toStdString(), file.string());
    EXPECT_TRUE(uris[0].startsWith(QStringLiteral("file:///"))) << uris[0].toStdString();
    EXPECT_EQ(call.arguments()[1].toString().toStdString(), "");

    // Answered: the folder is not opened as well.
    testkit::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    // The wait above has a condition that is never true, so it handles events for its full 200 ms
    // and gives a wrongly opened folder time to show up.
    EXPECT_FALSE(std::filesystem::exists(opened));

    other.unregisterService(QString::fromLatin1(service));
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
}

TEST_F(FileViewerOnAPrivateBus, OpensTheFolderWhenNoFileManagerIsOnTheBus) {
    // With the name owned, the call could be answered and the wait for the folder below would
    // prove nothing.
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(service)));
    FileViewer::reveal(file);
    ASSERT_TRUE(testkit::spinUntil([&] { return !lines(opened).empty(); }));
    EXPECT_EQ(lines(opened), std::vector<std::string>{file.parent_path().string()});
}

}  // namespace
}  // namespace tickwell
