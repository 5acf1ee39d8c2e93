/*
 * Formats numbers as decimal text and reads the number at the front of a text. On the way out,
 * numberText settles infinity and the sign, and layout chooses between plain digits, a decimal
 * point and an exponent, taking rounded digits from significantDigits when its quick path does not
 * apply; fileNumberText trims that result. On the way in, leadingNumberText cuts out the number in
 * a spelling that strtod and strtof accept, and leadingNumber and leadingSingle convert it.
 */
#include "rules/number_text.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "rules/rounding.hpp"

namespace kestrano {
namespace {

// Enough digits for the exact decimal expansion of any double.
constexpr int exactPrecision = 780;

struct Digits {
  std::string digits;  // significant digits, no leading zero
  int exponent = 0;    // value = 0.d1d2d3... x 10^exponent
};

// The exact binary value rounded to `n` significant digits: the first n digits
// are taken, a following digit of 5 or more rounds up; trailing zeros dropped.
Digits significantDigits(double magnitude, int n) {
  // Room for the leading digit, the point, 780 decimals and an exponent such as e-324, which is
  // 787 characters at most.
  char buf[exactPrecision + 16];
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                           exactPrecision);
  std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  std::string all;
  all.reserve(static_cast<size_t>(n) + 1);
  // Collects up to n + 1 digits; the extra one only decides the rounding.
  for (size_t i = 0; i < e && all.size() <= static_cast<size_t>(n); ++i) {
    if (text[i] != '.') all.push_back(text[i]);
  }
  // to_chars writes d.ddd while Digits means 0.ddd, hence the one added: 1.25e+02 gives exponent
  // 3.
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  std::string kept = all.substr(0, static_cast<size_t>(n));
  if (all.size() > static_cast<size_t>(n) && all[static_cast<size_t>(n)] >= '5') {
    // A carry out of the first digit leaves only zeros, so a 1 goes in front and the length is
    // kept. For 0.9996 with n = 3, 999 becomes 000, then 100, and the exponent goes from 0 to 1;
    // the zeros are dropped below.
    if (addOne(kept)) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, exponent};
}

std::string layout(double value, int n) {
  if (value == 0.0 || std::isnan(value)) return "0";
  const double magnitude = std::fabs(value);
  // A whole number of at most n digits is its digits (the common case, kept quick).
  if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
    std::string digits = std::to_string(static_cast<long long>(magnitude));
    if (static_cast<int>(digits.size()) <= n) return digits;
  }
  const Digits d = significantDigits(magnitude, n);
  const int k = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  std::string out;
  if (e >= k && e <= n) {
    // Puts back the zeros that were dropped: 1199.9996 with n = 7 rounds to digits 12 and exponent
    // 4, and becomes 1200.
    out = d.digits + std::string(static_cast<size_t>(e - k), '0');
  } else if (e >= 1 && e < k) {
    out =
        d.digits.substr(0, static_cast<size_t>(e)) + "." + d.digits.substr(static_cast<size_t>(e));
  } else if (e <= 0 && k - e <= n) {
    // No zero stands before the point: 0.05 has digit 5 and exponent -1, and gives .05. The places
    // after the point, k - e, must not exceed n.
    out = "." + std::string(static_cast<size_t>(-e), '0') + d.digits;
  } else {
    // What fits neither way gets an exponent, counted from a point after the first digit: 1e20
    // with n = 16 has exponent 21 here and becomes 1E+20.
    out = d.digits.substr(0, 1);
    if (k > 1) out += "." + d.digits.substr(1);
    out += e - 1 < 0 ? "E-" : "E+";
    out += std::to_string(std::abs(e - 1));
  }
  return out;
}

}  // namespace

bool addOne(std::string& digits) {
  // The test comes before the decrement, so the unsigned index stops at 0. An empty text returns
  // true, as if it had carried.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

std::string numberText(double value, int digits) {
  // Infinity is replaced by the largest finite double, because significantDigits needs digits and
  // an 'e' in the text from to_chars.
  if (std::isinf(value)) value = std::copysign(1.7976931348623157e308, value);
  const std::string body = layout(value, digits);
  // layout works on the magnitude, so the sign is added here. NaN and negative zero are not below
  // 0 and get the blank.
  return (value < 0 ? "-" : " ") + body + " ";
}

std::string fileNumberText(double value) {
  std::string text = numberText(value, 16);
  text.pop_back();
  // A minus sign stays; only the blank in its place is removed.
  if (text.front() == ' ') text.erase(0, 1);
  return text;
}

std::string leadingNumberText(std::string_view text) {
  size_t i = 0;
  std::string out;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.push_back(text[i++]);
  size_t digits = 0;
  auto isDigit = [&](size_t at) {
    return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]));
  };
  while (isDigit(i)) out.push_back(text[i++]), ++digits;
  if (i < text.size() && text[i] == '.') {
    out.push_back(text[i++]);
    while (isDigit(i)) out.push_back(text[i++]), ++digits;
  }
  // A sign or a point alone is not a number; ".5" and "5." both pass with one digit.
  if (digits == 0) return "";
  if (i < text.size() && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent counts only if a digit follows its optional sign: "12E+" gives "12", and "1d-5"
    // gives "1E-5".
    if (isDigit(j)) {
      out.push_back('E');
      out.append(text.substr(i + 1, j - i - 1));
      while (isDigit(j)) out.push_back(text[j++]);
    }
  }
  return out;
}

double leadingNumber(std::string_view text) {
  const std::string number = leadingNumberText(text);
  if (number.empty()) return 0.0;
  return std::strtod(number.c_str(), nullptr);
}

float leadingSingle(std::string_view text) {
  const std::string number = leadingNumberText(text);
  if (number.empty()) return 0.0f;
  const float value = std::strtof(number.c_str(), nullptr);
  // Converted straight to float, since going through double would round twice. strtof gives
  // infinity beyond the range, which toSingle turns into the largest finite value.
  return std::isinf(value) ? toSingle(value) : value;
}

}  // namespace kestrano
