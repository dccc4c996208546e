/*
 * Gives the client's areas shared access to the signed-in user, the display and the busy state,
 * and converts reply results into text, objects or games. The accessors and screen calls tolerate
 * a missing auth or display by giving empty values or doing nothing. disableForRequest() and
 * enableAfterRequest() work as a pair around a request, through the screen remembered in
 * _disabled.
 */
#include "CClientContext.h"

#include "CAuthManager.h"
#include "CClientDisplay.h"
#include "CGameScreenObject.h"
#include "CGameTools.h"
#include "CMain.h"

#include <QJsonArray>
#include <QJsonDocument>

QString CClientContext::hid() const
{
    return auth ? auth->user().hid : QString();
}

int CClientContext::userID() const
{
    return auth ? auth->user().id : 0;
}

bool CClientContext::signedIn() const
{
    return auth && auth->signUp();
}

QString CClientContext::currentName() const
{
    return display ? display->currentName() : QString();
}

void CClientContext::changeScreen(const QString &name) const
{
    if (display)
        display->changeScreen(name);
}

void CClientContext::showMessage(int preset) const
{
    if (display)
        display->showMessage(preset);
}

void CClientContext::showSpinner(bool visible)
{
    CMain::setPreloader(visible);
}

void CClientContext::disableForRequest()
{
    _disabled = display ? display->current() : nullptr;
    if (_disabled)
        _disabled->setEnabled(false);
}

void CClientContext::enableAfterRequest()
{
    // Only the screen that was disabled is enabled again, and only while it is still the current
    // one; a screen that came up meanwhile keeps its own state.
    if (_disabled && display && display->current() == _disabled)
        _disabled->setEnabled(true);
    _disabled = nullptr;
}

QString CClientContext::resultText(const QJsonValue &result)
{
    // A string is passed on as it is, without JSON quotes, while objects and arrays become compact
    // JSON. A number, a boolean or null gives an empty text.
    if (result.isString())
        return result.toString();
    if (result.isObject())
        return QString::fromUtf8(QJsonDocument(result.toObject()).toJson(QJsonDocument::Compact));
    if (result.isArray())
        return QString::fromUtf8(QJsonDocument(result.toArray()).toJson(QJsonDocument::Compact));
    return QString();
}

QJsonObject CClientContext::resultObject(const QJsonValue &result)
{
    if (result.isObject())
        return result.toObject();
    // A result that is neither an object nor a string, such as an array or null, gives an empty
    // object.
    QJsonObject object;
    if (result.isString())
        CGameTools::readObject(result.toString(), object);
    return object;
}

bool CClientContext::readGame(const QString &text, int viewer, CGameModel &out)
{
    QJsonObject object;
    if (!CGameTools::readObject(text, object))
        return false;
    // A text that breaks off would leave a half-filled record; only one that carries
    // every field of a game, with a game id, is taken.
    for (const char *key : { "gameID", "ownerID", "callerID", "distributorID", "status", "actionID",
             "firstCall", "pack", "players", "desktop" })
        if (!object.contains(QLatin1String(key)))
            return false;
    // The id must be a JSON number: "gameID": "12" is refused, "gameID": 12 passes.
    if (!object.value(QStringLiteral("gameID")).isDouble())
        return false;
    // Restored into a separate record, so the caller's game is left unchanged on every path that
    // returns false.
    CGameModel fresh;
    fresh.restore(text, viewer);
    if (fresh.gameID() == 0)
        return false;
    out = std::move(fresh);
    return true;
}
