#pragma once
// JSON for the --json answers: a string literal with every quote, backslash
// and control character escaped, so a device name holding any of them still
// gives valid JSON. Text is passed through as UTF-8.

#include <string>

std::string JsonString(const std::string& utf8);
