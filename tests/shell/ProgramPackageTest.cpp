/*
 * Unpacks the Debian package of this build into a temporary folder and checks its files, control
 * fields, dependencies and start. Before each test the fixture finds the package by version and
 * architecture and unpacks it; the tests then read the unpacked tree, or ask dpkg-deb about the
 * package itself, because the control fields are not part of that tree. The outside tools run
 * through one helper that gathers their status and output, so the machine needs those tools
 * installed.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "ProgramPicture.hpp"
#include "TempDir.hpp"
#include "TestApplication.hpp"
#include "app/ProgramVersion.hpp"

namespace tickwell {
namespace {

// A status of -1 means that the tool did not start, ran out of time or crashed; otherwise it is
// the tool's own exit code.
struct ToolRun {
    int status = -1;
    std::string output;  // standard output and error together
};

ToolRun runTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    // False also when the program could not be started. Either way the result keeps status -1 and
    // an empty output, and the second wait lets a killed process end before QProcess is destroyed.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.output = process.readAll().toStdString();
    // An exit code means something only after a normal exit, so a crash is turned into -1 and
    // cannot pass for success.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

std::string trimmed(std::string text) {
    // For "amd64\n" the last character kept is at 4, so erasing starts at 5. For a text of nothing
    // but spaces and newlines, or an empty one, npos + 1 wraps to 0 and the result is empty.
    text.erase(text.find_last_not_of(" \n") + 1);
    return text;
}

QString text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Kept as text because they go into folder names; the test turns them into numbers to compare with
// the pictures.
const std::string iconSizes[] = {"16", "22", "24", "32", "48", "64", "128", "256", "512"};

// The Debian package as CPack made it in this build, unpacked as dpkg would place it.
struct ProgramPackage : ::testing::Test {
    testkit::TestApplication<> app;
    testkit::TempDir dir;
    std::filesystem::path deb;
    // Declared after dir, because members are initialised in order of declaration and this one
    // reads dir.
    std::filesystem::path root = dir / "root";

    void SetUp() override {
        const std::string architecture = trimmed(runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output);
        // With version 1.2.3 on amd64 this is tallowbrook-tickwell_1.2.3_amd64.deb. A package of
        // another version left in the folder is not taken for this one.
        deb = std::filesystem::path(TICKWELL_PACKAGES) /
              ("tallowbrook-tickwell_" + std::string(programVersion) + "_" + architecture + ".deb");
        // A fatal failure in SetUp keeps the test's body from running, so no test reads a tree
        // that was not unpacked.
        ASSERT_TRUE(std::filesystem::is_regular_file(deb)) << deb;
        const ToolRun unpacked = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), text(deb), text(root)});
        ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    }

    std::string field(const char* name) const {
        return trimmed(runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), text(deb), QString::fromLatin1(name)}).output);
    }

    // A file of the package, uncompressed.
    std::string gunzipped(const std::string& file) const {
        // Standard error is merged into the output, so a complaint from gzip ends up in the text
        // that the tests compare and print.
        return runTool(QStringLiteral("gzip"), {QStringLiteral("--decompress"), QStringLiteral("--stdout"), text(root / file)}).output;
    }

    std::set<std::string> files() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            // Paths are relative to the root and have no leading slash, as in the list of expected
            // files; folders are not counted.
            if (!entry.is_directory()) found.insert(entry.path().lexically_relative(root).string());
        }
        return found;
    }
};

TEST_F(ProgramPackage, HoldsTheProgramItsDesktopFilesCopyrightChangelogAndManualPageAndNothingElse) {
    std::set<std::string> expected = {
        "usr/bin/tallowbrook-tickwell",
        "usr/share/applications/tallowbrook-tickwell.desktop",
        "usr/share/metainfo/com.tallowbrooktickwell.tickwell.metainfo.xml",
        "usr/share/icons/hicolor/scalable/apps/tallowbrook-tickwell.svg",
        "usr/share/doc/tallowbrook-tickwell/copyright",
        "usr/share/doc/tallowbrook-tickwell/changelog.gz",
        "usr/share/man/man1/tallowbrook-tickwell.1.gz",
    };
    for (const std::string& size : iconSizes) {
        const std::string png = "usr/share/icons/hicolor/" + size + "x" + size + "/apps/tallowbrook-tickwell.png";
        expected.insert(png);
        // A picture that is missing or cannot be read loads as a null image of size 0 by 0, so it
        // fails the size check as well.
        const QImage icon(text(root / png));
        EXPECT_EQ(icon.size(), QSize(std::stoi(size), std::stoi(size))) << png;
    }
    // Comparing whole sets fails for a file too many as well as for one missing.
    EXPECT_EQ(files(), expected);
}

// What the program reads at run time comes from where it is installed: no file of the package
// names the folder it was built in (its fonts are the system's, its texts are compiled in).
TEST_F(ProgramPackage, NamesNeitherTheSourceNorTheBuildFolder) {
    for (const std::string& file : files()) {
        std::ifstream in(root / file, std::ios::binary);
        // Read whole and as binary, so a path between the zero bytes of the executable is found
        // too.
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const char* folder : {TICKWELL_SOURCE_DIR, TICKWELL_BUILD_DIR}) {
            EXPECT_EQ(bytes.find(folder), std::string::npos) << file << " names " << folder;
        }
    }
}

TEST_F(ProgramPackage, ItsDesktopEntryAndMetainfoPassTheDesktopsValidators) {
    const ToolRun entry =
        runTool(QStringLiteral("desktop-file-validate"), {text(root / "usr/share/applications/tallowbrook-tickwell.desktop")});
    EXPECT_EQ(entry.status, 0) << entry.output;
    // The validator can print warnings and still exit with 0, so its output has to be empty as
    // well.
    EXPECT_EQ(entry.output, "");
    // Checks the metainfo and the desktop entry together as they lie in the tree; --no-net keeps
    // the result from depending on a network.
    const ToolRun tree = runTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), text(root)});
    EXPECT_EQ(tree.status, 0) << tree.output;
}

TEST_F(ProgramPackage, CarriesTheProgramsVersionAndAShortDescription) {
    EXPECT_EQ(field("Package"), "tallowbrook-tickwell");
    EXPECT_EQ(field("Version"), programVersion);
    EXPECT_EQ(field("Architecture"), trimmed(runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output));
    const std::string description = field("Description");
    // The first line of the field is the short description and the lines after it the long one.
    // Without a newline, find gives npos and substr takes the whole text.
    const std::string summary = description.substr(0, description.find('\n'));
    EXPECT_FALSE(summary.empty());
    EXPECT_LE(summary.size(), 80u) << summary;
}

// The changelog's newest entry, the manual page's title line and the metainfo's release name the
// version the package carries.
TEST_F(ProgramPackage, ItsChangelogManualPageAndMetainfoNameTheProgramsVersion) {
    const std::string version(programVersion);
    const std::string changelog = gunzipped("usr/share/doc/tallowbrook-tickwell/changelog.gz");
    // The newest entry of a Debian changelog stands first, so the start of the text is enough. The
    // closing bracket keeps 1.2 from matching 1.2.3.
    EXPECT_TRUE(changelog.starts_with("tallowbrook-tickwell (" + version + ") ")) << changelog;
    const std::string manual = gunzipped("usr/share/man/man1/tallowbrook-tickwell.1.gz");
    EXPECT_NE(manual.find("\n.TH TALLOWBROOK-TICKWELL 1 "), std::string::npos) << manual.substr(0, 300);
    EXPECT_NE(manual.find("\"Tallowbrook Tickwell " + version + "\""), std::string::npos) << manual.substr(0, 300);
    std::ifstream metainfo(root / "usr/share/metainfo/com.tallowbrooktickwell.tickwell.metainfo.xml");
    const std::string xml{std::istreambuf_iterator<char>(metainfo), std::istreambuf_iterator<char>()};
    EXPECT_NE(xml.find("<release version=\"" + version + "\" date=\""), std::string::npos) << xml;
}

// What Debian's package checker says of the package, pedantic remarks shown: no error and no
// warning; and, among its remarks, none on the program's hardening (relro, bind-now, fortified
// functions) or on sections a stripped program leaves out.
TEST_F(ProgramPackage, LintianFindsNoErrorOrWarningAndTheProgramHardened) {
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty()) {
        GTEST_SKIP() << "lintian is not installed, so the package is not checked with it (./dev setup installs it)";
    }
    // --fail-on makes errors and warnings show in the exit status. Lesser remarks leave it at 0,
    // which is why the output is searched for their tags below. The check may take four minutes
    // instead of the helper's usual one.
    const ToolRun lintian = runTool(QStringLiteral("lintian"),
                                    {QStringLiteral("--display-info"), QStringLiteral("--pedantic"), QStringLiteral("--fail-on"),
                                     QStringLiteral("error,warning"), text(deb)},
                                    240000);
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    for (const char* tag : {": hardening-", ": binary-has-unneeded-section"}) {
        EXPECT_EQ(lintian.output.find(tag), std::string::npos) << lintian.output;
    }
}

// A show computer gets every library and font the program runs with from the package's
// dependencies, and no compiler, header or test tool.
TEST_F(ProgramPackage, DependsOnWhatTheProgramRunsWithAndOnNoBuildOrTestTool) {
    std::set<std::string> depends;
    // "libc6 (>= 2.34), libjack-jackd2-0 (>= 1.9) | libjack-0.125" is cut at the comma, then at
    // the bar. Reading one word skips the leading space and stops before the version, which leaves
    // libc6, libjack-jackd2-0 and libjack-0.125.
    std::istringstream list(field("Depends"));
    for (std::string item; std::getline(list, item, ',');) {
        // Each alternative of "libjack-jackd2-0 (>= 1.9) | libjack-0.125" counts.
        std::istringstream alternatives(item);
        for (std::string alternative; std::getline(alternatives, alternative, '|');) {
            std::istringstream name(alternative);
            std::string word;
            name >> word;
            depends.insert(word);
        }
    }
    for (const char* needed : {"libc6", "libstdc++6", "libjack-jackd2-0", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                               "libqt6network6", "libqt6dbus6", "libsndfile1", "libsqlite3-0", "libutf8proc2", "fonts-inter",
                               "fonts-jetbrains-mono"}) {
        // Needed packages have to match by their whole name, while the tools below match by how a
        // name begins.
        EXPECT_TRUE(depends.contains(needed)) << needed << " in " << field("Depends");
    }
    for (const std::string& name : depends) {
        EXPECT_FALSE(name.ends_with("-dev")) << name;
        for (const char* tool : {"g++", "gcc", "cmake", "ninja-build", "ccache", "libltc11", "libgtest", "libbenchmark1debian", "tshark"}) {
            // A prefix also catches names with a version, such as g++-13, but lets libgcc-s1
            // through, since that does not begin with gcc.
            EXPECT_FALSE(name.starts_with(tool)) << name;
        }
    }
}

TEST_F(ProgramPackage, StartsFromWhereItIsUnpackedToAPictureOfItsWindow) {
    // Starts the unpacked executable in demonstration mode, not the one in the build folder. No
    // switches are given, so the window has its default size of 980 by 700.
    const testkit::ProgramPicture shot =
        testkit::takeProgramPicture(text(root / "usr/bin/tallowbrook-tickwell"), dir.path(), {}, dir / "window.png", true);
    EXPECT_EQ(shot.status, 0);
    EXPECT_EQ(shot.picture.size(), QSize(980, 700));
}

}  // namespace
}  // namespace tickwell
