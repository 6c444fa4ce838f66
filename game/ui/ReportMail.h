#pragma once
// Mail drafts for bug reports. Subject and body are percent-encoded, so spaces and the line
// break survive the trip through the system's URL handler.
#include <string>
#include <string_view>

// RFC 3986 unreserved characters stay, every other byte becomes %XX.
std::string PercentEncode(std::string_view text);
