#pragma once
// The race-file writer and its line writer.
//
// A race file is a strict, line-oriented subset of XML: one element per
// line, no attributes, indented by two blanks per level, values escaped.
// The same line writer has a second mode, pipe mode, that builds the change
// records the companion program receives: the element lines of one section,
// trimmed and joined by "|". The defaults file uses the same line writer and
// the section writers of the header, officials, run data and F-factors (they
// take the record, not the race).
//
// Values are escaped: "&" "&amp;", "<" "&lt;", ">" "&gt;", '"' "&quot;",
// "'" "&apos;", and a carriage return "&#13;", a line feed "&#10;", so every
// value stays on its line. In pipe mode the values of XRef1 and XRef2 go out
// exactly as they are. A "|" inside a pipe-mode value is not escaped: the
// companion program splits its records at every "|", so such a value splits
// the record there (as it always has).
//
// Characters the Windows-1252 code page cannot hold become what EncodeCp1252
// makes of them (a best-fit letter or "?"): in file mode when the lines are
// saved, in byte mode as they are written.
//
// Every routine catches at its boundary and logs under the unit "XMLLib";
// while a save runs, the first error logged makes the save fail.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>

#include "core/RaceLogs.h"
#include "core/RaceRecords.h"

// The output of the line writer: file mode ('F') appends indented lines to
// Lines; pipe mode ('P') appends to PipeText; byte mode ('B') writes the lines
// of file mode straight as the file's Windows-1252 bytes, each ended by CR LF,
// into Bytes (its first Used bytes; the rest is room ahead).
struct XMLOutput {
    explicit XMLOutput(QChar mode = QLatin1Char('F')) : Mode(mode) {}
    QChar Mode;
    QStringList Lines;
    QString PipeText;
    QByteArray Bytes;
    qsizetype Used = 0;
    // Byte mode: a line was written whose structure its bytes may not show as
    // its text did (a CR or LF inside it, or a character beyond ASCII in a tag
    // name or a line written as it is). The structural check must then be made
    // on the lines themselves.
    bool Suspect = false;
    // Byte mode: the scrambler key, taken at the first scrambled text.
    QString Key;
    bool PipeMode() const { return Mode == QLatin1Char('P'); }
    bool ByteMode() const { return Mode == QLatin1Char('B'); }
    // The bytes written in byte mode.
    QByteArrayView WrittenBytes() const { return QByteArrayView(Bytes.constData(), Used); }
};

// ---------------------------------------------------------------- line writer
QString XMLEscape(const QString& text);
// File mode: two blanks per level and the line. Pipe mode: "|" when the text
// is not empty, then the line trimmed.
void XMLWriteLine(XMLOutput& out, int level, const QString& line);
void XMLOpenTag(XMLOutput& out, int level, const QString& name);
void XMLCloseTag(XMLOutput& out, int level, const QString& name);
// "<" name ">" escaped value "</" name ">" (XRef1/XRef2 unescaped in pipe mode).
void XMLWriteElement(XMLOutput& out, int level, const QString& name, const QString& value);

// ---------------------------------------------------------------- section writers
// Containers of sections at level 2 with their elements at level 3; official
// and run containers at level 3 with their elements at level 4.
void XMLWriteOfficial(XMLOutput& out, const QString& name, const OfficialType& official);
void XMLWriteACAOfficial(XMLOutput& out, const ACAOfficialType& official);
void XMLWriteHeader(XMLOutput& out, const HeaderDataType& header);
void XMLWriteOfficials(XMLOutput& out, const OfficialsDataType& officials);
void XMLWriteRunData(XMLOutput& out, const RunsDataType& runs);
void XMLWriteRunTime(XMLOutput& out, const QString& name, const TimeType& run);
void XMLWriteFFactors(XMLOutput& out, const FFactorsDataType& factors);
void XMLWriteRTData(XMLOutput& out, const RTDataType& rt);
void XMLWriteFISLiveData(XMLOutput& out, const FISLiveDataType& fisLive);
void XMLWriteNotes(XMLOutput& out, const NotesType& notes);
void XMLWriteEETData(XMLOutput& out, int index, const EETDataType& eet);
void XMLWriteHalfPRound(XMLOutput& out, int round, const HalfPipeScoresType& scores);
void XMLWriteBXRound(XMLOutput& out, int round, const BXScoresType& scores);
// sex 1 or 2 (pipe mode writes "M" or "F").
void XMLWriteComp(XMLOutput& out, const CompetitorType& competitor, bool hidden, int sex);
// The section "Men" (sex 1) or "Women" with the whole half.
void XMLWriteSex(XMLOutput& out, int sex, const SexType& half);
void XMLWriteTimingLog(XMLOutput& out, const QStringList& lines);
void XMLWriteKeyPadLog(XMLOutput& out, const KeyPadLogType& keyPadLog);

// ---------------------------------------------------------------- the race file
// The lines of the race file (without line ends); withLogs adds the timing
// log and the keypad log.
QStringList BuildRaceFileLines(const RaceType& race, bool withLogs);
// The same file as the Windows-1252 bytes the save stores (byte mode, with
// room ahead for a file of this race's size). The lines joined by CR LF and
// encoded give the same bytes.
XMLOutput BuildRaceFileBytes(const RaceType& race, bool withLogs);

// Builds the file from the race and stores it with the safe save. False at
// once, with no message, while a race file is saved or read; on any other
// failure the error box "Unable to save race file:" is shown, the file on
// disk stays as it was and the result is false.
bool SaveRaceFile(const QString& fileName, const RaceType& race, bool withLogs);
// SaveRaceFile for the race of the program.
bool SaveCurrentRace(const QString& fileName, bool withLogs);

// ---------------------------------------------------------------- companion records
// The pipe-mode texts of a header and of a competitor.
QString PipeHeaderText(const HeaderDataType& header);
QString PipeCompText(const CompetitorType& competitor, bool hidden, int sex);
