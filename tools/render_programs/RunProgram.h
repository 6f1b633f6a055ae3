#pragma once

#include <string>
#include <vector>

// Runs a program found on PATH with exactly these arguments (no shell, so
// names with quotes or spaces pass unchanged) and waits for it. True when it
// started and exited with status 0.
bool runProgram(const std::vector<std::string>& argv);
