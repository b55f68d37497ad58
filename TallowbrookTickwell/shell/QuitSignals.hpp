#pragma once

#include <QObject>

class QSocketNotifier;

namespace tickwell {

// Routes SIGTERM and SIGINT to `received` on the main thread, so that the program's quit steps
// run (the pending automation is written) when it is stopped from a terminal or by the session.
// The signal handler only writes a byte to a socket. One per process, made after the application
// object.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

Q_SIGNALS:
    void received();

private:
    static void handle(int signal);

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tickwell
