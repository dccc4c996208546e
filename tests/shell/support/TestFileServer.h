#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

// A tiny HTTP/1.1 responder on the loopback interface: one answer per connection, from a
// table of paths. Unknown paths get 404. It counts the requests per path.
class TestFileServer : public QObject
{
public:
    explicit TestFileServer(QObject *parent = nullptr);

    bool listen();
    quint16 port() const { return _server.serverPort(); }
    QUrl url(const QString &path) const;

    void setResponse(const QString &path, const QByteArray &body, const QByteArray &contentType = "image/png",
        int status = 200);
    int hits(const QString &path) const { return _hits.value(path); }

private:
    struct Response
    {
        int status = 404;
        QByteArray contentType;
        QByteArray body;
    };

    void onConnection();

    QTcpServer _server;
    QHash<QString, Response> _responses;
    QHash<QString, int> _hits;
};
