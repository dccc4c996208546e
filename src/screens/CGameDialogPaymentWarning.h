#pragma once

#include "CDialogTwoForms.h"

// The entrance fee against the person's coins, before a game is created or joined: when
// the balance covers the fee it asks whether to go on (No / Yes), otherwise it only says
// so (OK). Every number of the message is red.
class CGameDialogPaymentWarning : public CDialogTwoForms
{
    Q_OBJECT
public:
    explicit CGameDialogPaymentWarning(QGraphicsItem *parent = nullptr);

    // Fills the form that fits and shows the dialog. Yes reports the creation or the join,
    // No the cancel, OK the close.
    void show(int fee, int balance, bool creating);
};
