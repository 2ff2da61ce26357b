#pragma once
// Text and number helpers shared by reports, scoreboards, grids, file writers
// and import/export: parsing that never fails, padding and cutting to a width,
// fixed-point texts, capitalisation, name parts and a logged file copy.
// No routine here raises: a failure is logged (unit "DORODaz") and a neutral
// result returned. Positions are 1-based; widths count characters.

#include <QChar>
#include <QString>
#include <cstdint>

#include "core/FixedArray.h"

// ---------------------------------------------------------------- number parsing
bool IsAllDigits(const QString& text);
int64_t StrToInt64Safe(const QString& text);
int32_t StrToHundredths(const QString& text);
int32_t StrToThousandths(const QString& text);
int32_t StrToTenThousandths(const QString& text);
int64_t RoundHalfUp(double value);

// ---------------------------------------------------------------- padding and widths
QString Spaces(int count);
QString RepeatChar(QChar c, int count);
QString PadRight(const QString& text, int width);
QString PadLeft(const QString& text, int width);
QString CenterText(const QString& text, int width);
QString IntRight(int64_t value, int width);
QString IntRightOrBlank(int64_t value, int width);
QString ZeroPadInt(int64_t value, int width);
int32_t PowerOfTen(int n);
QString FixedToStr(int64_t value, int width, int decimals);
QString FixedToStrOrBlank(int64_t value, int width, int decimals);
QString PointsToStr(int64_t points, int width, int decimals);

// ---------------------------------------------------------------- cleaning and small texts
QString TrimText(const QString& text);
QString RemoveSpaces(const QString& text);
QString RemoveTabs(const QString& text);
QString StripTags(const QString& text);
// A field of a line that ends in CR or CR LF (board lines, video event
// lines): every control character becomes a blank, and so does each
// character of alsoBlank, so an imported name can neither end the line nor
// split a field. The width stays as it was.
QString LineSafeText(const QString& text, const QString& alsoBlank = QString());
QString SkipToFirstDigit(const QString& text);
QString SpreadLetters(const QString& text);
QString CapitalizeWords(const QString& text);
QString CapitalizeFirstWord(const QString& text);
QString AutoCapitalizeText(const QString& text);
QString BoolToTF(bool value);
QString BoolToYN(bool value);
QString SexName(int sex);
QString SexNameUpper(int sex);
QString PluralS(const QString& word, int count);
QString OrdinalText(const QString& numberText);
QString GetComputerNameText();

// ---------------------------------------------------------------- name parts
QString TextBeforeParen(const QString& text);
QString TextInParens(const QString& text);
QString TextBeforeComma(const QString& text);
QString TextAfterComma(const QString& text);
QString AppendCountryCode(const QString& text, const QString& nation);

struct CommaFieldsType {
    FixedArray<QString, 20> Field;
    int Count = 0;
};
CommaFieldsType SplitCommaFields(const QString& line);

// ---------------------------------------------------------------- files
// Who may read the copy: as a new file is made (or as the target was), or
// its user only, from the moment the copy exists (a file holding a password).
enum class CopiedFileAccess { AsCreated, OwnerOnly };
// Copies source to target, reporting only to the error log. True when the
// target now holds a complete copy.
bool CopyFileLogged(const QString& source, const QString& target,
                    CopiedFileAccess access = CopiedFileAccess::AsCreated);
