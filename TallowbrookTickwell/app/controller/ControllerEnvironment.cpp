/*
 * Fills in the parts of the environment that differ between a normal run and a test; the clock,
 * save delay, ports and hooks keep the defaults of their declarations. The result holds
 * references, so audio and prompts must outlive it.
 */
#include "app/controller/ControllerEnvironment.hpp"

#include <QCoreApplication>
#include <QStandardPaths>

#include "app/SyncLog.hpp"
#include "platform/LanguageFlag.hpp"
#include "platform/UserDefaults.hpp"

namespace tickwell {

ControllerEnvironment ControllerEnvironment::standard(AudioSystem& audio, Prompts& prompts) {
    const std::filesystem::path data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    // QCoreApplication must already exist here, since the arguments are read from it.
    return ControllerEnvironment{
        .store = UserDefaults::standard(),
        .audio = audio,
        .language = LanguageFlag::shared(),
        .prompts = prompts,
        .dataFolder = data / "TallowbrookTickwell",
        .stateFolder = SyncLog::defaultFolder(),
        .demo = QCoreApplication::arguments().contains(QStringLiteral("--demo")),
    };
}

}  // namespace tickwell
