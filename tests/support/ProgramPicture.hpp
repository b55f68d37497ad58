#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "PrivateNetwork.hpp"

namespace tickwell::testkit {

// What a run of the program to a picture of its window ended with: its exit status (-1 when it
// crashed or had to be killed) and the picture it wrote (null when none).
struct ProgramPicture {
    int status = -1;
    QImage picture;
};

// Runs `program` offscreen as a script that takes a picture of the window does (TB_SNAPSHOT),
// with the given switches, settings of its own under `home` and no JACK server.
inline ProgramPicture takeProgramPicture(const QString& program, const std::filesystem::path& home,
                                         const std::map<std::string, std::string>& switches,
                                         const std::filesystem::path& picture, bool demo) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TB_TAB", "TB_LANG", "TB_WINDOW", "TB_SCREENSHOT", "TB_SESSION", "TB_LV1_AUTO"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString((home / "state").string()));
    environment.insert(QStringLiteral("JACK_DEFAULT_SERVER"), QStringLiteral("tickwell-no-server"));
    environment.insert(QStringLiteral("TB_SNAPSHOT"), QString::fromStdString(picture.string()));
    for (const auto& [name, value] : switches) {
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The demonstration sends time code to 127.0.0.1: in a network of its own where one can be
    // made, so that a show running on the machine does not receive it.
    const std::pair<QString, QStringList> plain{program, demo ? QStringList{QStringLiteral("--demo")} : QStringList{}};
    const auto [command, arguments] = privateNetworkAvailable() ? inPrivateNetwork(plain.first, plain.second) : plain;
    process.start(command, arguments);
    ProgramPicture result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the program did not end after its picture";
        return result;
    }
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.picture.load(QString::fromStdString(picture.string()));
    return result;
}

}  // namespace tickwell::testkit
