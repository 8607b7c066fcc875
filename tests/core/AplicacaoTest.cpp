/*
 * Pins the version text, so a new version must edit this test.
 */
#include <gtest/gtest.h>

#include "uAplicacao.h"

TEST(Aplicacao, VersionIsTheFixedText)
{
    EXPECT_EQ(getApplicationVersion(), "19.2.1");
}
