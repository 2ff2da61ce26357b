#pragma once
// Test fixture that puts every global of the program back to its start-up
// state before and after each test: the race, the error log, the options,
// the prompt and the window seams.

#include <gtest/gtest.h>

#include "tests/support/ScriptedPrompt.h"

void ResetAllGlobals();

class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ScriptedPrompt prompt;
};
