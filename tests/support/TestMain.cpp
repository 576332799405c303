#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The capture still records every line; echoing them would bury the test report.
  engine::Log::setEcho(false);
  return RUN_ALL_TESTS();
}
