/*
 * Scans the text once, tracking only strings, escapes and bracket depth; whether it is well-formed
 * JSON is left to the parser.
 */
#include "engine/core/JsonText.h"

namespace nock {

std::string jsonTextFault(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (c == '\0') return "holds a NUL byte";
        if (inString) {
            // The character after a backslash cannot end the string, so an escaped quote stays
            // inside it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            // Brackets within a string are plain text and add no depth.
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return "nested deeper than " + std::to_string(maxDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

}  // namespace nock
