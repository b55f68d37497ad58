#pragma once

#include <QObject>

class QSocketNotifier;

namespace tickwell {

// Routes SIGTERM and SIGINT to a normal quit of the event loop, so that the quit steps run (the
// pending automation is written) when the program is stopped from a terminal or by the session.
// The signal handler only writes a byte to a socket; the quit itself runs on the main thread.
// One per process, made after the application object.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static void handle(int signal);

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tickwell
