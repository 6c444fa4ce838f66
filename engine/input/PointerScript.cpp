/*
 * Turns script text into a list of actions that Input can play from front to back. Each line is
 * stripped of its comment and parsed alone into one action; each wait then closes a stretch, which
 * is sorted by time on its own. The first bad line ends the parse, with the reason in `error` and
 * no partial script returned.
 */
#include "engine/input/PointerScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace nock {
namespace {

// False on a missing, malformed or non-finite number. Those read before it are already in `out`,
// so callers must not use the array after a failure.
bool readNumbers(std::istringstream& in, int count, double* out) {
    for (int i = 0; i < count; ++i) {
        if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    }
    return true;
}

bool isScriptKey(const std::string& name) {
    return std::find(std::begin(kScriptKeys), std::end(kScriptKeys), name) != std::end(kScriptKeys);
}

// The rest of the line after the action: a key, file, command or condition (and its options).
bool readName(std::istringstream& in, ScriptAction& a) {
    return static_cast<bool>(in >> a.name);
}

// Reads the lead word, the time and the verb, then what that verb takes. "at 2.0 drag 100 500 400
// 300 0.5" gives at = 2, from (100, 500), to (400, 300) and a duration of 0.5.
std::optional<ScriptAction> parseLine(const std::string& text, int line, std::string& error) {
    std::istringstream in(text);
    std::string at, verb;
    ScriptAction a;
    a.line = line;
    auto fail = [&](const std::string& what) {
        error = "script line " + std::to_string(line) + ": " + what + " (\"" + text + "\")";
        return std::nullopt;
    };
    if (!(in >> at) || (at != "at" && at != "wait"))
        return fail("expected \"at SECONDS ACTION ...\" or \"wait NAME\"");
    if (at == "wait") {
        verb = at;  // a wait needs no time of its own: it begins after what comes before it
    } else {
        if (!(in >> a.at) || !std::isfinite(a.at) || a.at < 0)
            return fail("expected a time of 0 seconds or more");
        if (!(in >> verb))
            return fail("missing the action (tap, drag, down, move, up, key, shot, run, wait or quit)");
    }
    using K = ScriptAction::Kind;
    double n[5];
    if (verb == "drag") {
        if (!readNumbers(in, 5, n)) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
        if (n[4] < 0) return fail("a drag cannot take negative time");
        a.kind = K::Drag;
        a.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
        a.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
        a.duration = n[4];
    } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
        a.kind = verb == "tap" ? K::Tap : verb == "down" ? K::Down : verb == "move" ? K::Move : K::Up;
        if (!readNumbers(in, 2, n)) return fail(verb + " needs X Y");
        a.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
    } else if (verb == "key") {
        a.kind = K::Key;
        // Names must match kScriptKeys exactly, case included. Checking here reports a typo before
        // the run starts.
        if (!readName(in, a) || !isScriptKey(a.name))
            return fail("key needs a key name, e.g. Escape, Return, F11, Space, Left or 1");
        std::string mod;
        if (in >> mod) {
            if (mod != "alt") return fail("a key takes only \"alt\" after it");
            a.alt = true;
        }
    } else if (verb == "shot") {
        a.kind = K::Shot;
        // The name is read up to the next blank, so a path with a space in it fails on the
        // leftover word below.
        if (!readName(in, a)) return fail("shot needs a FILE");
    } else if (verb == "run") {
        a.kind = K::Run;
        if (!readName(in, a)) return fail("run needs a command NAME");
    } else if (verb == "wait") {
        a.kind = K::Wait;
        if (!readName(in, a)) return fail("wait needs a condition NAME");
        a.timeout = PointerScript::kDefaultWaitTimeout;
        // The time-out is optional. The stream is already at its end if the name closed the line;
        // otherwise trailing blanks are skipped first, so that they are not taken for a bad
        // number.
        if (!in.eof() && !(in >> std::ws).eof()) {
            if (!readNumbers(in, 1, &a.timeout) || a.timeout <= 0)
                return fail("a wait's time-out must be above 0 seconds");
        }
    } else if (verb == "quit") {
        a.kind = K::Quit;
    } else {
        return fail("unknown action \"" + verb + "\"");
    }
    std::string extra;
    if (in >> extra) return fail("unexpected \"" + extra + "\" at the end");
    return a;
}

// Sorts one stretch (the actions since the last wait); its closing wait, last in the file, begins
// once every action before it has been played and every drag has ended.
void closeStretch(std::vector<ScriptAction>& actions, std::size_t begin) {
    auto first = actions.begin() + static_cast<std::ptrdiff_t>(begin);
    auto last = actions.end();
    // The range is empty when the file ends with a wait or has no actions, so it is tested before
    // looking at the last element.
    const bool waits = first != last && (last - 1)->kind == ScriptAction::Kind::Wait;
    if (waits) --last;
    // The closing wait is left out of the sort, as its time of 0 would otherwise bring it to the
    // front.
    std::stable_sort(first, last, [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    if (!waits) return;
    // Moves the wait to the latest end before it: after a tap at 1 and a drag at 2 lasting 0.5, it
    // is due at 2.5. A later time written in the script is kept.
    for (auto it = first; it != last; ++it) last->at = std::max(last->at, it->at + it->duration);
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
    std::size_t stretch = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so reported numbers match the file.
        ++line;
        std::string s = raw.substr(0, raw.find('#'));
        if (s.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (s.back() == '\r') s.pop_back();
        auto a = parseLine(s, line, error);
        if (!a) return std::nullopt;
        script.actions.push_back(*a);
        if (a->kind != ScriptAction::Kind::Wait) continue;
        closeStretch(script.actions, stretch);
        stretch = script.actions.size();
    }
    // Sorts the actions after the last wait, which no wait closes.
    closeStretch(script.actions, stretch);
    return script;
}

std::optional<PointerScript> loadPointerScript(const std::string& path, std::string& error) {
    // Binary mode leaves Windows line ends in the text; the parser drops the '\r' itself.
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
