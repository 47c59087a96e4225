/*
 * Moves each test into its own temporary folder and back out, and filters recorded events by kind
 * or file without changing them.
 */
#include "tests/scenario/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

void ScenarioTest::SetUp() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "niku-scenario-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern holds the real folder name only after this
    // call; on failure the assertion leaves SetUp with the working folder unchanged.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    script::WriteGameFiles();
}

void ScenarioTest::TearDown() {
    // Step out first, so the folder being deleted is no longer the working one.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // The error_code overload reports a failed removal there instead of throwing.
    std::filesystem::remove_all(folder_, ignored);
}

std::vector<script::Event> EventsOf(const std::vector<script::Event>& events, script::Op op) {
    std::vector<script::Event> found;
    for (const auto& event : events) {
        if (event.op == op) {
            found.push_back(event);
        }
    }
    return found;
}

std::vector<std::string> TextsOf(const std::vector<script::Event>& events) {
    std::vector<std::string> texts;
    for (const auto& event : EventsOf(events, script::Op::DrawText)) {
        texts.push_back(event.text);
    }
    return texts;
}

int CountFileEvents(const std::vector<script::Event>& events, script::Op op,
                    const std::string& file) {
    int count = 0;
    for (const auto& event : events) {
        // Names must match exactly, backslashes included.
        if (event.op == op && event.file == file) {
            ++count;
        }
    }
    return count;
}

int FirstIndexOf(script::Op op, const std::string& file) {
    const auto& trace = script::Trace();
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].op == op && trace[i].file == file) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
