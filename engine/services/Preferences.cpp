/*
 * Turns the key-value store into text and back, and keeps that text in a main file with a ".bak"
 * copy beside it. Preferences::open reads the main file through the parser and falls back to the
 * backup; from then on reads come from memory alone. A change goes into the map and then to
 * save(), unless an open PrefsBatch holds it back until the outermost batch ends. The last good
 * text of the main file stays in memory, both to skip needless writes and to become the next
 * backup. Parsing is all or nothing: one bad line discards every value.
 */
#include "engine/services/Preferences.h"

#include "engine/services/Files.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace ft {
namespace fs = std::filesystem;

namespace {

// The first line must equal kHeader exactly. kHeaderName, with its trailing space, only picks the
// error text: "faretown-prefs 2" is reported as an unknown version "2", anything else as not a
// preferences file.
constexpr std::string_view kHeader = "faretown-prefs 1";
constexpr std::string_view kHeaderName = "faretown-prefs ";

bool isBareKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

// An empty key is not bare, so it is written as "" in quotes; unquoted, its line would begin with
// the separating space.
bool isBareKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!isBareKeyChar(c)) return false;
    return true;
}

// Works byte by byte and yields printable ASCII only, so a two-byte UTF-8 character C3 A9 becomes
// \xc3\xa9. The unsigned cast matters: where char is signed, such bytes would be negative and
// index outside `hex`.
std::string quoted(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out + '"';
}

std::string encodeKey(std::string_view key) { return isBareKey(key) ? std::string(key) : quoted(key); }

// A piece of a bad line, made safe and short enough to put in a message.
std::string shown(std::string_view text) {
    // Counts bytes before escaping, so the quoted text can still be up to four times as long.
    constexpr std::size_t kMax = 40;
    if (text.size() > kMax) return quoted(text.substr(0, kMax)) + "...";
    return quoted(text);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the key at the start of `line` and removes it from `line`; returns an error text or "".
std::string takeKey(std::string_view& line, std::string& key) {
    // The line must not be empty, since front() is read at once; parsePreferences skips empty
    // lines before it gets here. On success `line` begins just after the key, with the separator
    // still in place for parseEntry to check.
    key.clear();
    if (line.front() != '"') {
        // With no space in the line, `end` is npos and the whole line is taken as the key;
        // parseEntry then reports the missing space.
        std::size_t end = line.find(' ');
        std::string_view bare = line.substr(0, end);
        if (!isBareKey(bare))
            return "key " + shown(bare) + " needs quotes (it has characters besides A-Z a-z 0-9 _ . -)";
        key = bare;
        line.remove_prefix(bare.size());
        return "";
    }
    std::size_t i = 1;
    for (;;) {
        if (i >= line.size()) return "the quoted key has no closing quote";
        char c = line[i];
        auto u = static_cast<unsigned char>(c);
        if (c == '"') break;
        // Bytes from 0x80 up pass, so a hand-edited file may hold raw UTF-8 in a quoted key,
        // although quoted() writes those bytes as escapes.
        if (u < 0x20 || u == 0x7f) return "the quoted key holds a raw control character";
        if (c != '\\') {
            key += c;
            ++i;
            continue;
        }
        if (i + 1 >= line.size()) return "the quoted key ends in a lone backslash";
        char e = line[i + 1];
        if (e == '"' || e == '\\') {
            key += e;
            i += 2;
        } else if (e == 'x' && i + 3 < line.size() && hexDigit(line[i + 2]) >= 0 && hexDigit(line[i + 3]) >= 0) {
            key += static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
            i += 4;
        } else {
            return "the quoted key has an unknown escape " + shown(line.substr(i, 2));
        }
    }
    // `i` stands on the closing quote, which goes too.
    line.remove_prefix(i + 1);
    return "";
}

// from_chars skips no blanks and takes no plus sign, and it stops at the first character that does
// not fit. The test against `last` therefore refuses trailing text: "3.5" as an int stops at the
// point and is rejected. `out` is written only on success.
std::string parseValue(std::string_view kind, std::string_view text, PrefValue& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (kind == "int") {
        std::int32_t v = 0;
        auto [ptr, ec] = std::from_chars(first, last, v);
        if (ec == std::errc::result_out_of_range) return "int value " + shown(text) + " is out of range";
        if (ec != std::errc() || ptr != last) return shown(text) + " is not an int";
        out = PrefValue::ofInt(v);
        return "";
    }
    if (kind == "float") {
        double v = 0;
        auto [ptr, ec] = std::from_chars(first, last, v);
        // Two limits meet here: what a double can hold, and the smaller kMaxSavedFloat. "1e39" is
        // a valid double but lies above the second, about 3.4e38.
        if (ec == std::errc::result_out_of_range || (std::isfinite(v) && std::fabs(v) > kMaxSavedFloat))
            return "float value " + shown(text) + " is out of range";
        if (ec != std::errc() || ptr != last) return shown(text) + " is not a float";
        // from_chars accepts "inf" and "nan" as numbers, so they have to be refused separately.
        if (!std::isfinite(v)) return "float value " + shown(text) + " is not a finite number";
        out = PrefValue::ofFloat(v);
        return "";
    }
    return "unknown kind " + shown(kind) + " (expected int or float)";
}

// One "key kind value" line; returns an error text or "".
std::string parseEntry(std::string_view line, PrefMap& values) {
    // For "tLevel int 2", takeKey leaves " int 2"; dropping the space and splitting at the next
    // one gives the kind "int" and the value "2". Separators are single spaces, and a trailing
    // blank is an error.
    std::string key;
    if (std::string err = takeKey(line, key); !err.empty()) return err;
    if (line.empty() || line.front() != ' ') return "expected a space after the key";
    line.remove_prefix(1);
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return "expected 'key kind value'";
    std::string_view kind = line.substr(0, space);
    std::string_view value = line.substr(space + 1);
    if (value.empty()) return "the value is missing";
    if (value.find(' ') != std::string_view::npos) return "unexpected text after the value";
    PrefValue parsed;
    if (std::string err = parseValue(kind, value, parsed); !err.empty()) return err;
    // emplace keeps the existing entry and reports the clash, so a repeated key makes the file bad
    // instead of one value silently winning.
    if (!values.emplace(key, parsed).second) return "key " + shown(key) + " appears twice";
    return "";
}

std::string headerProblem(std::string_view line) {
    if (line.substr(0, kHeaderName.size()) == kHeaderName)
        return "format version " + shown(line.substr(kHeaderName.size())) + " is not one this game reads (1)";
    return "not a preferences file (the first line should be '" + std::string(kHeader) + "')";
}

}  // namespace

// Only the field that belongs to the kind counts. Comparing bits also makes a NaN equal to itself
// when the bits match, which a plain == would not.
bool PrefValue::operator==(const PrefValue& other) const {
    if (kind != other.kind) return false;
    if (kind == PrefKind::Int) return intValue == other.intValue;
    return std::bit_cast<std::uint64_t>(floatValue) == std::bit_cast<std::uint64_t>(other.floatValue);
}

// One pass over the lines, counting blank ones so that error numbers match what an editor shows.
// `fail` clears the map first, so entries read before the bad line never reach the caller.
PrefsParse parsePreferences(std::string_view text) {
    PrefsParse result;
    auto fail = [&](int line, std::string why) {
        result.values.clear();
        result.errorLine = line;
        result.error = std::move(why);
        return result;
    };
    // Some editors put a byte-order mark before the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.empty()) return fail(1, "the file is empty");
    int lineNo = 0;
    bool sawEnd = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++lineNo;
        std::size_t nl = text.find('\n', pos);
        // Without this a cut inside the last number could pass for a shorter number: "130" cut to
        // "13" still parses.
        if (nl == std::string_view::npos) return fail(lineNo, "the last line has no line end (file cut short?)");
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Accepts files saved with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1) {
            if (line != kHeader) return fail(1, headerProblem(line));
            continue;
        }
        if (line.empty()) continue;
        if (sawEnd) return fail(lineNo, "text after the 'end' line");
        // Only the whole line "end" is the marker. A key of that name is no conflict, because its
        // line goes on with a kind and a value.
        if (line == "end") {
            sawEnd = true;
            continue;
        }
        if (std::string err = parseEntry(line, result.values); !err.empty()) return fail(lineNo, err);
    }
    // Points at the line after the last one read, where "end" was expected.
    if (!sawEnd) return fail(lineNo + 1, "the file stops before its 'end' line (cut short?)");
    return result;
}

// The map is sorted, so equal stores give identical text; save() relies on this when it compares
// the new text with what is on disk.
std::string serialisePreferences(const PrefMap& values) {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values) {
        out += encodeKey(key);
        if (value.kind == PrefKind::Int) {
            out += " int ";
            out += std::to_string(value.intValue);
        } else {
            // The shortest round-trip form of a double needs at most 24 characters, so the buffer
            // cannot run out and the result's error code is not looked at.
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, value.floatValue);
            out += " float ";
            out.append(buf, res.ptr);
        }
        out += '\n';
    }
    out += "end\n";
    return out;
}

fs::path preferencesPath(const fs::path& dataDir) { return dataDir / "prefs.txt"; }

namespace {

// Why a file cannot be used, or "" when `read` holds a good store (left in `parsed`).
std::string problemWith(const FileRead& read, PrefsParse& parsed) {
    // Callers handle a missing file themselves before calling. A failed read leaves `parsed`
    // untouched.
    if (read.status == FileRead::Status::Failed) return "cannot read it: " + read.error;
    parsed = parsePreferences(read.text);
    if (parsed.ok()) return "";
    return "line " + std::to_string(parsed.errorLine) + ": " + parsed.error;
}

// Renames a bad file out of the way; returns the message fragment that says what happened.
std::string moveAside(const fs::path& file, bool& moved) {
    fs::path aside = freeDamagedName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    moved = !ec;
    if (moved) return "kept it as " + aside.string();
    return "could not move it aside (" + ec.message() + ")";
}

}  // namespace

// A good main file returns early without a report, and so does a first run. Every other path
// collects one message, tries the backup and reports once at the end.
Preferences Preferences::open(const fs::path& file, Reporter report, SaveAccess access) {
    Preferences prefs;
    prefs.file_ = file;
    prefs.report_ = report ? std::move(report) : Reporter(reportToStderr);
    const bool readOnly = access == SaveAccess::ReadOnly;
    // Set before any return, so it holds on every path below.
    if (readOnly) prefs.savesAllowed_ = false;
    // Read-only, a bad file stays where it is.
    auto setAside = [&](const fs::path& bad, bool& moved) {
        moved = false;
        return readOnly ? std::string("left it as it is") : moveAside(bad, moved);
    };

    // += appends to the file name, giving prefs.txt.bak; the / operator would make a path inside
    // it.
    fs::path backup = file;
    backup += ".bak";
    FileRead main = readRegularFile(file, kMaxSaveBytes);
    std::string message;
    if (main.status == FileRead::Status::Missing) {
        // A first run has neither file. A backup alone is what is left when a damaged save was
        // kept aside and the game ended before it saved again: it is the player's progress.
        std::error_code ec;
        // symlink_status does not follow links, so a backup that is a dangling link still counts
        // as present and gets reported.
        if (!fs::exists(fs::symlink_status(backup, ec))) return prefs;
        message = "faretown: save file " + file.string() + " is missing";
    } else {
        PrefsParse parsed;
        std::string problem = problemWith(main, parsed);
        if (problem.empty()) {
            prefs.values_ = std::move(parsed.values);
            // Keeps the text as read, not re-serialised. The first save that differs copies
            // exactly this text to the backup.
            prefs.onDisk_ = std::move(main.text);
            return prefs;
        }
        bool moved = false;
        message = "faretown: save file " + file.string() + " is damaged (" + problem + "); " + setAside(file, moved);
        if (!moved && !readOnly) {
            // Saving would overwrite the only copy of the player's progress.
            prefs.savesAllowed_ = false;
            message += ", so this run saves nothing";
        }
    }

    // onDisk_ stays empty from here on, so the first save writes the main file and leaves the
    // backup alone until a good main file exists.
    FileRead bak = readRegularFile(backup, kMaxSaveBytes);
    PrefsParse bakParsed;
    std::string bakProblem = bak.status == FileRead::Status::Missing ? "" : problemWith(bak, bakParsed);
    prefs.restore_ = SaveRestore::Reset;
    if (bak.status == FileRead::Status::Missing) {
        message += ", starting from defaults";
    } else if (bakProblem.empty()) {
        prefs.values_ = std::move(bakParsed.values);
        prefs.restore_ = SaveRestore::FromBackup;
        message += ", restored the backup " + backup.string();
    } else {
        bool bakMoved = false;
        message += "; its backup " + backup.string() + " is damaged too (" + bakProblem + "), " +
                   setAside(backup, bakMoved) + "; starting from defaults";
    }
    prefs.report_(message);
    return prefs;
}

// Kinds are not converted: an int key read with getFloat gives the fallback.
int Preferences::getInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == PrefKind::Int ? it->second.intValue : fallback;
}

double Preferences::getFloat(std::string_view key, double fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == PrefKind::Float ? it->second.floatValue : fallback;
}

void Preferences::setInt(std::string_view key, int value) { set(key, PrefValue::ofInt(value)); }
void Preferences::setFloat(std::string_view key, double value) { set(key, PrefValue::ofFloat(value)); }

// The old values vanish from memory at once, even inside a batch; only the write waits.
void Preferences::replaceAll(PrefMap values) {
    values_ = std::move(values);
    if (batches_ > 0) {
        unsaved_ = true;
        return;
    }
    save();
}

bool Preferences::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::vector<std::string> Preferences::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

// Also replaces the kind of an existing key. Setting an equal value still reaches save(), which
// then finds the text unchanged and writes nothing.
void Preferences::set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), value);
    else it->second = value;
    if (batches_ > 0) {
        unsaved_ = true;
        return;
    }
    save();
}

// With nested batches the count drops from 2 to 1 and the inner one returns; the last to end
// saves, and only if something was set. The store must outlive its batches.
PrefsBatch::~PrefsBatch() {
    if (--prefs_.batches_ > 0 || !prefs_.unsaved_) return;
    prefs_.unsaved_ = false;
    prefs_.save();
}

void Preferences::save() {
    if (file_.empty() || !savesAllowed_) return;
    std::string text = serialisePreferences(values_);
    // While saving is failing, equal text is written anyway: the main file may have succeeded and
    // only the backup failed, and that has to be retried.
    if (!saveFailing_ && onDisk_ == text) return;

    std::string error;
    bool backupOk = true;
    bool mainOk = false;
    if (text.size() > kMaxSaveBytes) {
        // The next start would find it damaged (keys written with escapes grow up to four times).
        error = "the save would be " + std::to_string(text.size()) + " bytes, longer than the " +
                std::to_string(kMaxSaveBytes) + " the game reads back; the last good save is kept";
    } else {
        // The backup is written from the previous good text before the main file is replaced, so
        // the progress of the last good save is already in the backup when the main write starts.
        if (onDisk_) {
            fs::path backup = file_;
            backup += ".bak";
            backupOk = writeFileAtomically(backup, *onDisk_, error);
        }
        // A separate string keeps the backup's error from being lost; when both writes fail, the
        // backup's is the one reported.
        std::string mainError;
        mainOk = writeFileAtomically(file_, text, mainError);
        // Moves on only after a successful write, so a failed one leaves the last good text as the
        // source for the next backup.
        if (mainOk) onDisk_ = std::move(text);
        else if (error.empty()) error = mainError;
    }

    // Both writes must succeed to leave the failing state. Reports come only when the state
    // changes, so ten failed saves in a row give one message.
    if (mainOk && backupOk) {
        if (saveFailing_) report_("faretown: saving to " + file_.string() + " works again");
        saveFailing_ = false;
        return;
    }
    if (!saveFailing_)
        report_("faretown: cannot save progress to " + file_.string() + " (" + error +
                "); progress is kept in memory and saving is retried on each change");
    saveFailing_ = true;
}

}  // namespace ft
