#pragma once

#include "IEngine.h"
#include "IEngineServerModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

class CCapturingEngine;

// A small HTTP/1.1 web server for the tests: it takes the web API's form-encoded POSTs,
// maps each operation name and its form fields back onto the game server model it was
// given, and answers with the model's reply as {msgID, result, errorMessage, errorID}.
// It can also misbehave, one fault per request, in the order the test queues them.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Fault
    {
        None,
        Delay, // answer only when release() is called
        NoAnswer, // keep the connection open and never answer
        TwoAnswers, // write the answer twice
        NotJson, // a body that is not JSON
        MissingErrorID, // a JSON object without errorID
        NullErrorID, // errorID null
        Http500, // status 500 with an otherwise good body
        Reset, // abort the connection
        Truncated, // promise more body than is sent, then close
        Huge, // a good answer padded past 16 MiB
        BadReplyId, // msgID outside the reply ids
        Redirect // 302 to another address, with a good body
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query
        QByteArray path;
        QByteArray query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QMap<QString, QString> form;
        QString operation;
        int frameID = 0;
    };

    // The model answers through an engine of the server's own; it is made by the factory.
    using ModelFactory = std::function<std::unique_ptr<IEngineServerModel>(IEngine *)>;

    explicit TestHttpServer(ModelFactory factory, QObject *parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const { return _server.serverPort(); }
    QString baseUrl() const; // http://127.0.0.1:<port>/kestrum/

    void queueFault(Fault fault) { _faults.append(fault); }
    void release(); // sends every held answer
    int held() const { return int(_held.size()); }
    // Connections the server has seen closed by the client.
    int closedByClient() const { return _closedByClient; }

    QList<Request> requests;
    // Requests with distinct addresses (a retry of the HTTP stack has the same one).
    int distinctRequests() const;
    IEngineServerModel *model() const { return _model.get(); }
    // Answers of the model that no request asked for (such as its init).
    int modelReplies() const;

    // The model fields of a web operation, from its form fields (int fields as ints).
    static bool toModelCall(const Request &request, QString &op, QVariantMap &args);

    // ---- Faults aimed at one client's requests ------------------------------------------
    // The next request of one of the operations named whose form holds every field given
    // meets the fault, once; aims are taken in the order they were queued, and an aim
    // takes precedence over the plain queue. The client's own later resend (a fresh
    // address) is answered as usual.
    void aimFault(const QStringList &operations, const QMap<QString, QString> &form, Fault fault);
    int aimsLeft() const { return int(_aims.size()); }
signals:
    void aimedFaultMet(const TestHttpServer::Request &request, TestHttpServer::Fault fault);

private:
    struct Aim
    {
        QStringList operations;
        QMap<QString, QString> form;
        Fault fault = Fault::None;
    };
    // The fault of the first aim that the request matches (which is then used up), or None.
    Fault takeAimedFault(const Request &request);
    QList<Aim> _aims;
    // ---- end of aimed faults ------------------------------------------------------------

private:
    void onData(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request, Fault fault);
    static void writeResponse(QTcpSocket *socket, int status, const QByteArray &body,
        const QByteArray &extraHeaders = QByteArray(), qint64 declaredLength = -1);
    QByteArray modelAnswer(const Request &request);

    QTcpServer _server;
    std::unique_ptr<CCapturingEngine> _capture;
    std::unique_ptr<IEngineServerModel> _model;
    QList<Fault> _faults;
    QHash<QByteArray, Fault> _faultByTarget;
    QHash<QTcpSocket *, QByteArray> _buffers;
    QList<std::pair<QPointer<QTcpSocket>, Request>> _held;
    int _closedByClient = 0;
};
