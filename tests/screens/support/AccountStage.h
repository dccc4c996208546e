#pragma once

#include "ScreenStage.h"

// The screens' stage with what the account and settings screens' tests add: keys typed
// into the focused field, any alphabet, one key per character, and a count of clicks.
class AccountStage : public ScreenStage
{
public:
    AccountStage();

    // The string table and the picture words of a language ("ru" or "en").
    static void useLanguage(const QString &langID) { ScreenPackage::useLanguage(langID); }

    void type(const QString &text);
    void key(int key);
    // Click sounds asked for so far.
    int clicks() const;
};
