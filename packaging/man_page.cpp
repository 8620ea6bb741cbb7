// Writes the manual page faretown.6 from the text of `faretown --help`, so the two never differ.
//   faretown_man_page OUTPUT
// The help text is laid out for this: a usage line, a description up to the first blank line,
// then sections ("options:", "exit status:", ...) of two-space indented entries whose text starts
// in column 24 and goes on in lines indented that far.
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Options.h"
#include "engine/services/Version.h"

namespace {

constexpr std::size_t kTextColumn = 24;

// roff takes a backslash and a leading '.' or '\'' as commands, and '-' as a hyphen.
std::string roff(std::string_view text) {
    std::string out;
    if (!text.empty() && (text[0] == '.' || text[0] == '\'')) out += "\\&";
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

std::string trim(std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: faretown_man_page OUTPUT\n";
        return 2;
    }
    std::istringstream help(app::usage());
    std::ofstream out(argv[1], std::ios::binary);
    out << ".TH FARETOWN 6 \"\" \"faretown " << ft::version() << "\" \"Games\"\n"
        << ".SH NAME\nfaretown \\- idle game of taxis, vans and buses in a small town\n";
    std::string line;
    std::getline(help, line);  // usage: faretown [options]
    out << ".SH SYNOPSIS\n.B faretown\n[\\fIoptions\\fR]\n.SH DESCRIPTION\n";
    bool inEntry = false;
    while (std::getline(help, line)) {
        if (line.empty()) {
            inEntry = false;
            continue;
        }
        if (line[0] != ' ' && line.back() == ':') {
            out << ".SH \"" << upper(line.substr(0, line.size() - 1)) << "\"\n";
            inEntry = false;
            continue;
        }
        if (line.starts_with("  ") && line.size() > kTextColumn && line.find_first_not_of(' ') < kTextColumn) {
            // An entry: its name in bold, its text below it.
            out << ".TP\n.B " << roff(trim(line.substr(0, kTextColumn))) << '\n'
                << roff(trim(line.substr(kTextColumn))) << '\n';
            inEntry = true;
        } else if (inEntry && line.starts_with(std::string(kTextColumn, ' '))) {
            out << roff(trim(line)) << '\n';
        } else {
            if (inEntry) out << ".PP\n";
            inEntry = false;
            out << roff(trim(line)) << '\n';
        }
    }
    out << ".SH \"SEE ALSO\"\nThe documentation in /usr/share/doc/faretown.\n";
    out.close();
    if (!out) {
        std::cerr << "faretown_man_page: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
