#pragma once
// A test suite sharing one demo back-end: started once for the suite, reset to its seed before each
// test, which also gets a fresh store. Every test of the suite is skipped where the back-end cannot
// run (no Node.js, modules not installed) and fails when it should run but did not start.

#include "support/backend_process.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

class BackendSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // Derived fixtures call this first and return when IsSkipped().
    void SetUp() override;

    // Points the config box at the back-end as its seeded desktop device.
    static void provisionDesktop();

    static inline BackendProcess* backend = nullptr;
    TempStore store;
};
