#pragma once
// Runs the game's own binary from a test, without a shell.
#include <string>
#include <vector>

namespace roket::testing {

bool onPath(const std::string& program);

// Runs a program with arguments and extra environment entries (which win over inherited ones);
// returns its exit status, or -1. Standard error goes to `errorFile` when one is given.
//
// A child that opens a real window runs with the sanitizer's leak check off: the X, GL and sound
// libraries keep memory until exit, which the leak check would report as the game's. The test
// processes themselves, and every headless run, keep the check.
int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const std::string& errorFile = "");

}  // namespace roket::testing
