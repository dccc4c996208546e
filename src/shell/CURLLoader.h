#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QVariant>

class QNetworkAccessManager;

// Loads one address and keeps the whole answer. The owner keeps the request's context in
// tag / id and reads it back in its complete / ioError handlers. Each thread shares one
// network manager, created in that thread on first use.
class CURLLoader : public QObject
{
    Q_OBJECT
public:
    // A given request is loaded at once.
    explicit CURLLoader(const QNetworkRequest &request = QNetworkRequest(), QObject *parent = nullptr);
    ~CURLLoader() override;

    // Each aborts a load in progress (without notice) and starts the new one.
    void load(const QNetworkRequest &request);
    void post(const QNetworkRequest &request, const QByteArray &body);
    // Aborts without notice.
    void close();

    bool loading() const { return !_reply.isNull(); }
    const QByteArray &data() const { return _data; }
    int statusCode() const { return _statusCode; }
    QNetworkReply::NetworkError error() const { return _error; }
    const QString &errorString() const { return _errorString; }

    // Answers longer than this fail (0: no limit).
    qint64 maxBytes() const { return _maxBytes; }
    void setMaxBytes(qint64 maxBytes) { _maxBytes = maxBytes; }

    static QNetworkAccessManager *networkManager();

    // Free slots for the owner.
    QVariant tag;
    QVariant id = 0;

signals:
    void complete();
    void ioError();

private:
    void start(QNetworkReply *reply);
    void onReadyRead();
    void onFinished();
    void fail(QNetworkReply::NetworkError error, const QString &text);

    QPointer<QNetworkReply> _reply;
    QByteArray _data;
    int _statusCode = 0;
    QNetworkReply::NetworkError _error = QNetworkReply::NoError;
    QString _errorString;
    qint64 _maxBytes = 0;
};
