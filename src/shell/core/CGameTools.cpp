/*
 * Converts between texts and lists, and reads JSON objects by two routes. FlatReader passes over
 * the text with one shared position, _pos, and refuses what it does not handle itself; a refusal
 * means "ask the parser", not "bad text". readFlat stops at that refusal, readObject goes on to
 * parseObject, and parseObject uses Qt's parser alone. The caller's object is assigned only on
 * success, so a failed read leaves its old contents.
 */
#include "CGameTools.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

QString CGameTools::serializeAoI(const QList<int> &list, const QString &sep)
{
    QStringList texts;
    texts.reserve(list.size());
    for (int v : list)
        texts << QString::number(v);
    // An empty separator would run the numbers together, 1 and 12 as 112, so the default replaces
    // it. parseAoI makes the same choice, which keeps the two in step.
    return texts.join(sep.isEmpty() ? SEPARATOR_ITEMS : sep);
}

QList<int> CGameTools::parseAoI(const QString &text, const QString &sep)
{
    QList<int> out;
    for (const QString &part : splitList(text, sep.isEmpty() ? SEPARATOR_ITEMS : sep)) {
        bool ok = false;
        const int v = part.toInt(&ok);
        // Parts that are not int numbers are dropped: "1|x|3" gives 1 and 3, so positions in the
        // result may differ from those in the text.
        if (ok)
            out << v;
    }
    return out;
}

QStringList CGameTools::splitList(const QString &text, const QString &sep)
{
    // Splitting an empty string would give one empty part, and an empty hand would come back as
    // one empty card.
    if (text.isEmpty())
        return QStringList();
    return text.split(sep);
}

namespace {

// Record texts are flat objects whose nested records travel as escaped strings, and the
// JSON parser builds every escaped string one character at a time. The texts our writer
// makes (compact, no duplicate keys, strings, integers, plain decimals, true, false, null)
// are read here directly; any other text returns false and goes to the parser, so the
// result is always the parser's.
class FlatReader
{
public:
    // The view doesn't own the text, so the string must outlive the reader.
    explicit FlatReader(QStringView text)
        : _text(text)
    {
    }

    bool read(CGameTools::FlatObject &object)
    {
        CGameTools::FlatObject out;
        if (!take(u'{'))
            return false;
        if (!take(u'}')) {
            // A comma must be followed by another member: after a trailing comma readString finds
            // no quote and the read fails.
            do {
                QString key;
                CGameTools::FlatValue value;
                if (!readString(key) || !take(u':') || !readValue(value))
                    return false;
                for (const auto &member : out.members)
                    if (member.first == key)
                        return false; // duplicate keys: left to the parser
                out.members.append({ key, value });
            } while (take(u','));
            if (!take(u'}'))
                return false;
        }
        // Anything after the closing brace, even a newline, is refused here and left to the
        // parser.
        if (_pos != _text.size())
            return false;
        object = out;
        return true;
    }

    bool read(QJsonObject &object)
    {
        CGameTools::FlatObject flat;
        if (!read(flat))
            return false;
        QJsonObject out;
        for (const auto &[key, value] : flat.members) {
            switch (value.kind) {
            case CGameTools::FlatValue::Null:
                out.insert(key, QJsonValue(QJsonValue::Null));
                break;
            case CGameTools::FlatValue::Bool:
                out.insert(key, QJsonValue(value.flag));
                break;
            case CGameTools::FlatValue::Integer:
                out.insert(key, QJsonValue(value.integer));
                break;
            case CGameTools::FlatValue::Double:
                out.insert(key, QJsonValue(value.real));
                break;
            case CGameTools::FlatValue::String:
                out.insert(key, QJsonValue(value.text));
                break;
            // readValue sets a kind whenever it returns true, so this case only completes the
            // switch.
            case CGameTools::FlatValue::Undefined:
                return false;
            }
        }
        object = out;
        return true;
    }

private:
    // The position moves only on a match, so a failed take can serve as a test for an optional
    // character, such as a minus sign or a decimal point.
    bool take(char16_t c)
    {
        if (_pos >= _text.size() || _text[_pos].unicode() != c)
            return false;
        ++_pos;
        return true;
    }

    bool takeWord(QLatin1String word) { return CGameTools::takeLiteral(_text, _pos, word); }

    static int hexDigit(char16_t c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Works in two passes: the first finds the closing quote and notes whether there are escapes,
    // the second decodes them. A string without escapes is copied in one go.
    bool readString(QString &out)
    {
        if (!take(u'"'))
            return false;
        const qsizetype start = _pos;
        bool escaped = false;
        for (;; ++_pos) {
            if (_pos >= _text.size())
                return false;
            const char16_t c = _text[_pos].unicode();
            // Raw control characters are not JSON; lone surrogates would not survive the
            // parser's UTF-8 round trip unchanged.
            if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF))
                return false;
            if (c == '"')
                break;
            // The character after a backslash is stepped over, so an escaped quote doesn't end the
            // string. Whether the escape is a known one is tested in the second pass.
            if (c == '\\') {
                escaped = true;
                ++_pos;
                if (_pos >= _text.size())
                    return false;
            }
        }
        const QStringView body = _text.mid(start, _pos - start);
        ++_pos;
        if (!escaped) {
            out = body.toString();
            return true;
        }
        // Decoding never lengthens the text, since an escape of two or six characters becomes one,
        // so a buffer of the body's length is enough.
        out = QString(body.size(), Qt::Uninitialized);
        QChar *o = out.data();
        for (qsizetype i = 0; i < body.size(); ++i) {
            const char16_t c = body[i].unicode();
            if (c != '\\') {
                *o++ = QChar(c);
                continue;
            }
            // The first pass made sure that a character follows each backslash, so this index
            // stays inside the body.
            const char16_t e = body[++i].unicode();
            switch (e) {
            case '"':
                *o++ = QLatin1Char('"');
                break;
            case '\\':
                *o++ = QLatin1Char('\\');
                break;
            case '/':
                *o++ = QLatin1Char('/');
                break;
            case 'b':
                *o++ = QLatin1Char('\b');
                break;
            case 'f':
                *o++ = QLatin1Char('\f');
                break;
            case 'n':
                *o++ = QLatin1Char('\n');
                break;
            case 'r':
                *o++ = QLatin1Char('\r');
                break;
            case 't':
                *o++ = QLatin1Char('\t');
                break;
            case 'u': {
                if (i + 4 >= body.size())
                    return false;
                int code = 0;
                for (int k = 1; k <= 4; ++k) {
                    const int d = hexDigit(body[i + k].unicode());
                    if (d < 0)
                        return false;
                    code = code * 16 + d;
                }
                if (code >= 0xD800 && code <= 0xDFFF)
                    return false; // surrogate escapes: left to the parser
                *o++ = QChar(char16_t(code));
                // Leaves i on the last digit; the loop's own step then moves past it.
                i += 4;
                break;
            }
            default:
                return false;
            }
        }
        // Cuts off the unused, uninitialized tail: the three characters a\n leave two.
        out.truncate(o - out.constData());
        return true;
    }

    bool readNumber(CGameTools::FlatValue &value)
    {
        const qsizetype start = _pos;
        // The sign is optional, so the result is ignored. The digits are counted from behind it,
        // which lets the leading-zero test work for negative numbers too.
        take(u'-');
        const qsizetype digits = _pos;
        // isDigit also accepts digits of other scripts, so the range test limits it to ASCII.
        while (_pos < _text.size() && _text[_pos].isDigit() && _text[_pos].unicode() < 0x80)
            ++_pos;
        const qsizetype intDigits = _pos - digits;
        // Up to 15 digits fit qint64 and are also exact in a double, so both routes give the same
        // number. A lone 0 passes, but 05 is refused.
        if (intDigits == 0 || intDigits > 15 || (intDigits > 1 && _text[digits] == QLatin1Char('0')))
            return false;
        bool fraction = false;
        if (take(u'.')) {
            const qsizetype from = _pos;
            while (_pos < _text.size() && _text[_pos].unicode() >= '0' && _text[_pos].unicode() <= '9')
                ++_pos;
            // A point needs at least one digit after it, so "1." is refused, as is a fraction of
            // more than 17 digits.
            if (_pos == from || _pos - from > 17)
                return false;
            fraction = true;
        }
        if (_pos < _text.size() && (_text[_pos] == QLatin1Char('e') || _text[_pos] == QLatin1Char('E')))
            return false; // exponents: left to the parser
        const QByteArray number = _text.mid(start, _pos - start).toLatin1();
        bool ok = false;
        if (!fraction) {
            const qint64 n = number.toLongLong(&ok);
            if (!ok)
                return false;
            value.kind = CGameTools::FlatValue::Integer;
            value.integer = n;
            return true;
        }
        // QByteArray converts in the C locale, so the point is the decimal sign whatever the
        // user's settings.
        const double d = number.toDouble(&ok);
        if (!ok)
            return false;
        value.kind = CGameTools::FlatValue::Double;
        value.real = d;
        return true;
    }

    bool readValue(CGameTools::FlatValue &value)
    {
        if (_pos >= _text.size())
            return false;
        const char16_t c = _text[_pos].unicode();
        if (c == '"') {
            value.kind = CGameTools::FlatValue::String;
            return readString(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return readNumber(value);
        if (takeWord(QLatin1String("true"))) {
            value.kind = CGameTools::FlatValue::Bool;
            value.flag = true;
        } else if (takeWord(QLatin1String("false"))) {
            value.kind = CGameTools::FlatValue::Bool;
        } else if (takeWord(QLatin1String("null"))) {
            value.kind = CGameTools::FlatValue::Null;
        } else {
            // Nested objects and arrays end here too, which sends the whole text to the parser.
            return false;
        }
        return true;
    }

    QStringView _text;
    qsizetype _pos = 0;
};

} // namespace

// For an integer, the cast to int and back reveals overflow: 4294967297 becomes 1, which differs,
// so the result is 0.
int CGameTools::FlatValue::toInt() const
{
    // As QJsonValue::toInt(): only a whole number inside int's range, else 0.
    if (kind == Integer)
        return qint64(int(integer)) == integer ? int(integer) : 0;
    // The range is tested before the cast because converting a double outside int's range is
    // undefined. 3.0 gives 3, while 3.5 fails the last comparison and gives 0.
    if (kind == Double && real >= double(std::numeric_limits<int>::min())
        && real <= double(std::numeric_limits<int>::max()) && double(int(real)) == real)
        return int(real);
    return 0;
}

const CGameTools::FlatValue &CGameTools::FlatObject::value(QLatin1String key) const
{
    // Being static, it can be returned by reference for a missing key. A reference to a found
    // value is good only while the object and its member list stay unchanged.
    static const FlatValue undefined;
    for (const auto &member : members)
        if (member.first == key)
            return member.second;
    return undefined;
}

bool CGameTools::readFlat(const QString &text, FlatObject &object)
{
    return FlatReader(text).read(object);
}

bool CGameTools::readObject(const QString &text, QJsonObject &object)
{
    // The parser runs only when the fast reader has refused the text.
    return FlatReader(text).read(object) || parseObject(text, object);
}

bool CGameTools::parseObject(const QString &text, QJsonObject &object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A top-level array parses without error but is not a record, so the kind is tested as well.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    object = doc.object();
    return true;
}
