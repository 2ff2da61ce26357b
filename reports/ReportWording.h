#pragma once
// The report wording: reports write their fixed texts in English and pass
// them through Language, which gives the French text when the defaults'
// report language is 1. Two ordered tables, looked up whole (case and blanks
// count): the report table, and the graphic table, tried first in graphic
// mode and in a three-run slalom.

#include <QString>

// The French text of s, or s.
QString Language(const QString& s);
// In French, when s is a key of the graphic table, s becomes its French text
// and the result is true; otherwise s is unchanged and the result false.
bool LanguageGraphics(QString& s);
// True when the defaults' report language is French.
bool ReportInFrench();
