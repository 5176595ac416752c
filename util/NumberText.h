#pragma once

#include <string>

// Numbers to and from text in the classic "C" locale, whatever the desktop's locale says, so
// the database and the web API always see the same digits. Reading is forgiving in the manner of
// atoi/atof (leading blanks, a sign, the longest number at the front; no number reads as 0) but
// never overflows: values beyond the target type's range saturate at its limits.
class NumberText {
public:
    static int toInt(const std::string& text);
    static double toDouble(const std::string& text);
    static float toFloat(const std::string& text);
    // Truncates towards zero; NaN gives 0.
    static int truncateToInt(double value);

    static std::string fromInt(int value);
    // The default format of an output stream: up to six significant digits ("0.8", "1.5").
    static std::string fromFloat(float value);
    // Fixed-point with `decimals` digits after the point, rounded as printf's "%.*f" rounds.
    static std::string fromFixed(double value, int decimals);
};
