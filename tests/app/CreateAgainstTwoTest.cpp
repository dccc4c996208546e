// A whole game against two computer opponents through the window, to the rating and the
// profile (each count in a test of its own, so the three run side by side).
#include "support/WholeGame.h"

#include <gtest/gtest.h>

TEST(CreateAgainstTwoTest, PlaysToTheRatingAndTheProfileAgreesWithTheRules)
{
    playWholeGameAgainst(2);
}
