#pragma once
// The race-file reader and its element reader.
//
// A race file is read into a fresh race record and copied into the race of
// the program only when the whole file was read without a single error, so a
// damaged file leaves the race in memory, the logs and the windows as they
// were. Besides the current form the reader takes the elements of older
// versions: millisecond times, the report graphics section, older spellings
// of the governing body, the freeski points of older ski-cross files.
//
// The element reader is also the line reader of the defaults file and of the
// report headers window, which takes the report graphics of another race
// file. Each of them reads through its own XMLReader, so one never disturbs
// another (or a load under way).
//
// Every routine catches at its boundary and logs under the unit "XMLLib";
// while a load runs, the first error logged makes the load fail.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/RaceLogs.h"
#include "core/RaceRecords.h"

struct XMLElementView;
class RaceFileStructureCheck;
class WomenSectionReading;
struct XMLLineMarks;
class QFile;

// One element line: the tag (a closing tag keeps its "/"), the index split
// off its trailing digits (0 when none), the un-escaped value, the value
// read as a whole number (0 when it is not one) and the line of the source
// it came from (1 the first; 0 for an element not read from a source).
struct XMLElementType {
    QString Tag;
    int32_t Index = 0;
    QString Value;
    int64_t IntValue = 0;
    int32_t Line = 0;
};

// The value of an element as a field of the given width; ERangeError when it
// does not fit, naming the element and its line ("Number too big for its
// field: <YearOfBirth> at line 57."). A Boolean element is true when its
// value is exactly "Y".
int32_t Int32Of(const XMLElementType& e);
int8_t Int8Of(const XMLElementType& e);
uint16_t WordOf(const XMLElementType& e);
uint8_t ByteOf(const XMLElementType& e);
bool YesOf(const XMLElementType& e);

// What a load applies to the logs and windows only once it succeeded.
struct XMLReadStaging {
    QStringList TimingLogLines;
    int32_t PosInGrid = -1;
    std::vector<KeyPadLogRow> KeyPadRows;
    bool USCSAVideoOutput = false;
    bool USCSAVideoOutputRead = false;
};

// A reader over one line source: the bytes of a race file, a line array (the
// defaults reader) or a text file. Every source is held as one buffer of
// bytes whose lines are handed out as views; a value becomes a string only
// where it is kept. Without a source it is at its end.
class XMLReader {
public:
    XMLReader();
    explicit XMLReader(QStringList lines);
    ~XMLReader();
    XMLReader(const XMLReader&) = delete;
    XMLReader& operator=(const XMLReader&) = delete;

    // ------------------------------------------------------------ sources
    // Reads the lines given, from the first.
    void UseLines(QStringList lines);
    // Reads a text file line by line (Windows-1252, UTF-8 after a byte-order
    // mark). False when it cannot be opened.
    bool OpenTextFile(const QString& fileName);
    // Reads the bytes of a race file (Windows-1252, or UTF-8 when utf8),
    // lines ended by CR LF or LF, and checks the file's structure line by
    // line as the lines are read: at the first bad line the source ends.
    void UseRaceFileBytes(QByteArray bytes, bool utf8);
    // The same for a race file in Windows-1252 read piece by piece from the
    // file opened (its first bytes already read into start).
    void UseRaceFileStream(std::unique_ptr<QFile> file, QByteArray start);
    // Reads the lines not read yet through the structural check alone, then
    // raises the first error of the file: one reading it, a NUL character at
    // its line, else the check's (as CheckRaceFileStructure gives it) when
    // the file is not whole. Nothing for a source without the check.
    void CheckRestOfStructure();
    // A race file streamed in pieces that holds at least minimum bytes is
    // read whole into the buffer at once. True when the whole file is then
    // held, with no NUL and no error in reading it (either stops the walk as
    // it would have in pieces).
    bool ReadWholeRaceFile(qsizetype minimum);
    // Back to the first line of a race file held whole, to be read afresh.
    void RewindWholeRaceFile();
    // The reading of the Women section on a worker thread, while this reader
    // reads the rest of the file (nullptr: this reader reads it too).
    void SetWomenSectionReading(WomenSectionReading* reading) { womenReading_ = reading; }
    void CloseSource();

    // ------------------------------------------------------------ elements
    // The next line as an element; the empty element for a declaration, a
    // line without a tag, the end of the source or a line that cannot be read.
    XMLElementType XMLReadElement();
    // True when the source has no further line.
    bool XMLAtEnd() const;
    // The next line as views into the source, for the section readers.
    XMLElementView NextElement();

    // ------------------------------------------------------------ sections
    // Each reads up to the closing tag of its section (the opening tag has
    // been read) or the end of the source, skipping tags it does not know.
    void XMLReadOfficial(const QString& containerName, OfficialType& official);
    void XMLReadACAOfficial(ACAOfficialType& official);
    void XMLReadRunTime(const QString& containerName, TimeType& run);
    void XMLReadHeader(HeaderDataType& header);
    void XMLReadOfficials(OfficialsDataType& officials);
    void XMLReadRunData(RunDataType& run);
    void XMLReadRTData(RTDataType& rt);
    void XMLReadFISLiveData(FISLiveDataType& fisLive);
    void XMLReadNotes(NotesType& notes);
    void XMLReadEETData(EETDataType& eet);
    void XMLReadFFactors(FFactorsDataType& factors);
    void XMLReadHalfPRound(HalfPipeScoresType& scores);
    void XMLReadBXRound(BXScoresType& scores);
    // Reads one competitor; true when it is marked hidden.
    bool XMLReadComp(CompetitorType& competitor);
    // The section "Men" (sex 1) or "Women" into the half.
    void XMLReadSex(int sex, SexType& half);
    void XMLReadTimingLog();
    void XMLReadKeyPadLog();
    void XMLReadReportGraphics(ReportGraphicsType& graphics);
    // The root section: the current sex, both halves, the logs and the report
    // graphics of older files.
    void XMLReadRace(RaceType& race);

    XMLReadStaging& Staging() { return staging_; }
    // The message of a refused half ("Too many competitors in race file."),
    // when that refusal was the first error of the read.
    const QString& RefusalMessage() const { return refusal_; }

private:
    // The next line, trimmed of the blanks at both ends, with its marks.
    bool NextLine(const char*& begin, const char*& end, XMLLineMarks& marks);
    void ReadPiece();
    void DrainFile();
    void ReadJudgedRun(JudgedRunType& run);
    void PlaceCompetitor(SexType& half);
    void Refuse(const QString& message);
    QStringView ReadScramblerKey();

    enum class LineEnds { RaceFile, TextFile, Table };
    QByteArray buffer_;
    qsizetype position_ = 0;
    qsizetype filled_ = 0;  // bytes of the buffer that hold the source
    // A race file read piece by piece: the file, whether it is read to its
    // end, and what stopped the reading early (a read error, a NUL).
    std::unique_ptr<QFile> file_;
    bool fileDone_ = true;
    bool stopped_ = false;
    QString readError_;
    int nulLine_ = -1;
    LineEnds lineEnds_ = LineEnds::Table;
    // Lines of a line array: start and size in the buffer.
    std::vector<std::pair<qsizetype, qsizetype>> table_;
    std::size_t tableIndex_ = 0;
    int32_t line_ = 0;  // lines read from the source
    bool utf8_ = false;
    bool firstFileLine_ = false;
    std::unique_ptr<RaceFileStructureCheck> check_;

    XMLReadStaging staging_;
    QString refusal_;
    std::unique_ptr<CompetitorType> scratch_;
    bool compHidden_ = false;
    std::optional<QString> scramblerKey_;
    bool sawFreestylePoints_ = false;
    WomenSectionReading* womenReading_ = nullptr;
    friend class WomenSectionReading;
};

// The alpine combined F-value and seed maxima a half gets when it has none
// (files written before the alpine combined had its values leave them out):
// FNumber 5 := 1000, USSAMaxSeed 5 and FISMaxSeed 5 := 990, each only when 0.
void FillMissingAlpineCombinedFactors(FFactorsDataType& factors);

// Reads the race file into the race of the program and the logs (see above).
// False at once, with no message, while a race file is saved or read; on any
// other failure the error box "Unable to load race file:" is shown, and the
// race, the logs and the file stay as they were.
bool LoadRaceFile(const QString& fileName);

// Returns once the race that the last load replaced is freed: a load frees
// it behind it, on a worker thread, and the next load waits for that first.
void WaitForReplacedRaceFreed();

// The size from which a race file's Women section is read on a worker thread
// while the rest is read (4 MiB; 0 for every file, as tests do).
qsizetype TwoReaderLoadMinimum();
void SetTwoReaderLoadMinimum(qsizetype bytes);

// The report graphics of another race file (older files carry them): every
// "ReportGraphics" section of the file is read into graphics. False when the
// file cannot be opened. The race and any load under way are not touched.
// sectionsRead, when given, receives the number of sections read.
bool ReadReportGraphicsFromFile(const QString& fileName, ReportGraphicsType& graphics, int* sectionsRead = nullptr);
