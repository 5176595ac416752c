/*
 * Copies the value between single quotes and doubles each quote inside it, so it's becomes
 * 'it''s'.
 */
#include "storage/SqlText.h"

std::string SqlText::quote(const std::string& value) {
    std::string literal;
    literal.reserve(value.size() + 2);
    literal.push_back('\'');
    for (char c : value) {
        literal.push_back(c);
        if (c == '\'') {
            literal.push_back('\'');
        }
    }
    literal.push_back('\'');
    return literal;
}
