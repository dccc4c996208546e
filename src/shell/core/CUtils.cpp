/*
 * Forwards the random calls to one CRandom shared by the whole process, and picks Russian plural
 * forms.
 */
#include "CUtils.h"

#include "CRandom.h"

namespace {

CRandom &source()
{
    static CRandom s;
    return s;
}

} // namespace

std::uint64_t CUtils::next()
{
    return source().next();
}

double CUtils::random()
{
    return source().random();
}

void CUtils::setSeed(quint64 seed)
{
    source().setSeed(seed);
}

void CUtils::randomizeSeed()
{
    source().randomizeSeed();
}

int CUtils::irandom(int n)
{
    return source().irandom(n);
}

QString CUtils::nstr(int n, const QString &one, const QString &few, const QString &many)
{
    // Widen before abs: |INT_MIN| does not fit an int.
    const qint64 a = (n < 0 ? -static_cast<qint64>(n) : static_cast<qint64>(n)) % 100;
    // Tested before the last digit: 112 leaves 12 and so gives "many", though its last digit 2
    // alone would give "few".
    if (a >= 11 && a <= 19)
        return many;
    switch (a % 10) {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}
