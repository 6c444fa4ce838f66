#include "engine/input/PointerScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace nock {
namespace {

bool readNumbers(std::istringstream& in, int count, double* out) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    }
    return true;
}

std::optional<ScriptAction> parseLine(const std::string& text, int line, std::string& error) {
    std::istringstream in(text);
    std::string at, verb;
    ScriptAction a;
    a.line = line;
    auto fail = [&](const std::string& what) {
        error = "script line " + std::to_string(line) + ": " + what + " (\"" + text + "\")";
        return std::nullopt;
    };
    if (!(in >> at) || at != "at") return fail("expected \"at SECONDS ACTION ...\"");
    if (!(in >> a.at) || !std::isfinite(a.at) || a.at < 0) return fail("expected a time of 0 seconds or more");
    if (!(in >> verb)) return fail("missing the action (tap, drag, down, move or up)");
    double n[5];
    if (verb == "drag") {
        if (!readNumbers(in, 5, n)) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
        if (n[4] < 0) return fail("a drag cannot take negative time");
        a.kind = ScriptAction::Kind::Drag;
        a.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
        a.duration = n[4];
    } else {
        if (verb == "tap") a.kind = ScriptAction::Kind::Tap;
        else if (verb == "down") a.kind = ScriptAction::Kind::Down;
        else if (verb == "move") a.kind = ScriptAction::Kind::Move;
        else if (verb == "up") a.kind = ScriptAction::Kind::Up;
        else return fail("unknown action \"" + verb + "\"");
        if (!readNumbers(in, 2, n)) return fail(verb + " needs X Y");
    }
    a.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    std::string extra;
    if (in >> extra) return fail("unexpected \"" + extra + "\" at the end");
    return a;
}

}  // namespace

double PointerScript::endTime() const {
    double end = 0;
    for (const auto& a : actions) end = std::max(end, a.at + a.duration);
    return end;
}

std::optional<PointerScript> parsePointerScript(const std::string& text, std::string& error) {
    PointerScript script;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        std::string s = raw.substr(0, raw.find('#'));
        if (s.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (s.back() == '\r') s.pop_back();
        auto a = parseLine(s, line, error);
        if (!a) return std::nullopt;
        script.actions.push_back(*a);
    }
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return script;
}

std::optional<PointerScript> loadPointerScript(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    auto s = parsePointerScript(ss.str(), error);
    if (!s) error = path + ": " + error;
    return s;
}

}  // namespace nock
