#pragma once

#include "CGameUserEntity.h"

// The signed-in user with the session token. Text: the nine user keys, then hid and
// remained (timeBalanceRemained).
class CAuthModel : public CGameUserEntity
{
public:
    CAuthModel() = default;

    static CAuthModel createFromString(const QString &text);

    QString serialize() const override;
    void restore(const QString &text) override;

    // The session token; empty when signed out. Never log it.
    QString hid;
    // Seconds until the next coin top-up.
    int timeBalanceRemained = 0;
};
