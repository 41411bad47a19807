#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; keep the console for warnings and worse.
    haulage::Log::SetLevel(haulage::LogLevel::Warn);
    return RUN_ALL_TESTS();
}
