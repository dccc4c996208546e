#pragma once

#include <QString>

// The resource package the build writes, loaded once per test process with its fonts
// registered and the shared pictures of the card, avatar and shuffling views bound the
// way the shell binds them at start-up. False when the package has not been built.
bool loadTablePackage();

QString tablePackagePath();
