// What every scenario test shares: a fresh working folder holding the game's
// files, and small readers of the scripted trace.
#ifndef NIKU_TESTS_SCENARIO_SCENARIO_H
#define NIKU_TESTS_SCENARIO_SCENARIO_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/script.h"

// Runs the test in a new empty folder (removed afterwards) that holds every
// picture and sound the game opens. Each test runs in its own process, so
// the game's program-wide state starts fresh.
class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string folder_;
    std::string previous_;
};

// The events of the given kind, in order.
std::vector<script::Event> EventsOf(const std::vector<script::Event>& events, script::Op op);
// The texts drawn, in order.
std::vector<std::string> TextsOf(const std::vector<script::Event>& events);
// The number of events of the given kind naming the given file.
int CountFileEvents(const std::vector<script::Event>& events, script::Op op,
                    const std::string& file);
// The index in the trace of the first event of the kind naming the file, or -1.
int FirstIndexOf(script::Op op, const std::string& file);

#endif
