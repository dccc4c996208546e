#include "CHandFanTables.h"

#include <algorithm>
#include <cmath>

namespace {

using Row = QList<int>;

// Rows 0 to 8, shared where the layout is the same in both orientations.
const Row ANGLES[9] = { {}, { 0 }, { -3, 3 }, { -6, 0, 6 }, { -8, -3, 3, 8 }, { -10, -5, 0, 5, 10 },
    { -13, -8, -3, 3, 8, 13 }, { -15, -10, -5, 0, 5, 10, 15 }, { -18, -13, -8, -3, 3, 8, 13, 18 } };
const Row X_H[9] = { {}, { 0 }, { -25, 25 }, { -55, 0, 55 }, { -75, -25, 25, 75 }, { -90, -45, 0, 45, 90 },
    { -124, -74, -24, 26, 76, 126 }, { -135, -90, -45, 0, 45, 90, 135 },
    { -174, -124, -74, -24, 26, 76, 126, 176 } };
const Row Y_H[9] = { {}, { 0 }, { 2, 0 }, { 6, 0, 1 }, { 9, 2, 0, 2 }, { 12, 4, 0, 0, 4 },
    { 21, 9, 2, 0, 2, 9 }, { 24, 12, 4, 0, 0, 4, 12 }, { 38, 21, 9, 2, 0, 2, 9, 21 } };
const Row X_V[9] = { {}, { 0 }, { -25, 25 }, { -55, 0, 55 }, { -75, -25, 25, 75 }, { -90, -45, 0, 45, 90 },
    { -99, -59, -19, 21, 61, 101 }, { -104, -69, -34, 1, 36, 71, 106 },
    { -104, -74, -44, -14, 16, 46, 76, 106 } };
const Row Y_V[9] = { {}, { 0 }, { 2, 0 }, { 6, 0, 1 }, { 9, 2, 0, 2 }, { 12, 4, 0, 0, 4 },
    { 19, 9, 2, 0, 2, 8 }, { 23, 12, 4, 0, 0, 4, 11 }, { 26, 15, 7, 2, 0, 2, 7, 15 } };

// Rows that stand as they are.
const Row ANGLES_10_H = { -14, -11, -8, -5, -2, 2, 5, 8, 11, 14 };
const Row X_10_H = { -135, -105, -75, -45, -15, 15, 45, 75, 105, 135 };
const Row Y_10_H = { 22, 14, 8, 4, 1, 0, 1, 3, 7, 13 };
const Row ANGLES_10_V = { -15, -12, -10, -7, -4, 0, 3, 6, 9, 12 };
const Row Y_36_H = { 40, 36, 32, 28, 24, 20, 16, 13, 10, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7,
    8, 9, 10, 11, 13, 15, 17, 20, 23 };

// From first, by step, n values.
Row run(int first, int step, int n)
{
    Row row;
    for (int i = 0; i < n; ++i)
        row.append(first + i * step);
    return row;
}

Row concat(Row a, const Row &b)
{
    a.append(b);
    return a;
}

// Angles of rows 9 to 36 in the horizontal seats.
Row horizontalAngles(int n)
{
    switch (n) {
    case 9:
        return run(-16, 4, 9);
    case 10:
        return ANGLES_10_H;
    case 11:
        return run(-15, 3, 11);
    case 12: // -2 to 2 where the angles pass 0
        return concat(run(-17, 3, 6), run(2, 3, 6));
    case 13:
        return run(-18, 3, 13);
    default:
        break;
    }
    if (n <= 18) {
        // A step of 3 ending at 0, steps of 2 elsewhere.
        const int left = n / 2;
        const int right = n - left - 1;
        return concat(concat(run(-(3 + 2 * (left - 1)), 2, left), { 0 }), run(2, 2, right));
    }
    if (n <= 20) {
        const int left = n / 2;
        return run(-2 * left, 2, n);
    }
    // Steps of 1, -1 to 1 where they pass 0.
    const int left = (n + 1) / 2 + (n - 20) / 8;
    return concat(run(-left, 1, left), run(1, 1, n - left));
}

Row verticalAngles(int n)
{
    switch (n) {
    case 9:
        return run(-18, 4, 9);
    case 10:
        return ANGLES_10_V;
    case 11:
        return run(-17, 3, 11);
    case 12: // one step of 4 from -4 to 0
        return concat(run(-19, 3, 6), run(0, 3, 6));
    default:
        return horizontalAngles(n);
    }
}

int horizontalSpacing(int n)
{
    if (n == 9)
        return 35;
    if (n == 10 || n == 12)
        return 30;
    if (n <= 14)
        return 25;
    if (n <= 18)
        return 20;
    if (n <= 20)
        return 16;
    if (n <= 26)
        return 14;
    if (n <= 28)
        return 13;
    if (n == 29)
        return 12;
    return 10;
}

int verticalSpacing(int n)
{
    if (n == 9)
        return 25;
    if (n <= 12)
        return 20;
    if (n <= 15)
        return 15;
    if (n <= 23)
        return 10;
    if (n <= 28)
        return 8;
    if (n <= 32)
        return 7;
    return 6;
}

// Even spacing, centred on 0 (the odd unit of the span on the right).
Row spaced(int n, int spacing)
{
    return run(-((n - 1) * spacing / 2), spacing, n);
}

Row horizontalX(int n)
{
    if (n == 10)
        return X_10_H;
    if (n == 36) // steps of 10, one of 11 after 15
        return concat(run(-175, 10, 20), run(26, 10, 16));
    return spaced(n, horizontalSpacing(n));
}

Row verticalX(int n)
{
    if (n == 32) // steps of 7, one of 6 and one of 8
    {
        Row row = spaced(n, 7);
        for (int i = 8; i < n; ++i)
            row[i] -= 1;
        for (int i = 24; i < n; ++i)
            row[i] += 1;
        return row;
    }
    return spaced(n, verticalSpacing(n));
}

// The drop of each card's top edge that puts the centres on the arc: a card turned left
// about its corner lifts its centre, so it stands lower; one turned right stands higher.
Row arcY(const Row &angles)
{
    const int n = int(angles.size());
    const double middle = (angles[(n - 1) / 2] + angles[n / 2]) / 2.0;
    Row row;
    for (int a : angles) {
        const double d = a - middle;
        row.append(std::clamp(int(std::lround(0.0885 * d * d - 0.2 * d)), 0, 40));
    }
    return row;
}

CHandFanTables build(bool vertical)
{
    CHandFanTables t;
    for (int n = 0; n <= CHandFanTables::MAX_CARDS; ++n) {
        if (n <= 8) {
            t.ang.append(ANGLES[n]);
            t.cx.append(vertical ? X_V[n] : X_H[n]);
            t.cy.append(vertical ? Y_V[n] : Y_H[n]);
            continue;
        }
        const Row angles = vertical ? verticalAngles(n) : horizontalAngles(n);
        t.ang.append(angles);
        t.cx.append(vertical ? verticalX(n) : horizontalX(n));
        if (!vertical && n == 10)
            t.cy.append(Y_10_H);
        else if (!vertical && n == 36)
            t.cy.append(Y_36_H);
        else
            t.cy.append(arcY(angles));
    }
    return t;
}

} // namespace

const CHandFanTables &CHandFanTables::horizontal()
{
    static const CHandFanTables tables = build(false);
    return tables;
}

const CHandFanTables &CHandFanTables::vertical()
{
    static const CHandFanTables tables = build(true);
    return tables;
}
