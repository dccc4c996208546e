/*
 * Serves canned answers over HTTP to clients on the same machine. listen() has to succeed before
 * url() is used, because the port is known only then; answers may be set at any time, as the table
 * is read when a request arrives.
 */
#include "TestFileServer.h"

#include <QHostAddress>
#include <QTcpSocket>

TestFileServer::TestFileServer(QObject *parent)
    : QObject(parent)
{
    connect(&_server, &QTcpServer::newConnection, this, &TestFileServer::onConnection);
}

bool TestFileServer::listen()
{
    // Port 0 lets the system choose a free one, so test runs side by side do not collide.
    return _server.listen(QHostAddress::LocalHost, 0);
}

QUrl TestFileServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void TestFileServer::setResponse(
    const QString &path, const QByteArray &body, const QByteArray &contentType, int status)
{
    _responses.insert(path, Response{ status, contentType, body });
}

void TestFileServer::onConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied until it
    // returns null.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        auto *buffer = new QByteArray;
        // The buffer lives as long as the connection, since a request may come in pieces. The
        // socket is still emitting here, hence deleteLater().
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n"))
                return;
            // "GET /ok HTTP/1.1" splits into three pieces, and the second is the path.
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
            buffer->clear();
            ++_hits[path];
            // A path without an entry yields a default Response, whose status is 404.
            const Response r = _responses.value(path);
            QByteArray answer = "HTTP/1.1 " + QByteArray::number(r.status)
                + (r.status == 200 ? " OK" : " Not Found") + "\r\nContent-Type: "
                + (r.contentType.isEmpty() ? "text/plain" : r.contentType) + "\r\nContent-Length: "
                + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
            socket->write(answer);
            // Closes after the written bytes have been sent.
            socket->disconnectFromHost();
        });
    }
}
