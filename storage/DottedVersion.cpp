#include "storage/DottedVersion.h"

#include <cstddef>
#include <vector>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::vector<std::string> splitParts(const std::string& version) {
    std::vector<std::string> parts(1);
    for (char c : version) {
        if (c == '.') {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    return parts;
}

// Compares the numbers at the front of two parts without converting them, so no length of
// digits can overflow: leading zeros are dropped, then the longer run is the larger number.
int compareLeadingNumbers(const std::string& a, const std::string& b, std::size_t& aEnd,
                          std::size_t& bEnd) {
    auto digitsOf = [](const std::string& part, std::size_t& end) {
        std::size_t start = 0;
        while (start < part.size() && part[start] == '0') {
            ++start;
        }
        end = start;
        while (end < part.size() && isDigit(part[end])) {
            ++end;
        }
        return part.substr(start, end - start);
    };
    const std::string aDigits = digitsOf(a, aEnd);
    const std::string bDigits = digitsOf(b, bEnd);
    if (aDigits.size() != bDigits.size()) {
        return aDigits.size() < bDigits.size() ? -1 : 1;
    }
    return aDigits.compare(bDigits);
}

int comparePart(const std::string& a, const std::string& b) {
    std::size_t aEnd = 0;
    std::size_t bEnd = 0;
    if (int byNumber = compareLeadingNumbers(a, b, aEnd, bEnd); byNumber != 0) {
        return byNumber;
    }
    // Equal numbers: whatever follows them ("1rc") decides as text.
    return a.compare(aEnd, std::string::npos, b, bEnd, std::string::npos);
}

}  // namespace

int DottedVersion::compare(const std::string& a, const std::string& b) {
    const std::vector<std::string> aParts = splitParts(a);
    const std::vector<std::string> bParts = splitParts(b);
    for (std::size_t i = 0; i < aParts.size() && i < bParts.size(); ++i) {
        if (int order = comparePart(aParts[i], bParts[i]); order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    if (aParts.size() == bParts.size()) {
        return 0;
    }
    return aParts.size() < bParts.size() ? -1 : 1;
}
