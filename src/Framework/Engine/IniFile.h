// Settings files with the semantics of Windows profile files: "[Section]" lines, "key=value"
// lines, names matched without regard to case, blanks around names and values ignored, a value
// in matching quotes loses them. Every read goes to the file, so a value written is read back.
#pragma once

#include <string>

class IniFile {
public:
    // The value of key in section (first section and first key of that name); false when the
    // file, the section or the key is missing.
    static bool Read(const std::string& path, const std::string& section, const std::string& key,
                     std::string& value);
    // Sets key in section, keeping every other line of the file as it was (the section and the
    // file are created when missing). Written to a temporary file that then replaces the old one.
    static bool Write(const std::string& path, const std::string& section, const std::string& key,
                      const std::string& value);

    // Numbers are read leniently in the C locale: leading blanks and a sign, then as many digits
    // as form a number; anything else gives 0 (as atoi and atof).
    static int ToInt(const std::string& text);
    static float ToFloat(const std::string& text);
    // Six decimals, decimal point whatever the process locale ("0.500000").
    static std::string FromFloat(float value);
};
