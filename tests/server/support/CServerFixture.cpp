/*
 * Gives each test a fresh model by resetting the state the server class shares statically,
 * installing the test's clock, hook and directories, and only then building the model. Replies
 * arrive in the capturing engine: start waits for one on the event loop, while call expects it as
 * soon as the operation returns. registerUser builds on call, and scalar and exec go round the
 * model to the shared database connection, so they need start first.
 */
#include "CServerFixture.h"

#include "CAuthModel.h"
#include "CClientMessage.h"
#include "CServerQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <sodium.h>

void CServerFixture::SetUp()
{
    // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs, with
    // `_model` null.
    ASSERT_TRUE(_storage.isValid());
    ASSERT_TRUE(_appDir.isValid());
    CEngineServerModelLocal::resetShared();
    _now = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0), Qt::UTC);
    // The lambda reads `_now` at each call, so advance takes effect at once. It captures the
    // fixture, which is why TearDown replaces it with an empty function.
    CEngineServerModelLocal::setClock([this] { return _now; });
    CEngineServerModelLocal::setQuitHook([this](int delay) {
        ++_quitCalls;
        _quitDelay = delay;
    });
    CEngineServerModelLocal::setApplicationDir(_appDir.path());
    CEngineServerModelLocal::setSalt(CEngineServerModelLocal::DEFAULT_SALT);
    CEngineServerModelLocal::setPasswordHashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    _model = std::make_unique<CEngineServerModelLocal>(&_engine);
}

void CServerFixture::TearDown()
{
    _model.reset();
    CEngineServerModelLocal::resetShared();
    CEngineServerModelLocal::setClock({});
}

void CServerFixture::writeRoster(const QString &xml)
{
    QFile file(QDir(_appDir.path()).filePath(QStringLiteral("npc.xml")));
    if (xml.isEmpty()) {
        file.remove();
        return;
    }
    // ASSERT leaves only this function: a start that called it still goes on to init.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml.toUtf8());
}

bool CServerFixture::waitForMessage(CCapturingEngine &engine)
{
    QElapsedTimer guard;
    guard.start();
    // Without a message the loop gives up after ten seconds and returns false.
    while (engine.isEmpty() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !engine.isEmpty();
}

CReplyText CServerFixture::start(const QString &npcXml)
{
    // Empty text leaves a roster written earlier in place; only writeRoster itself removes the
    // file.
    if (!npcXml.isEmpty())
        writeRoster(npcXml);
    // An old message would end the wait before init has answered.
    _engine.clear();
    _model->init({ { "pathLocalStorage", _storage.path() }, { "frameID", 7 } });
    EXPECT_TRUE(waitForMessage(_engine));
    // EXPECT does not stop the function, so an empty engine must be caught before take.
    if (_engine.isEmpty())
        return CReplyText();
    const CMessage m = _engine.take();
    EXPECT_EQ(m.msgID, CClientMessage::MSG_ENGINE_INITED);
    EXPECT_EQ(m.frameID, 7);
    return CReplyText::read(m.msg);
}

CMessage CServerFixture::call(CEngineServerModelLocal &model, CCapturingEngine &engine,
    void (CEngineServerModelLocal::*op)(const QVariantMap &), const QVariantMap &data)
{
    // Cleared first so that the count covers this operation alone. No event loop runs before the
    // check, so a reply posted for later counts as missing.
    engine.clear();
    (model.*op)(data);
    EXPECT_EQ(engine.count(), 1) << "an operation answers exactly once";
    return engine.isEmpty() ? CMessage{} : engine.last();
}

CMessage CServerFixture::call(
    void (CEngineServerModelLocal::*op)(const QVariantMap &), const QVariantMap &data)
{
    return call(*_model, _engine, op, data);
}

CServerFixture::Account CServerFixture::registerUser(
    const QString &login, const QString &password, const QString &fullName)
{
    const CMessage m = call(&CEngineServerModelLocal::doRegistry,
        { { "login", login }, { "password", password }, { "fullName", fullName.isEmpty() ? login : fullName },
            { "frameID", 0 } });
    const CReplyText reply = CReplyText::read(m.msg);
    EXPECT_EQ(reply.errorID(), 400) << reply.errorMessage().toStdString();
    const CAuthModel auth = CAuthModel::createFromString(loginOf(reply).value("auth").toString());
    return { auth.id, auth.hid };
}

// Gives the first column of the first row, or an invalid QVariant when there is none, so balance
// reads 0 for an unknown user. Bind names include their colon.
QVariant CServerFixture::scalar(const QString &sql, const QVariantMap &binds)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    EXPECT_TRUE(q.exec()) << q.errorText().toStdString();
    return q.next() ? q.value(0) : QVariant();
}

void CServerFixture::exec(const QString &sql, const QVariantMap &binds)
{
    CServerQuery q(CEngineServerModelLocal::db(), sql);
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bind(it.key(), it.value());
    EXPECT_TRUE(q.exec()) << q.errorText().toStdString() << " in " << sql.toStdString();
}

QJsonObject loginOf(const CReplyText &reply)
{
    return reply.result().toObject();
}
