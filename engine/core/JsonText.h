#pragma once
// The one gate every JSON text from outside goes through (files, server answers): exactly one
// JSON value, no NUL byte (nlohmann's lexer takes one for the end of input and would accept
// whatever follows), and at most kMaxJsonDepth levels of arrays and objects, so a hostile text
// cannot exhaust the stack in code that walks or copies the value recursively.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace nock {

inline constexpr int kMaxJsonDepth = 64;

// Empty when the text may be parsed; otherwise why it is refused. Checks only what the parser
// itself lets through: NUL bytes and nesting.
std::string jsonTextFault(std::string_view text, int maxDepth = kMaxJsonDepth);

// The value the text holds, or a discarded value (is_discarded()) with the reason in *error.
// Callers include <nlohmann/json.hpp> themselves.
template <class Json = nlohmann::json>
Json parseJsonText(std::string_view text, std::string* error = nullptr) {
    std::string fault = jsonTextFault(text);
    if (fault.empty()) {
        Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (!value.is_discarded()) return value;
        fault = "not valid JSON";
    }
    if (error) *error = std::move(fault);
    return Json(Json::value_t::discarded);
}

}  // namespace nock
