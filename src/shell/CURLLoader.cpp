/*
 * Fetches one request at a time into _data and ends it with complete() or ioError(). load() and
 * post() hand their reply to start(), which drops the previous request and resets the results;
 * onReadyRead() then gathers the bytes and onFinished() settles the outcome. _reply is set only
 * while a request is under way.
 */
#include "CURLLoader.h"

#include <QNetworkAccessManager>

CURLLoader::CURLLoader(const QNetworkRequest &request, QObject *parent)
    : QObject(parent)
{
    if (!request.url().isEmpty())
        load(request);
}

CURLLoader::~CURLLoader()
{
    close();
}

QNetworkAccessManager *CURLLoader::networkManager()
{
    thread_local QNetworkAccessManager *manager = nullptr;
    if (!manager)
        manager = new QNetworkAccessManager; // lives as long as its thread's work
    return manager;
}

void CURLLoader::load(const QNetworkRequest &request)
{
    start(networkManager()->get(request));
}

void CURLLoader::post(const QNetworkRequest &request, const QByteArray &body)
{
    start(networkManager()->post(request, body));
}

void CURLLoader::close()
{
    if (!_reply)
        return;
    QNetworkReply *reply = _reply;
    // abort() can emit finished() at once, so _reply is cleared and the signals are cut first; a
    // cancelled request then reports nothing. Deletion is deferred because close() may run inside
    // the reply's own readyRead().
    _reply.clear();
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void CURLLoader::start(QNetworkReply *reply)
{
    close();
    _data.clear();
    _statusCode = 0;
    _error = QNetworkReply::NoError;
    _errorString.clear();
    _reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &CURLLoader::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &CURLLoader::onFinished);
}

void CURLLoader::onReadyRead()
{
    if (!_reply)
        return;
    _data += _reply->readAll();
    // A limit of 0 or less means none. With 1000, exactly 1000 bytes pass and a total of 1200
    // fails.
    if (_maxBytes > 0 && _data.size() > _maxBytes)
        fail(QNetworkReply::UnknownContentError, QStringLiteral("answer too long"));
}

void CURLLoader::fail(QNetworkReply::NetworkError error, const QString &text)
{
    close();
    _data.clear();
    _error = error;
    _errorString = text;
    emit ioError();
}

void CURLLoader::onFinished()
{
    QNetworkReply *reply = _reply;
    if (!reply)
        return;
    _data += reply->readAll();
    // Stays 0 when no HTTP status was received.
    _statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString text = reply->errorString();
    // Released before any signal, so a handler may start the next request right away.
    _reply.clear();
    reply->deleteLater();
    if (_maxBytes > 0 && _data.size() > _maxBytes) {
        fail(QNetworkReply::UnknownContentError, QStringLiteral("answer too long"));
        return;
    }
    if (error != QNetworkReply::NoError) {
        _error = error;
        _errorString = text;
        emit ioError();
        return;
    }
    emit complete();
}
