/*
 * Holds one empty test, which passes once the test program builds.
 */
#include <gtest/gtest.h>
TEST(Menu, Builds) {}
