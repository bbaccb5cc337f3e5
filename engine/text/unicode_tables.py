#!/usr/bin/env python3
"""Writes unicode_tables.cpp, the engine's tables of Unicode's character data:
simple case folding (CaseFolding.txt, statuses C and S) and the decimal
digits (UnicodeData.txt, category Nd).

    engine/text/unicode_tables.py [UCD-FOLDER] > engine/text/unicode_tables.cpp

UCD-FOLDER holds the two files; Debian's package unicode-data puts them in
/usr/share/unicode, the default. The output is checked against the data for
every code point before it is written.
"""

import bisect
import os
import sys

LAST = 0x10FFFF


def read_folding(folder):
    folding = {}
    version = None
    with open(os.path.join(folder, "CaseFolding.txt"), encoding="utf-8") as data:
        for line in data:
            if version is None and line.startswith("# CaseFolding-"):
                version = line[len("# CaseFolding-"):].split(".txt")[0]
            fields = [field.strip() for field in line.split("#")[0].split(";")]
            if len(fields) < 3 or fields[1] not in ("C", "S"):
                continue
            folding[int(fields[0], 16)] = int(fields[2], 16)
    return folding, version


def read_digits(folder):
    digits = {}
    with open(os.path.join(folder, "UnicodeData.txt"), encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            if fields[2] == "Nd":
                digits[int(fields[0], 16)] = int(fields[6])
    return digits


def folding_ranges(folding):
    """Runs of code points, one apart or two apart, that fold by the same
    difference: (first, count, stride, difference)."""
    codes = sorted(folding)
    ranges = []
    i = 0
    while i < len(codes):
        first = codes[i]
        difference = folding[first] - first
        count, stride = 1, 1
        for step in (1, 2):
            n = 1
            while (i + n < len(codes) and codes[i + n] == first + n * step and
                   folding[codes[i + n]] - codes[i + n] == difference):
                n += 1
            if n > count:
                count, stride = n, step
        ranges.append((first, count, stride, difference))
        i += count
    return ranges


def folded(ranges, firsts, code):
    """The lookup of unicode.cpp."""
    at = bisect.bisect_right(firsts, code) - 1
    if at < 0:
        return code
    first, count, stride, difference = ranges[at]
    offset = code - first
    if offset % stride != 0 or offset // stride >= count:
        return code
    return code + difference


def digit_zeros(digits):
    zeros = sorted(code for code, value in digits.items() if value == 0)
    for zero in zeros:
        if any(digits.get(zero + value) != value for value in range(10)):
            sys.exit("U+%04X does not begin ten digits in a row" % zero)
    return zeros


def digit_value(zeros, code):
    """The lookup of unicode.cpp."""
    at = bisect.bisect_right(zeros, code) - 1
    if at < 0 or code - zeros[at] >= 10:
        return None
    return code - zeros[at]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    folding, version = read_folding(folder)
    digits = read_digits(folder)
    ranges = folding_ranges(folding)
    firsts = [first for first, _, _, _ in ranges]
    zeros = digit_zeros(digits)
    for code in range(LAST + 1):
        if folded(ranges, firsts, code) != folding.get(code, code):
            sys.exit("the folding table is wrong at U+%04X" % code)
        if digit_value(zeros, code) != digits.get(code):
            sys.exit("the digit table is wrong at U+%04X" % code)

    out = sys.stdout
    out.write("// Written by engine/text/unicode_tables.py from Unicode %s's CaseFolding.txt\n" % version)
    out.write("// and UnicodeData.txt: do not edit.\n")
    out.write('#include "engine/text/unicode_tables.h"\n\n')
    out.write("namespace varnolo::unicode {\n\n")
    out.write("// clang-format off\n")
    out.write("const CaseRange caseRanges[] = {\n")
    for first, count, stride, difference in ranges:
        out.write("    {0x%04X, %d, %d, %d},\n" % (first, count, stride, difference))
    out.write("};\n")
    out.write("const std::size_t caseRangeCount = sizeof caseRanges / sizeof caseRanges[0];\n\n")
    out.write("const char32_t digitZeros[] = {\n")
    for n in range(0, len(zeros), 8):
        out.write("    " + " ".join("0x%04X," % zero for zero in zeros[n:n + 8]) + "\n")
    out.write("};\n")
    out.write("const std::size_t digitZeroCount = sizeof digitZeros / sizeof digitZeros[0];\n")
    out.write("// clang-format on\n\n")
    out.write("} // namespace varnolo::unicode\n")


if __name__ == "__main__":
    main()
