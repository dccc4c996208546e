#include "AndroidPermissionsEvent.h"

#include <QStringList>

AndroidPermissionsEvent::AndroidPermissionsEvent(const QString &type, const QString &data)
    : _type(type)
    , _data(data)
{
    if (type != REQUEST_PERMISSIONS_RESULT)
        return;
    // Words in pairs, name then value; an unpaired last word is ignored.
    const QStringList words = data.split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < words.size(); i += 2)
        _permissions.insert(words.at(i), words.at(i + 1) == QLatin1String("1"));
}
