#pragma once
// The persistent key-value store of int and float values that holds the player's progress.
//
// File format (prefs.txt in the data directory), one entry per line, sorted by key:
//   faretown-prefs 1
//   tLevel int 2
//   totalMoney float 130
//   end
// A key is bare when it uses only A-Z a-z 0-9 _ . - and is otherwise written in double quotes
// with \" \\ and \xHH escapes. Floats are read and written as doubles, shortest-round-trip, so
// they read back bit-exactly; a float's magnitude stays within that of a 32-bit float. The "end" line lets a cut-short file be told from a complete one.
#include "engine/services/Report.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ft {

enum class PrefKind { Int, Float };

struct PrefValue {
    PrefKind kind = PrefKind::Int;
    std::int32_t intValue = 0;  // when kind is Int
    // When kind is Float. Held as a double, so money and prices stay exact far past what a
    // 32-bit float keeps (a purchase at $1e15 still costs its price); the file holds the text.
    double floatValue = 0;

    static PrefValue ofInt(std::int32_t v) { return {PrefKind::Int, v, 0}; }
    static PrefValue ofFloat(double v) { return {PrefKind::Float, 0, v}; }
    // Floats compare by their bits, so a saved -0 or a value one ulp away is not "equal".
    bool operator==(const PrefValue& other) const;
};

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct PrefsParse {
    PrefMap values;     // what was read; empty when not ok()
    int errorLine = 0;  // 1-based line of the first problem
    std::string error;  // what is wrong there; empty when ok()
    bool ok() const { return error.empty(); }
};

// Pure text <-> map conversion; parsePreferences(serialisePreferences(m)) gives back m.
PrefsParse parsePreferences(std::string_view text);
std::string serialisePreferences(const PrefMap& values);

std::filesystem::path preferencesPath(const std::filesystem::path& dataDir);

// The longest save the game reads; a longer file counts as damaged.
inline constexpr std::size_t kMaxSaveBytes = 1 << 20;
// The largest magnitude a saved float may have: a 32-bit float's, as the format always read.
inline constexpr double kMaxSavedFloat = std::numeric_limits<float>::max();

// What starting up made of the saved progress, for a front end to tell the player.
enum class SaveRestore {
    AsSaved,     // the save was good, or there was none yet (a first run)
    FromBackup,  // the save was damaged or missing and its backup was restored
    Reset        // the save was damaged and no good backup was there: starting from defaults
};

enum class SaveAccess {
    ReadWrite,
    ReadOnly  // another game runs on the same files: read them, change nothing on disk
};

class Preferences {
public:
    // A default-made store lives only in memory (tests, or when no data directory can be had).
    Preferences() = default;
    static Preferences inMemory() { return Preferences(); }
    // Loads `file`. A damaged or unreadable file is reported in one line, kept aside as
    // `file`.damaged-N, and replaced by the backup `file`.bak when that one is good; so is a
    // missing file whose backup is still there.
    // Read-only, a damaged file is left where it is and nothing is ever saved.
    static Preferences open(const std::filesystem::path& file, Reporter report = reportToStderr,
                            SaveAccess access = SaveAccess::ReadWrite);

    // Reads give `fallback` when the key is absent or holds the other kind.
    int getInt(std::string_view key, int fallback) const;
    double getFloat(std::string_view key, double fallback) const;
    // Every set saves the whole store at once (inside a PrefsBatch: once, when it ends); a failed
    // save is reported once and the store goes on in memory, retrying on the next set.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, double value);
    // Puts `values` in place of everything the store holds and saves once (an imported save).
    void replaceAll(PrefMap values);
    bool hasKey(std::string_view key) const;
    std::vector<std::string> keys() const;  // sorted
    const PrefMap& values() const { return values_; }

    const std::filesystem::path& file() const { return file_; }  // empty when in memory
    bool persistent() const { return !file_.empty() && savesAllowed_; }
    bool lastSaveFailed() const { return saveFailing_; }
    SaveRestore restore() const { return restore_; }
    // For a store filled from elsewhere (the browser's storage).
    void noteRestore(SaveRestore how) { restore_ = how; }

private:
    friend class PrefsBatch;
    void set(std::string_view key, PrefValue value);
    void save();

    PrefMap values_;
    std::filesystem::path file_;
    Reporter report_;
    std::optional<std::string> onDisk_;  // the good text `file_` holds now, if any
    bool savesAllowed_ = true;           // off when a damaged file could not be moved out of the way
    bool saveFailing_ = false;
    SaveRestore restore_ = SaveRestore::AsSaved;
    int batches_ = 0;       // open PrefsBatch scopes
    bool unsaved_ = false;  // a set happened inside them
};

// Holds the saves of a store back while it lives and then saves once, so changes that belong
// together (a purchase's price, counter and money) reach the file together or not at all.
class PrefsBatch {
public:
    explicit PrefsBatch(Preferences& prefs) : prefs_(prefs) { ++prefs_.batches_; }
    ~PrefsBatch();
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

private:
    Preferences& prefs_;
};

}  // namespace ft
