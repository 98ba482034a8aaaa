// What tests precompile on top of Precompiled.h.
#define GTEST_HAS_PTHREAD 1 // as its pkg-config file says
#include <gmock/gmock.h>
#include <gtest/gtest.h>
