#pragma once

#include <string>

// The number texts of the XML preset format, independent of the C locale.

// The value as printf's "%f" prints it in the C locale: six digits after the decimal
// point, no exponent.
std::string FormatXmlValue(double value);

// The number at the start of the text as sscanf's "%lf" reads it in the C locale (leading
// white space, an optional sign, decimal or "0x" hexadecimal). A text that does not start
// with a number gives 0, and so does a value that is not finite ("nan", "inf", or a
// number beyond the range of a double): such a value never reaches a parameter.
double ParseXmlValue(const char* text);
