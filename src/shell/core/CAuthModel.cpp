/*
 * Writes the signed-in user as JSON text and reads it back, adding two keys to those the base
 * class handles.
 */
#include "CAuthModel.h"

#include "CGameTools.h"
#include "CJsonWriter.h"

CAuthModel CAuthModel::createFromString(const QString &text)
{
    CAuthModel model;
    model.restore(text);
    return model;
}

QString CAuthModel::serialize() const
{
    CJsonWriter writer;
    writeUserKeys(writer);
    writer.add("hid", hid).add("remained", timeBalanceRemained);
    return writer.text();
}

void CAuthModel::restore(const QString &text)
{
    QJsonObject o;
    if (!CGameTools::readObject(text, o))
        return;
    // Reached only with a readable object; a missing key gives 0 or an empty text.
    timeBalanceRemained = o.value("remained").toInt();
    hid = o.value("hid").toString();
    readUserKeys(o);
}
