/*
 * Covers the timing record's fixed layout and the library behind it in three states: simulated,
 * missing and installed for the whole program. The record's accessors count arguments from 1,
 * while the arrays beneath count from 0. getNextTimerRecord answers 1 when it delivers a record,
 * and it overwrites the caller's record even when it has none. The last test changes program-wide
 * state, so it has to put the library and the report function back.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "platform/SRT1000Library.h"

namespace {

// A record with every argument set, as a library might leave it.
SrtRecord FullRecord()
{
    SrtRecord r;
    // Integers become 101 to 107 and texts "text 1" to "text 10". No field is zero or equal to
    // another, so a value that is left over, lost or swapped shows up in a comparison.
    for (int a = 1; a <= SrtRecordIntegers; ++a)
        r.SetInteger(a, 100 + a);
    for (int b = 1; b <= SrtRecordTexts; ++b)
        r.SetText(b, QByteArray("text ") + QByteArray::number(b));
    return r;
}

}  // namespace

TEST(SrtRecord, TextsEndAtTheFirstNulOrAfter22Bytes)
{
    SrtRecord r;
    EXPECT_EQ(r.Text(1), QByteArray());

    // Bytes after the first NUL are not part of the text.
    r.Texts[2] = {'8', '.', '5', '#', 0, 'x', 'y'};
    EXPECT_EQ(r.Text(3), QByteArray("8.5#"));

    // A buffer with no NUL at all is read to its end and no further.
    r.Texts[6].fill('7');
    // The next buffer holds X, so reading past the 22 bytes of text 7 would bring X into the
    // result.
    r.Texts[7].fill('X');
    EXPECT_EQ(r.Text(7), QByteArray(22, '7'));

    // Setting a text cuts it to 22 bytes and zeroes the rest of the buffer.
    r.SetText(1, QByteArray(30, 'a'));
    EXPECT_EQ(r.Text(1), QByteArray(22, 'a'));
    r.SetText(1, "ab");
    EXPECT_EQ(r.Text(1), QByteArray("ab"));
    // Index 2 lies just behind "ab" and 21 is the last byte. Both held an a from the longer text
    // before, so zeroes here prove that the whole tail was cleared.
    EXPECT_EQ(r.Texts[0][2], 0);
    EXPECT_EQ(r.Texts[0][21], 0);
}

TEST(SrtRecord, ArgumentsOutsideTheRecordAreRefused)
{
    SrtRecord r;
    EXPECT_THROW(r.Integer(0), std::out_of_range);
    EXPECT_THROW(r.Integer(8), std::out_of_range);
    EXPECT_THROW(r.SetInteger(8, 1), std::out_of_range);
    EXPECT_THROW(r.Text(0), std::out_of_range);
    EXPECT_THROW(r.Text(11), std::out_of_range);
    EXPECT_NO_THROW(r.Text(10));
}

TEST(SimulatedSrtTimerLibrary, DeliversScriptedRecordsInOrderThenNone)
{
    SimulatedSrtTimerLibrary units;
    SrtRecord first = FullRecord();
    SrtRecord second;
    second.SetInteger(3, 2);
    second.SetText(7, "12#");
    units.AddRecord(first);
    units.AddRecord(second);

    // Starting from a full record shows whether old values survive the call.
    SrtRecord got = FullRecord();
    ASSERT_EQ(units.getNextTimerRecord(0, got), 1);
    // Argument 1 is the caller's; everything else as scripted.
    EXPECT_EQ(got.Integer(1), 0);
    // The library left the caller's 0 in argument 1, so the scripted 101 is put back before the
    // records are compared as a whole.
    got.SetInteger(1, first.Integer(1));
    EXPECT_EQ(got, first);

    ASSERT_EQ(units.getNextTimerRecord(1, got), 1);
    EXPECT_EQ(got.Integer(1), 1);
    EXPECT_EQ(got.Integer(3), 2);
    EXPECT_EQ(got.Text(7), QByteArray("12#"));
    // Fields the script left empty are zero, not what the caller had.
    EXPECT_EQ(got.Integer(7), 0);
    EXPECT_EQ(got.Text(1), QByteArray());

    // Nothing more: no record, and the caller's record is zeroed.
    got = FullRecord();
    // Any answer other than 1 means no record; the exact value is left open.
    EXPECT_NE(units.getNextTimerRecord(0, got), 1);
    SrtRecord zero;
    EXPECT_EQ(got, zero);
    EXPECT_EQ(units.PendingRecords(), 0);
}

TEST(SimulatedSrtTimerLibrary, KeepsEveryCallWithItsArguments)
{
    SimulatedSrtTimerLibrary units;
    int32_t status = 0;
    // A zeroed buffer is an empty text, which the log shows as a pair of quotes.
    SrtTextBuffer text{};
    SrtSynchText time{};
    SetSrtBufferText(time.data(), SrtSynchTextSize, "7:5:00");
    SrtRecord r;

    units.initializeDllTask(status, text);
    units.setNumberOfTimers(3);
    units.setCommPort(4);
    units.startCommunicatingWithTimers();
    units.resetTimers();
    units.getNextTimerRecord(1, r);
    units.synchTimers(1, time);

    // The log uses the dll_ names instead of the method names, and for a record request it keeps
    // only the first argument.
    EXPECT_EQ(units.Calls(),
              QStringList({"dll_initialize_dll_task(0, \"\")", "dll_set_number_of_timers(3)", "dll_set_comm_port(4)",
                           "dll_start_communicating_with_timers()", "dll_reset_timers()",
                           "dll_get_next_timer_record(1)", "dll_synch_timers(1, \"7:5:00\")"}));
}

TEST(MissingSrtTimerLibrary, ReportsOnceAndDeliversNothing)
{
    QStringList reports;
    MissingSrtTimerLibrary missing([&](const QString& text) { reports << text; });
    EXPECT_FALSE(missing.available());

    SrtRecord r = FullRecord();
    // Polling repeats for as long as the program runs, so a report on each call would flood the
    // user. Five polls and two other calls must give one report in all.
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_NE(missing.getNextTimerRecord(0, r), 1);
    SrtRecord expected;
    EXPECT_EQ(r, expected);
    missing.setCommPort(3);
    missing.resetTimers();

    EXPECT_EQ(reports, QStringList{SrtLibraryNotAvailableText});
}

TEST(SrtTimerLibrary, TheProgramsLibraryIsTheMissingOneUntilAnotherIsInstalled)
{
    QStringList reports;
    SetSrtLibraryReport([&](const QString& text) { reports << text; });
    // The report is made once, so an earlier use could have spent it already; the reset lets this
    // test see it.
    ResetMissingSrtTimerLibrary();

    EXPECT_FALSE(SrtTimerLibrary().available());
    SrtRecord r;
    EXPECT_NE(SrtTimerLibrary().getNextTimerRecord(0, r), 1);
    EXPECT_NE(SrtTimerLibrary().getNextTimerRecord(0, r), 1);
    EXPECT_EQ(reports.size(), 1);

    SimulatedSrtTimerLibrary units;
    units.AddRecord(SrtRecord{});
    SetSrtTimerLibrary(&units);
    EXPECT_EQ(SrtTimerLibrary().getNextTimerRecord(0, r), 1);

    SetSrtTimerLibrary(nullptr);
    EXPECT_FALSE(SrtTimerLibrary().available());
    // The report function refers to the local list, so it must be removed before the test returns.
    SetSrtLibraryReport({});
    ResetMissingSrtTimerLibrary();
}
