#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Takes the keys of one style record into a widget's style, by the rule the edit field
// and the combo box share: a key counts only when it holds a value other than 0, false,
// null or "". Such a value cannot be set through a record (a text colour of 0 stays as it
// was), and every other key leaves its field alone.
class CStyleRecord
{
public:
    explicit CStyleRecord(const QVariantMap &record)
        : _record(record)
    {
    }

    // Colours are 24-bit RGB integers; anything above the low 24 bits is dropped.
    void takeColor(const char *key, uint &field);
    void take(const char *key, QString &field);
    void take(const char *key, qreal &field);
    void take(const char *key, bool &field);

    // The names of the keys taken so far, in the order they were taken.
    const QStringList &taken() const { return _taken; }

    // True for a value that a style record may set: present, and not 0, false, null or "".
    static bool isSetValue(const QVariant &value);

private:
    // The key's value when it is one to take (and the key is then noted as taken),
    // otherwise an invalid variant.
    QVariant valueToTake(const char *key);

    QVariantMap _record;
    QStringList _taken;
};
