#pragma once

#include "ISerializedObject.h"

#include <QDateTime>
#include <QString>

// One chat message. Text: {id, uid, name, avatar, message, time} with time as a UTC date
// text in whole seconds.
class CChatMessageEntity : public ISerializedObject
{
public:
    CChatMessageEntity();

    QString serialize() const override;
    void restore(const QString &text) override;

    // Higher for every later stored message.
    int id = 0;
    // The sender's user id.
    int uid = 0;
    // The sender's name, a localised text.
    QString name;
    QString avatar;
    QString message;
    QDateTime time;
};
