// A whole game against one computer opponent through the window, to the rating and the
// profile (each count in a test of its own, so the three run side by side).
#include "support/WholeGame.h"

#include <gtest/gtest.h>

TEST(CreateAgainstOneTest, PlaysToTheRatingAndTheProfileAgreesWithTheRules)
{
    playWholeGameAgainst(1);
}
