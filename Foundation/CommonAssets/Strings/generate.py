#!/usr/bin/env python3
"""Generates the string accessors and the English table from Strings/Localizable.tsv.

  generate.py LIST HEADER SOURCE ENGLISH_JSON [NAME=VALUE...]

The list has one key per line: the key, its argument count and its English text, separated by tabs;
"#" starts a comment line. In the text, "\\n" stands for a line break and "\\t" for a tab. The
accessor of a key is the key split at underscores, every part after the first with its first
character upper-cased: "app_settings_main_screen_3d_avatar" gives "appSettingsMainScreen3dAvatar".
A key's argument count must match the placeholders of its English text ("%@" each, or "%n$@").
A build setting given as NAME=VALUE replaces "@NAME@" in the English texts.
"""
import json
import re
import sys

KEY = re.compile(r"^[a-z][a-z0-9]*(_[a-z0-9]+)*$")
PLACEHOLDER = re.compile(r"%(?:(\d+)\$)?@|%%")


def accessor(key):
    first, *rest = key.split("_")
    return first + "".join(part[:1].upper() + part[1:] for part in rest)


def placeholders(text):
    plain = positional = 0
    for match in PLACEHOLDER.finditer(text):
        if match.group(0) == "%%":
            continue
        if match.group(1):
            positional = max(positional, int(match.group(1)))
        else:
            plain += 1
    return max(plain, positional)


def unescape(text):
    return text.replace("\\n", "\n").replace("\\t", "\t").replace("\\\\", "\\")


def read(path, settings={}):
    entries, seen_keys, seen_names = [], {}, {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            where = f"{path}:{number}"
            if len(fields) != 3:
                sys.exit(f"{where}: expected key, argument count and English text, separated by tabs")
            key, count, text = fields
            if not KEY.match(key):
                sys.exit(f"{where}: '{key}' is not a key (lower-case words joined by underscores)")
            if not count.isdigit():
                sys.exit(f"{where}: the argument count of '{key}' is not a number")
            text = unescape(text)
            for name, value in settings.items():
                text = text.replace(f"@{name}@", value)
            if int(count) != placeholders(text):
                sys.exit(f"{where}: '{key}' takes {count} arguments but its text has {placeholders(text)}")
            if key in seen_keys:
                sys.exit(f"{where}: '{key}' is listed twice (first at line {seen_keys[key]})")
            name = accessor(key)
            if name in seen_names:
                sys.exit(f"{where}: '{key}' and '{seen_names[name]}' both make the accessor '{name}'")
            seen_keys[key], seen_names[name] = number, key
            entries.append((key, name, int(count), text))
    return entries


def cpp_string(text):
    return json.dumps(text, ensure_ascii=False)


def write_if_changed(path, contents):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == contents:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(contents)


def parameters(count):
    return ", ".join(f"L10nArgument a{i}" for i in range(1, count + 1))


def main():
    if len(sys.argv) < 5 or not all("=" in setting for setting in sys.argv[5:]):
        sys.exit(__doc__)
    list_path, header, source, english = sys.argv[1:5]
    entries = read(list_path, dict(setting.split("=", 1) for setting in sys.argv[5:]))

    h = ["// Generated from Strings/Localizable.tsv by Strings/generate.py: edit the list, not this file.",
         "#pragma once", "", "#include <CommonAssets/L10nArgument.h>", "", "#include <string>", "",
         "namespace mirevan {", "",
         "// One accessor per key of the string list; `L10n` has them all.",
         "class L10nAccessors {", "public:"]
    for key, name, count, _ in entries:
        h.append(f"    std::string {name}({parameters(count)}) const;")
    h += ["", "protected:", "    L10nAccessors() = default;", "    ~L10nAccessors() = default;", "};", "",
          "}  // namespace mirevan", ""]

    c = ["// Generated from Strings/Localizable.tsv by Strings/generate.py: edit the list, not this file.",
         "#include <CommonAssets/L10n.h>", "#include <CommonAssets/L10nKeys.h>", "", "#include <array>",
         "#include <utility>", "", "namespace mirevan {", "", "namespace {", "",
         "constexpr std::array<L10nKey, %d> kKeys{{" % len(entries)]
    for key, name, count, text in entries:
        c.append(f"    {{\"{key}\", \"{name}\", {cpp_string(text)}, {count}}},")
    c += ["}};", "", "}  // namespace", "",
          "std::span<const L10nKey> l10nKeys() {", "    return kKeys;", "}", ""]
    for index, (key, name, count, _) in enumerate(entries):
        c.append(f"std::string L10nAccessors::{name}({parameters(count)}) const {{")
        if count == 0:
            c.append(f"    return static_cast<const L10n&>(*this).text({index}, {{}});")
        else:
            moved = ", ".join(f"std::move(a{i}).take()" for i in range(1, count + 1))
            c.append(f"    const std::array<std::string, {count}> arguments{{{moved}}};")
            c.append(f"    return static_cast<const L10n&>(*this).text({index}, arguments);")
        c.append("}")
        c.append("")
    c += ["}  // namespace mirevan", ""]

    write_if_changed(header, "\n".join(h))
    write_if_changed(source, "\n".join(c))
    write_if_changed(english, json.dumps({key: text for key, _, _, text in entries}, ensure_ascii=False,
                                         indent=1, sort_keys=True) + "\n")


main()
