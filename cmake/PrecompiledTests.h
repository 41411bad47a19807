// The test executables' precompiled headers: the library set plus GoogleTest.
#pragma once
#include "Precompiled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
