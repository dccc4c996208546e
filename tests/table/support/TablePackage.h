#pragma once

#include <QString>
#include <gtest/gtest.h>

// The resource package the build writes, loaded once per test process with its fonts
// registered and the shared pictures of the card, avatar and shuffling views bound the
// way the shell binds them at start-up. False when the package has not been built.
bool loadTablePackage();

QString tablePackagePath();

// A test of the table's views on the package: skipped when the package is not built, on
// virtual time, and what the views left for deferred deletion goes at its end.
class TablePackageTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};
