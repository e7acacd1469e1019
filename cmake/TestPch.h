// GoogleTest and gMock for the test executables, precompiled once with the standard headers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
