#pragma once

#include <filesystem>
#include <functional>

namespace base::testing {

// 2026-01-15 12:00:00 UTC, the moment every test starts at.
inline constexpr double kTestEpoch = 1768478400.0;

// Runs `setUp` before every test of this program (after the home folder and clock are reset).
// Call it from a static initialiser in a test source.
bool addPerTestSetUp(std::function<void()> setUp);

// Registers the per-test reset with GoogleTest. Called by the shared test main.
void installTestEnvironment();

// The home folder of the running test.
std::filesystem::path testHome();

// Points the home folder ($TALLIBO_HOME) at `folder` for what follows, once the settings asked to
// be written so far have been written: a write queued for the old home lands there, before the
// home moves.
void setHome(const std::filesystem::path& folder);

// Where tests write files for people to look at (PNG snapshots): the build folder's "snapshots".
std::filesystem::path snapshotFolder();

// The root of the checkout the tests were built from, where their fixtures and the resources are.
std::filesystem::path sourceFolder();

// Sets the process time zone (TZ) for the rest of the test, e.g. "Europe/London".
void setTimeZone(const char* zone);

} // namespace base::testing
