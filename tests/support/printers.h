#pragma once
// How GoogleTest shows this program's values: in a failure, a QString as its
// text in double quotes and a Var as what it holds (not as raw bytes); in
// the name of a parameterised test, a text parameter as itself (not /0, /1).
// Every test source sees this file first (the test programs include it on
// the command line), so all of them print a type the same way.
#include "platform/variant.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Found by GoogleTest through argument-dependent lookup.
void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const Var& v, std::ostream* os);

// Name generator for parameterised tests whose parameter is a text (an
// edition's name): the text, with every character that a test name cannot
// hold replaced by "_".
struct TextParamName {
    static std::string of(const QString& text);
    static std::string of(const char* text) { return of(QString::fromUtf8(text)); }
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return of(info.param);
    }
};
