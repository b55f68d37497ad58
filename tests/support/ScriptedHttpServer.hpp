#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QTcpSocket;

namespace tickwell::testkit {

// An HTTP/1.1 server on 127.0.0.1 (a port of its own) that answers each path with the reply
// scripted for it, and 404 for any other. It runs on the event loop of the thread that made it,
// serves one request per connection and records every request's path and query.
class ScriptedHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body = {};
        QByteArray contentType = "application/json";
        // Whether a Content-Length header announces the whole body; without it, the end of the
        // connection ends the body.
        bool announceLength = true;
        // When set, only this many bytes of the body are sent...
        std::optional<qsizetype> sentBytes = std::nullopt;
        // ...and then the connection is closed (true), or held open until the server goes.
        bool closeAfterSent = true;
    };

    ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    // "http://127.0.0.1:" and the port: scheme and host, no trailing slash.
    std::string address() const;

    // `target` is the path with its query, as the request line has it.
    void answer(const std::string& target, Reply reply);

    // The targets asked for, in order.
    const std::vector<std::string>& requests() const { return requests_; }

    // A zip archive holding one stored (uncompressed) file `name` with `content`.
    static QByteArray zipArchive(const QByteArray& name, const QByteArray& content);

private:
    void readRequest(QTcpSocket& socket);

    QTcpServer server_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
};

}  // namespace tickwell::testkit
