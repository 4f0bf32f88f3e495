#pragma once
// A program with an empty print settings block, the worksheet source in the
// program folder, and random numbers the test scripts one by one.
#include "support/fakes.h"

#include "app/registerforms.h"
#include "printing/modprint.h"

#include <QStringList>
#include <deque>
#include <memory>

class PrintTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        registerForms();
        modPrint() = ModPrint();
        G.appPathSlash = services().programFolder + u'/';
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        modPrint() = ModPrint();
    }

    // Writes "プロト.csv" of the program folder from its lines.
    void writeSource(const QStringList& lines)
    {
        writeFile(QStringLiteral("prog/Talvora/プロト.csv"), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    // A record of level `level` with texts a, b, c and items 5..9 empty.
    static QString record(int level, const QString& a, const QString& b, const QString& c)
    {
        return QStringLiteral("%1,\"%2\",\"%3\",\"%4\",,,,,").arg(level).arg(a, b, c);
    }

    // From now on the random seam gives these numbers, in order, and counts
    // every draw; a draw beyond them fails the test.
    void scriptRandom(std::initializer_list<double> values)
    {
        script->assign(values.begin(), values.end());
        draws = std::make_shared<int>(0);
        auto queue = script;
        auto count = draws;
        services().random = [queue, count] {
            ++*count;
            if (queue->empty()) {
                ADD_FAILURE() << "an unexpected random draw";
                return 0.0;
            }
            const double r = queue->front();
            queue->pop_front();
            return r;
        };
    }
    int drawCount() const { return draws ? *draws : 0; }

    // Row i of the sheet, columns 1..6.
    QStringList row(int i) const
    {
        QStringList r;
        for (int c = 1; c <= 6; ++c)
            r << modPrint().cell(i, c);
        return r;
    }

    std::shared_ptr<std::deque<double>> script = std::make_shared<std::deque<double>>();
    std::shared_ptr<int> draws;
};
