/*
 * Copies values from a variant map into typed fields. The take methods all go through valueToTake,
 * which screens the value and notes the key, so a field is written only for a key that passed.
 */
#include "CStyleRecord.h"

bool CStyleRecord::isSetValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return !value.toString().isEmpty();
    default:
        break;
    }
    // Numbers are left to this test; a value with no numeric form, such as a list, counts as set.
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    return !numeric || number != 0;
}

QVariant CStyleRecord::valueToTake(const char *key)
{
    const QVariant value = _record.value(QLatin1String(key));
    if (!isSetValue(value))
        return QVariant();
    _taken.append(QLatin1String(key));
    return value;
}

void CStyleRecord::takeColor(const char *key, uint &field)
{
    // 0xFF4080C0 is stored as 0x4080C0. The zero test sees the whole value, so 0x1000000 passes it
    // and is stored as 0.
    if (const QVariant value = valueToTake(key); value.isValid())
        field = uint(value.toLongLong()) & 0xFFFFFF;
}

void CStyleRecord::take(const char *key, QString &field)
{
    if (const QVariant value = valueToTake(key); value.isValid())
        field = value.toString();
}

void CStyleRecord::take(const char *key, qreal &field)
{
    if (const QVariant value = valueToTake(key); value.isValid())
        field = value.toDouble();
}

void CStyleRecord::take(const char *key, bool &field)
{
    if (const QVariant value = valueToTake(key); value.isValid())
        field = value.toBool();
}
