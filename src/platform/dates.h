#pragma once
// The data files keep dates as 8-byte reals: days since 30 December 1899,
// the time of day as the fraction.  All conversions live here.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

double toOaDate(const QDate& d);
double toOaTime(const QTime& t);
double toOaDateTime(const QDateTime& dt);
// True when an 8-byte date falls on a day from 1 January 100 to
// 31 December 9999, the days a date in the data files may hold; an infinite
// or absurd value read from a file is no date.
bool isRealDay(double oa);
// The day part of an 8-byte date (times of day of negative dates included);
// an invalid QDate when it is no real day.
QDate oaToDate(double oa);
// The time-of-day part, to the nearest second.
QTime oaToTime(double oa);

// The short date text, "2026/12/12": year, month and day with leading
// zeros, so that one day has one text and two texts are equal exactly when
// their days are.
QString shortDateText(const QDate& d);

// The date in the Japanese era calendar, "令和8年 12月 12日（土）": full era
// name, year of the era in digits (1 for the first year, not 元), month
// without leading zero, two-digit day, one-character weekday.
QString eraDateText(const QDate& d);
