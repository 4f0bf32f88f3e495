#pragma once
// The region file "開発.txt" in the program folder: six items a region
// (group, name, second name, anchor x, anchor y, extra), at most 100 regions.
// Regions are numbered from 1 in file order; the anchors of regions 1 to 4
// give the colours of the map's areas that are not regions.
#include "platform/variant.h"

#include <QString>
#include <QStringList>
#include <array>

constexpr int kRegionFileMaxRegions = 100;
constexpr int kMaxRegionGroup = 10;

inline QString regionFileName() { return QStringLiteral("開発.txt"); }

struct RegionTable {
    int count = 0;
    // Index 1..count; index 0 stays empty.
    std::array<int, kRegionFileMaxRegions + 1> group{};
    std::array<Var, kRegionFileMaxRegions + 1> names;
    std::array<Var, kRegionFileMaxRegions + 1> secondNames;
    std::array<Var, kRegionFileMaxRegions + 1> x;
    std::array<Var, kRegionFileMaxRegions + 1> y;
    std::array<Var, kRegionFileMaxRegions + 1> extra;
    // Regions of each group 0..10.
    std::array<int, kMaxRegionGroup + 1> groupCount{};

    bool hasSecondName(int i) const { return secondNames[i].toText() != QStringLiteral("*"); }
};

// Reads the region file.  A missing or unreadable file, a region beyond the
// 100th, a group that is not a whole number 0..10, an anchor that is not a
// number, or an item count that is not a multiple of six throws
// DataFileError with the file and the line.
RegionTable readRegionFile(const QString& path);
// The same from text already decoded (the path only names it in messages).
RegionTable parseRegionText(const QString& text, const QString& pathForMessages);

// The regions that a step asks: the step's group for the pairs below the
// last, every region with a group for the last pair.
bool isAskedInStep(int group, int step, int stepCount);

// Names and second names that the answer lists of a step hold, in file
// order (the lists sort them).  Equal names are kept as often as they occur;
// a second name "*" is left out.
void answerListItems(const RegionTable& t, int step, int stepCount, QStringList& names, QStringList& secondNames);
