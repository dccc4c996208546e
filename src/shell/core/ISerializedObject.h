#pragma once

#include <QString>

// A record with a text form. restore of a text that is not JSON changes nothing; a
// failure part-way keeps the fields set before it.
class ISerializedObject
{
public:
    virtual ~ISerializedObject() = default;
    virtual QString serialize() const = 0;
    virtual void restore(const QString &text) = 0;
};
