/*
 * Answers HTTP requests on loopback from a table of scripted replies, and builds a one-file zip
 * archive in memory. A connection's readyRead leads to readRequest, which waits for the whole
 * head, records its target, looks it up in replies_ and writes the response by hand. This happens
 * in Qt signals, so the event loop has to turn before a request is answered or recorded.
 * zipArchive uses no server state: it appends its fields through put16 and put32, with the
 * checksum from crc32.
 */
#include "ScriptedHttpServer.hpp"

#include <QHostAddress>
#include <QTcpSocket>
#include <cstdint>
#include <stdexcept>

namespace tickwell::testkit {

namespace {

QByteArray reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Appends the low 16 bits with the lowest byte first, as zip stores numbers: 0x0021 becomes the
// bytes 21 00.
void put16(QByteArray& out, std::uint32_t value) {
    out.append(static_cast<char>(value & 0xFF)).append(static_cast<char>((value >> 8) & 0xFF));
}

void put32(QByteArray& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The start value and the final inversion belong to zip's CRC-32; empty input gives 0.
std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // change the upper 24 bits too.
        crc ^= static_cast<unsigned char>(byte);
        // The subtraction gives a mask of all ones when the low bit is set, else zero, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

}  // namespace

ScriptedHttpServer::ScriptedHttpServer() {
    // No port is given, so the system picks a free one, which address() reads back.
    if (!server_.listen(QHostAddress::LocalHost)) throw std::runtime_error("the test HTTP server cannot listen on 127.0.0.1");
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { readRequest(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

std::string ScriptedHttpServer::address() const { return "http://127.0.0.1:" + std::to_string(server_.serverPort()); }

void ScriptedHttpServer::answer(const std::string& target, Reply reply) { replies_[target] = std::move(reply); }

void ScriptedHttpServer::readRequest(QTcpSocket& socket) {
    // The request is read whole before it is answered; its body, if any, is not looked at.
    const QByteArray head = socket.peek(socket.bytesAvailable());
    // The bytes were only peeked at, so a head that arrives in pieces stays buffered and is looked
    // at again from its start on the next readyRead.
    if (!head.contains("\r\n\r\n")) return;
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    socket.readAll();
    const std::string target = requestLine.size() == 3 ? requestLine[1].toStdString() : std::string();
    requests_.push_back(target);

    const auto scripted = replies_.find(target);
    const Reply reply = scripted != replies_.end() ? scripted->second : Reply{404, "no such page", "text/plain"};
    QByteArray message = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    message += "Content-Type: " + reply.contentType + "\r\n";
    // The length is that of the whole body even when sentBytes cuts it: with 1000 bytes and
    // sentBytes 10, the client is promised 1000 and gets 10.
    if (reply.announceLength) message += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    message += "Connection: close\r\n\r\n";
    message += reply.sentBytes ? reply.body.left(*reply.sentBytes) : reply.body;
    socket.write(message);
    // Closing waits until everything written has been sent.
    if (!reply.sentBytes || reply.closeAfterSent) socket.disconnectFromHost();
}

// Local header, name and content come first, then the directory entry, then the end record. For a
// 5-byte name and 2 bytes of content the directory starts at 30 + 5 + 2 = 37 and takes 46 + 5 = 51
// bytes.
QByteArray ScriptedHttpServer::zipArchive(const QByteArray& name, const QByteArray& content) {
    const std::uint32_t crc = crc32(content);
    const auto size = static_cast<std::uint32_t>(content.size());
    const auto nameSize = static_cast<std::uint32_t>(name.size());
    // The 26 bytes that the local header and the directory entry have in common, in the same
    // order.
    auto common = [&](QByteArray& out) {
        put16(out, 10);      // version needed: stored
        put16(out, 0);       // flags
        put16(out, 0);       // method: stored
        put16(out, 0);       // time
        put16(out, 0x21);    // date: 1980-01-01
        put32(out, crc);
        put32(out, size);    // compressed
        put32(out, size);    // uncompressed
        put16(out, nameSize);
        put16(out, 0);       // extra field
    };

    QByteArray zip;
    put32(zip, 0x04034B50);
    common(zip);
    zip += name + content;

    const auto directoryStart = static_cast<std::uint32_t>(zip.size());
    put32(zip, 0x02014B50);
    put16(zip, 20);  // made by
    common(zip);
    put16(zip, 0);   // comment
    put16(zip, 0);   // disk
    put16(zip, 0);   // internal attributes
    put32(zip, 0);   // external attributes
    put32(zip, 0);   // offset of the local header
    zip += name;
    const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directoryStart;

    put32(zip, 0x06054B50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, directorySize);
    put32(zip, directoryStart);
    put16(zip, 0);
    return zip;
}

}  // namespace tickwell::testkit
