#pragma once
// Compares screen images. On a mismatch the actual image is written beside the reference
// (NAME.actual.png) and the first differing dot is reported with x, y, expected and actual colour.
// YARVO_UPDATE_REFS=1 writes a missing or different reference from the actual image instead.
#include <gtest/gtest.h>

#include <string>

::testing::AssertionResult screen_matches(const std::string& reference_path,
                                          const std::string& actual_path);
// The reference images kept in the repository: tests/e2e/refs/<machine>/<name>.png
std::string reference_image(const std::string& name);
