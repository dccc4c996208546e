/*
 * Turns the raw bytes of client sockets into requests, chooses a fault for each address and writes
 * either the model's answer or a spoilt one. Bytes gather per socket in _buffers until onData can
 * cut out a whole request, record it and pass it to answer. The model is called directly, and its
 * reply is read from the capturing engine as soon as the call returns. An entry in _buffers also
 * marks a socket as still served: answers that end the connection remove it, and the parsing loop
 * then stops.
 */
#include "TestHttpServer.h"

#include "CServerOperationTable.h"
#include "server/support/CCapturingEngine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

namespace {

using Table = CServerOperationTable;

// The arguments that a request gives its operation whatever its payload holds: the
// dispatcher's fixed values and its defaults. The web server supplies them itself.
QVariantMap fixedArguments(const Table::Operation &operation)
{
    QVariantMap args;
    for (const Table::RequestField &field : operation.request) {
        if (field.rule == Table::Rule::Constant)
            args.insert(QLatin1String(field.name), field.constant);
        else if (field.rule == Table::Rule::IntOrZero)
            args.insert(QLatin1String(field.name), 0);
    }
    // Fields under any other rule stay absent. toModelCall lays the form over this map, so a form
    // field with the same argument name replaces the value set here.
    return args;
}

// The argument a form field carries: the operation's own mapping, else the same name.
QString argumentOf(const Table::Operation &operation, const QString &form)
{
    for (const Table::FormField &field : operation.form) {
        if (form == QLatin1String(field.form))
            return field.argName();
    }
    return form;
}

// Each pair is cut at its first '=', so a=b=c gives key a and value b=c. A pair without '=' gets
// an empty value, and a repeated key keeps its last value.
QMap<QString, QString> parseForm(const QByteArray &body)
{
    QMap<QString, QString> form;
    for (const QByteArray &pair : body.split('&')) {
        // An empty body still splits into one empty piece, which would otherwise add an empty key.
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        QByteArray key = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Plus signs must be replaced before percent-decoding: a literal plus arrives as %2B and
        // would otherwise end up as a space.
        key.replace('+', ' ');
        value.replace('+', ' ');
        form.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
            QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return form;
}

} // namespace

TestHttpServer::TestHttpServer(ModelFactory factory, QObject *parent)
    : QObject(parent)
    , _capture(std::make_unique<CCapturingEngine>())
{
    // Without a factory _model stays null and modelAnswer returns its error reply. The factory
    // gets a raw pointer to _capture, which is declared before _model and so destroyed after it.
    if (factory)
        _model = factory(_capture.get());
    // No port is given, so the system picks a free one, which port() reports.
    _server.listen(QHostAddress::LocalHost);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections.
        while (_server.hasPendingConnections()) {
            QTcpSocket *socket = _server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                ++_closedByClient;
                _buffers.remove(socket);
                // Deletion is deferred because abort() in answer emits disconnected while onData
                // is still working with this socket.
                socket->deleteLater();
            });
        }
    });
}

TestHttpServer::~TestHttpServer()
{
    // The sockets are children of _server, which is destroyed after _buffers, while connections to
    // this object last until its QObject base goes. A socket closing in between would run the
    // handler on a dead _buffers.
    for (QTcpSocket *socket : _server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/kestrum/").arg(port());
}

bool TestHttpServer::toModelCall(const Request &request, QString &op, QVariantMap &args)
{
    const Table::Operation *web = Table::forWebName(request.operation);
    if (!web)
        return false;
    op = QLatin1String(web->member);
    args = fixedArguments(*web);
    for (auto it = request.form.begin(); it != request.form.end(); ++it) {
        // The model call does not receive the clientID.
        if (it.key() == QLatin1String("clientID"))
            continue;
        const QString name = argumentOf(*web, it.key());
        bool ok = false;
        const int n = it.value().toInt(&ok);
        // Both tests must pass: "abc" in an integer field reaches the model as text.
        if (Table::isIntegerArgument(name) && ok)
            args.insert(name, n);
        else
            args.insert(name, it.value());
    }
    // Inserted last, so the number from the address wins over a form field called frameID.
    args.insert(QStringLiteral("frameID"), request.frameID);
    return true;
}

QByteArray TestHttpServer::modelAnswer(const Request &request)
{
    QString op;
    QVariantMap args;
    const Table::Operation *web = Table::forWebName(request.operation);
    if (!_model || !web || !toModelCall(request, op, args))
        return R"({"msgID":10001,"result":null,"errorMessage":"unknown operation","errorID":402})";
    // Drops what the model sent earlier, such as during its construction, so that the first
    // message below belongs to this call.
    _capture->clear();
    (_model.get()->*(web->method))(args);
    // The model has to answer before its method returns; a later reply is not waited for.
    if (_capture->isEmpty())
        return R"({"msgID":10001,"result":null,"errorMessage":"no answer","errorID":402})";
    const CMessage reply = _capture->messages().first();
    // If the reply text is not a JSON object, o is empty and the answer holds only msgID.
    QJsonObject o = QJsonDocument::fromJson(reply.msg.toString().toUtf8()).object();
    o.insert(QStringLiteral("msgID"), reply.msgID);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void TestHttpServer::onData(QTcpSocket *socket)
{
    QByteArray &buffer = _buffers[socket];
    buffer += socket->readAll();
    // One read may bring part of a request or several at once; an unfinished rest stays buffered
    // for the next readyRead.
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(
                    lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing header gives 0, so the request counts as complete with an empty body.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        // The 4 is the blank line's "\r\n\r\n": with end at 100 and a length of 20, 124 bytes are
        // needed.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);

        const qsizetype q = request.target.indexOf('?');
        request.path = q < 0 ? request.target : request.target.left(q);
        request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
        request.form = parseForm(request.body);
        // /kestrum/<operation>/<frameID>.json
        const QList<QByteArray> parts = request.path.split('/');
        // /kestrum/move/7.json splits into an empty part, kestrum, move and 7.json, giving
        // operation move and frameID 7. A last part that is no number gives 0.
        if (parts.size() >= 2) {
            request.operation = QString::fromUtf8(parts.value(parts.size() - 2));
            request.frameID = QByteArray(parts.last()).replace(".json", "").toInt();
        }
        requests.append(request);
        // A request the client sends again on a fresh connection (the HTTP stack does
        // so after a reset) meets the same fault.
        if (!_faultByTarget.contains(request.target)) {
            // An aimed fault leaves the plain queue untouched. None is remembered too, so a
            // repeated address never uses up a queued fault.
            const Fault aimed = takeAimedFault(request);
            _faultByTarget.insert(request.target,
                aimed != Fault::None    ? aimed
                    : _faults.isEmpty() ? Fault::None
                                        : _faults.takeFirst());
        }
        const Fault fault = _faultByTarget.value(request.target);
        answer(socket, request, fault);
        // Once the entry is gone, buffer is a dangling reference and the loop must not touch it
        // again.
        if (!_buffers.contains(socket))
            return;
    }
}

void TestHttpServer::writeResponse(QTcpSocket *socket, int status, const QByteArray &body,
    const QByteArray &extraHeaders, qint64 declaredLength)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Other") + "\r\n";
    head += "Content-Type: application/json\r\n";
    head += "Content-Length: " + QByteArray::number(declaredLength >= 0 ? declaredLength : body.size())
        + "\r\n";
    // Extra headers must bring their own line ending, since only the closing blank line follows.
    head += extraHeaders;
    head += "\r\n";
    socket->write(head + body);
    socket->flush();
}

void TestHttpServer::answer(QTcpSocket *socket, const Request &request, Fault fault)
{
    switch (fault) {
    case Fault::Delay:
        // The model is not called until release() answers the request.
        _held.append({ socket, request });
        return;
    case Fault::NoAnswer:
        return;
    case Fault::Reset:
        _buffers.remove(socket);
        socket->abort();
        return;
    case Fault::NotJson:
        writeResponse(socket, 200, "<html>not json</html>");
        return;
    case Fault::MissingErrorID:
        writeResponse(socket, 200, R"({"msgID":10019,"result":"x","errorMessage":""})");
        return;
    case Fault::NullErrorID:
        writeResponse(socket, 200, R"({"msgID":10019,"result":"x","errorMessage":"","errorID":null})");
        return;
    case Fault::BadReplyId:
        writeResponse(socket, 200, R"({"msgID":20021,"result":"x","errorMessage":"","errorID":400})");
        return;
    case Fault::Http500:
        // The model is still called, so it has handled the operation although the client sees an
        // error status.
        writeResponse(socket, 500, modelAnswer(request));
        return;
    case Fault::Redirect:
        writeResponse(socket, 302, modelAnswer(request), "Location: " + baseUrl().toUtf8() + "elsewhere\r\n");
        return;
    case Fault::Truncated: {
        const QByteArray body = modelAnswer(request);
        // A 101-byte answer declares 101 bytes but sends 50.
        writeResponse(socket, 200, body.left(body.size() / 2), QByteArray(), body.size());
        _buffers.remove(socket);
        // Unlike abort(), this sends the pending bytes before closing.
        socket->disconnectFromHost();
        return;
    }
    case Fault::Huge: {
        const QByteArray body = modelAnswer(request);
        // JSON allows trailing spaces, so the body stays valid and only its size is unusual.
        writeResponse(socket, 200, body + QByteArray(17 * 1024 * 1024, ' '));
        return;
    }
    case Fault::TwoAnswers: {
        // The model is called once, and both responses carry the same bytes.
        const QByteArray body = modelAnswer(request);
        writeResponse(socket, 200, body);
        writeResponse(socket, 200, body);
        return;
    }
    case Fault::None:
        writeResponse(socket, 200, modelAnswer(request));
        return;
    }
}

void TestHttpServer::release()
{
    const auto held = _held;
    _held.clear();
    for (const auto &[socket, request] : held) {
        // The pointer is null once the socket has been deleted; the model is then not called for
        // that request.
        if (socket)
            writeResponse(socket, 200, modelAnswer(request));
    }
}

int TestHttpServer::distinctRequests() const
{
    QSet<QByteArray> targets;
    for (const Request &r : requests)
        targets.insert(r.target);
    return int(targets.size());
}

int TestHttpServer::modelReplies() const
{
    return _capture->count();
}

// ---- Faults aimed at one client's requests ----------------------------------------------

void TestHttpServer::aimFault(const QStringList &operations, const QMap<QString, QString> &form, Fault fault)
{
    _aims.append({ operations, form, fault });
}

TestHttpServer::Fault TestHttpServer::takeAimedFault(const Request &request)
{
    // A frame sent again carries the same path and body under a fresh address: not a new
    // request.
    int sent = 0;
    for (const Request &earlier : requests)
        sent += earlier.path == request.path && earlier.body == request.body;
    // onData has already recorded this request, so a count of 1 means it is new. Returning None
    // for a repeat lets onData turn to the plain queue.
    if (sent > 1)
        return Fault::None;
    for (qsizetype i = 0; i < _aims.size(); ++i) {
        const Aim &aim = _aims.at(i);
        if (!aim.operations.contains(request.operation))
            continue;
        bool matches = true;
        // An absent form field reads as empty, so an aim with an empty value matches it; an aim
        // without fields matches on the operation alone.
        for (auto it = aim.form.begin(); it != aim.form.end() && matches; ++it)
            matches = request.form.value(it.key()) == it.value();
        if (!matches)
            continue;
        // Copied first because removeAt invalidates the aim reference.
        const Fault fault = aim.fault;
        _aims.removeAt(i);
        emit aimedFaultMet(request, fault);
        return fault;
    }
    return Fault::None;
}
