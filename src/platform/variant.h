#pragma once
// A value that is empty, a number or a text: what one item of a data file
// holds.  Empty counts as 0 with numbers and as "" with texts.
#include <QString>
#include <variant>

class Var {
public:
    Var() = default;
    Var(double n) : v_(n) {}
    Var(int n) : v_(double(n)) {}
    Var(const QString& s) : v_(s) {}
    Var(const char* s) : v_(QString::fromUtf8(s)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }

    // Numeric value: a number as it is, empty as 0, a text by the number
    // its text begins with, as far as it reads as one (leading blanks
    // skipped): "12ab" is 12, " 1.5e2x" is 150 and "ab" is 0.
    double toDouble() const;
    // Text value: empty as "", a number in plain decimal text (no sign place).
    QString toText() const;

    bool operator==(const Var& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, double, QString> v_;
};

// Leading numeric part of a text, 0 when it has none.
double leadingNumber(const QString& s);
// Plain decimal text of a number: integers without a decimal point, other
// values with up to 7 significant digits after trimming trailing zeros.
QString numberText(double n);
