#pragma once
// Key-value preferences (int and string) in one JSON file. Written atomically; a corrupt or
// truncated file is set aside and the game starts from defaults.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace nock {

class Preferences {
  public:
    Preferences() = default;  // in memory only: nothing is read or written
    explicit Preferences(std::filesystem::path file);

    // Reads `file` (a missing file is simply empty) and writes there from now on.
    void open(std::filesystem::path file);

    int getInt(std::string_view key, int def = 0) const;
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view def = {}) const;
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Replaces every value by those of a file's text; false (values empty, the reason in *error)
    // when the text is not a JSON object. Values of another kind than text or a 32-bit integer
    // are left out and logged.
    bool readText(std::string_view text, std::string* error = nullptr);
    // The file's text for the current values.
    std::string toText() const;

    // Writes when something changed since the last save; false when writing failed.
    bool save();
    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

    // dataDir/prefs.json when given, else $XDG_CONFIG_HOME/nock/prefs.json or
    // ~/.config/nock/prefs.json.
    static std::filesystem::path defaultPath(const std::filesystem::path& dataDir = {});

  private:
    using Value = std::variant<int, std::string>;
    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
};

}  // namespace nock
