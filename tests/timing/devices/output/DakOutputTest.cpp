/*
 * Drives a DakOutput with a scripted clock, a recording serial line and a recording datagram
 * sender, and compares the bytes that come out. Text enters through SendToDak or is composed on a
 * DakTimerTimer tick according to the display choice, and leaves as a padded frame on the serial
 * line and to each checked UDP target. An output has to be opened first, with DakPortBoxChange or
 * UDPCheckBoxClick. No real time passes: the series tests advance the clock and then tick the
 * timer by hand.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <memory>

#include "core/Cp1252.h"
#include "core/DefaultsFile.h"
#include "tests/support/GlobalsFixture.h"
#include "tests/support/ScriptedScoreboardClock.h"
#include "timing/devices/input/SerialLineOut.h"
#include "timing/devices/output/DakOutput.h"

namespace {

// In milliseconds; a whole day is 86,400,000 and still fits 32 bits.
constexpr int32_t Hour = 3600 * 1000;

// Keeps the datagrams for both targets in one list in the order sent, so a test can check which
// target is served first.
class RecordingSender : public DatagramSender {
public:
    struct Sent {
        QString address;
        uint16_t port;
        QByteArray bytes;
    };
    void SendDatagram(const QString& address, uint16_t port, const QByteArray& bytes) override
    {
        sent.append({address, port, bytes});
    }
    QList<Sent> sent;
};

QByteArray Blanks(int n) { return QByteArray(n, ' '); }

class DakOutputTest : public GlobalsTest {
protected:
    // A Dak board whose opener gives a recording line (tables call SetUp
    // again for a fresh board per case).
    void SetUp() override
    {
        GlobalsTest::SetUp();
        // Clearing matters because tables call SetUp once per case. The clock and portOpens are
        // not put back, so a test that changes them has to set them again itself.
        sender.sent.clear();
        openedPorts.clear();
        dak = std::make_unique<DakOutput>(&clock, &sender);
        // The port is noted before the outcome is decided, so failed attempts are counted as well.
        dak->SetOpener([this](int port) -> std::unique_ptr<SerialLineOut> {
            openedPorts << port;
            if (!portOpens)
                return nullptr;
            auto l = std::make_unique<RecordingSerialLine>();
            // The address is taken before ownership passes to the DakOutput, which leaves the test
            // a way to read the writes.
            line = l.get();
            return l;
        });
    }
    // The serial line open and UDP target 1 active.
    void OpenAll()
    {
        dak->DakPortBoxChange(QStringLiteral("4"));
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(dak->UDPCheckBoxClick(1, true, QStringLiteral("127.0.0.1"), QStringLiteral("3001")));
    }
    // The text of each serial frame written, without the frame's head and
    // tail and trailing blanks, and the frame number.
    QList<QPair<int, QByteArray>> SerialTexts() const
    {
        // A serial frame is CR, a counter character, two digits of frame number, four blanks, 220
        // characters of text and a CR. The number is therefore at offset 2 and the text at offset
        // 8. Since trimmed() cuts at both ends, leading blanks cannot be checked with this helper.
        QList<QPair<int, QByteArray>> out;
        for (const QByteArray& w : line->Writes)
            out.append({w.mid(2, 2).toInt(), w.mid(8, 220).trimmed()});
        return out;
    }

    // The DakOutput is given the addresses of the clock and the sender, so both are declared
    // before it and destroyed after it.
    ScriptedScoreboardClock clock{5000, 12 * Hour};
    RecordingSender sender;
    std::unique_ptr<DakOutput> dak;
    // Not owned: it points into the DakOutput that took the line from the opener. Read it only
    // while that port is open.
    RecordingSerialLine* line = nullptr;
    QList<int> openedPorts;
    bool portOpens = true;
};

// ------------------------------------------------------------------ frames

TEST_F(DakOutputTest, FramesOnTheSerialLineAndInDatagrams)
{
    struct Case {
        const char* what;
        int choice;
        int frame;
        QString text;
        int32_t timeOfDay;
        int sentFrame;
        QByteArray shown;          // the text of the frame before its padding
        QString memo = QString();  // the text area's text, when not the bytes decoded
    };
    // 300 is longer than both text areas, the 220 of the serial frame and the 280 of the datagram.
    const QString x300(300, u'x');
    // Past the serial cut, and cut in the datagram.
    const QString emojiAt220 = QString(219, u'x') + QStringLiteral("😀") + QString(61, u'y');
    // In the first row the time is cut to whole seconds, so 7999 ms past 21:05 shows as 21:05:07,
    // and frame 12 falls back to frame 1 as frame 0 does. In the last row 219 x, one "?" and 61 y
    // make 281 bytes: the "?" is the last byte of the serial text, and the datagram loses one y.
    const Case cases[] = {
        {"out of range frame, time prefix", DakDisplayTime, 12, QStringLiteral("ABC"), 21 * Hour + 5 * 60000 + 7999, 1,
         "21:05:07  ABC"},
        {"frame 0", DakDisplayTime, 0, QStringLiteral("A"), 0, 1, "00:00:00  A"},
        {"brackets, blank has no prefix", DakDisplayBlank, 3, QStringLiteral("Bib (12)"), 12 * Hour, 3, "Bib  12 "},
        {"CR and LF", DakDisplayBlank, 9, QStringLiteral("A\rB\nC\r\n"), 0, 9, "A B C  "},
        {"Windows-1252", DakDisplayBlank, 5, QStringLiteral("R\u00e9sum\u00e9 \u20ac"), 0, 5, "R\xe9sum\xe9 \x80"},
        {"300 characters", DakDisplayBlank, 7, x300, 0, 7, QByteArray(300, 'x')},
        // A character outside the basic plane is one "?" byte, so the frames
        // keep their lengths.
        {"outside the basic plane", DakDisplayBlank, 4, QStringLiteral("Ann 😀 Dale"), 0, 4, "Ann ? Dale",
         QStringLiteral(">>Ann 😀 Dale")},
        {"outside the basic plane at the cut", DakDisplayBlank, 4, emojiAt220, 0, 4,
         QByteArray(219, 'x') + "?" + QByteArray(61, 'y'), QStringLiteral(">>") + emojiAt220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh board per case also starts the datagram counter again, so the second byte of
        // each datagram is 0 in this table.
        SetUp();
        OpenAll();
        dak->DisplayTypeRadioClick(c.choice, false);
        clock.timeOfDay = c.timeOfDay;
        dak->SendToDak(c.frame, c.text);

        // The frame number is between 1 and 9 in all cases, so a 0 in front makes it two digits.
        const QByteArray ff = QByteArray("0") + QByteArray::number(c.sentFrame);
        ASSERT_EQ(line->Writes.size(), 1);
        const QByteArray serialText = c.shown.left(220);
        EXPECT_EQ(line->Writes[0], "\r0" + ff + "    " + serialText + Blanks(220 - serialText.size()) + "\r");
        // 8 bytes of head, 220 of text and the closing CR.
        EXPECT_EQ(line->Writes[0].size(), 229);
        ASSERT_EQ(sender.sent.size(), 1);
        const QByteArray udpText = c.shown.left(280);
        EXPECT_EQ(sender.sent[0].bytes, "\r0" + ff + "    " + udpText + Blanks(280 - udpText.size()) + "\r");
        // The same head and tail around 280 characters of text.
        EXPECT_EQ(sender.sent[0].bytes.size(), 289);
        EXPECT_EQ(sender.sent[0].address, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(sender.sent[0].port, 3001);
        EXPECT_EQ(dak->FrameLine, QStringLiteral("  Sent to RTD frame: %1").arg(c.sentFrame));
        // The text area shows the whole text.
        EXPECT_EQ(dak->SentLine, c.memo.isEmpty() ? QStringLiteral(">>") + DecodeCp1252(c.shown) : c.memo);
    }
}

TEST_F(DakOutputTest, EachTargetCountsItsOwnDatagrams)
{
    OpenAll();
    // Three datagrams go out before the second target exists, so the targets end with 11 and 8. A
    // shared counter would start the second target above 0.
    for (int i = 0; i < 3; ++i)
        dak->SendToDak(1, QStringLiteral("T"));
    ASSERT_TRUE(dak->UDPCheckBoxClick(2, true, QStringLiteral("10.0.0.2"), QStringLiteral("4002")));
    for (int i = 0; i < 8; ++i)
        dak->SendToDak(1, QStringLiteral("T"));

    QByteArray first, second;
    // The second byte of a datagram is its counter digit; the port tells which target it went to.
    for (const auto& s : sender.sent)
        (s.port == 3001 ? first : second) += s.bytes[1];
    // The eleventh datagram to the first target starts again at 0.
    EXPECT_EQ(first, "01234567890");
    EXPECT_EQ(second, "01234567");
    // Entries 0 to 2 went to the first target alone, so 3 and 4 are the pair from the first send
    // that served both.
    EXPECT_EQ(sender.sent[3].address, QStringLiteral("127.0.0.1"));  // first target first
    EXPECT_EQ(sender.sent[4].address, QStringLiteral("10.0.0.2"));
}

TEST_F(DakOutputTest, SerialFrameNeedsRoomForTheTextAnd230Bytes)
{
    dak->DakPortBoxChange(QStringLiteral("4"));
    dak->DisplayTypeRadioClick(DakDisplayBlank, false);
    line->FreeSpace = 3 + 230;  // "ABC" + 230: not more, dropped
    dak->SendToDak(2, QStringLiteral("ABC"));
    EXPECT_TRUE(line->Writes.isEmpty());
    // The frame line names the frame even though the write was dropped for lack of room, so it
    // does not prove that anything reached the board.
    EXPECT_EQ(dak->FrameLine, QStringLiteral("  Sent to RTD frame: 2"));
    line->FreeSpace = 3 + 231;
    dak->SendToDak(2, QStringLiteral("ABC"));
    EXPECT_EQ(line->Writes.size(), 1);
}

TEST_F(DakOutputTest, WithoutAnOutputNothingGoesOut)
{
    dak->SendToDak(2, QStringLiteral("ABC"));
    // The marker stands without the text, because there was no output to send it to.
    EXPECT_EQ(dak->SentLine, QStringLiteral(">>"));
    EXPECT_EQ(dak->FrameLine, QStringLiteral("Serial Port to Dak not Active"));

    // A port that does not open is left closed without a message.
    portOpens = false;
    dak->DakPortBoxChange(QStringLiteral(" 6 "));
    // The blanks around the number are ignored, and the attempt is recorded although it failed.
    EXPECT_EQ(openedPorts, QList<int>{6});
    EXPECT_FALSE(dak->SerialOpen());
    EXPECT_TRUE(prompt.shown.empty());

    // Only a whole number above 0 opens a port; any choice closes the open one.
    portOpens = true;
    dak->DakPortBoxChange(QStringLiteral("4"));
    EXPECT_EQ(dak->PortNumber(), 4);
    // "none" closes port 4. The others must not open one: "4x" is refused as a whole and not read
    // as 4.
    for (const char* text : {"none", "-4", "4x", "0"}) {
        dak->DakPortBoxChange(QString::fromLatin1(text));
        EXPECT_FALSE(dak->SerialOpen()) << text;
    }
    // No entry beyond 6 and 4 means that the opener was not even asked for the refused texts.
    EXPECT_EQ(openedPorts, (QList<int>{6, 4}));
    dak->SendToDak(2, QStringLiteral("ABC"));
    EXPECT_EQ(dak->FrameLine, QStringLiteral("Serial Port to Dak not Active"));
    EXPECT_TRUE(sender.sent.isEmpty());
}

// ------------------------------------------------------------------ UDP targets

TEST_F(DakOutputTest, UDPTargetNeedsAnAddressAndAPort)
{
    struct Case {
        const char* address;
        const char* port;
    };
    // An address of blanks counts as none. 70000 is above the 65535 a port can hold and has to be
    // refused; cut to 16 bits it would turn into 4464.
    for (const Case c : {Case{"", "3001"}, Case{"  ", "3001"}, Case{"10.0.0.1", "0"}, Case{"10.0.0.1", ""},
                         Case{"10.0.0.1", "abc"}, Case{"10.0.0.1", "70000"}}) {
        prompt.shown.clear();
        EXPECT_FALSE(dak->UDPCheckBoxClick(1, true, QString::fromLatin1(c.address), QString::fromLatin1(c.port)))
            << c.address << "/" << c.port;
        // One refused click gives exactly one message, even where the tables of bad input follow
        // each other.
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("error"));
        EXPECT_EQ(prompt.shown[0].text, QStringLiteral("IP and Port number must be entered first!"));
    }
    EXPECT_TRUE(dak->UDPCheckBoxClick(1, true, QStringLiteral("10.0.0.1"), QStringLiteral("3001")));
    // An empty text still sends a datagram, which makes it enough to see whether the target is
    // active.
    dak->SendToDak(1, QString());
    EXPECT_EQ(sender.sent.size(), 1);

    // Unchecking stops the datagrams; the target stays as it was.
    EXPECT_FALSE(dak->UDPCheckBoxClick(1, false, QString(), QString()));
    dak->SendToDak(1, QString());
    EXPECT_EQ(sender.sent.size(), 1);
    // The empty strings passed while unchecking must not overwrite the stored address and port.
    EXPECT_EQ(dak->UDPTarget(1).Address, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(dak->UDPTarget(1).Port, 3001);
}

TEST_F(DakOutputTest, SavedTargetsCheckedAreActivatedByTheClickRule)
{
    FixedArray<DakUDPOutputType, 2> saved;
    // Saved as checked but without an address, so the click rule refuses it with a message. The
    // refusal must not keep the second target from being activated.
    saved[1] = {QStringLiteral(""), QStringLiteral("3001"), true};
    saved[2] = {QStringLiteral("10.0.0.2"), QStringLiteral("4002"), true};
    dak->RestoreUDPOutputs(saved);
    EXPECT_FALSE(dak->UDPTarget(1).Checked);
    EXPECT_TRUE(dak->UDPTarget(2).Checked);
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("IP and Port number must be entered first!")});

    saved[2].SendViaUDP = false;  // saved unchecked: left unchecked
    // A new object is needed: on the old one target 2 is already checked, so "left unchecked"
    // could not be seen there.
    DakOutput fresh(&clock, &sender);
    fresh.RestoreUDPOutputs(saved);
    EXPECT_FALSE(fresh.UDPTarget(2).Checked);
}

// ------------------------------------------------------------------ programme

TEST_F(DakOutputTest, TimerSendsByDisplayChoice)
{
    struct Case {
        int choice;
        int frame;        // 0: nothing sent
        QByteArray text;  // the frame's text, trailing blanks cut
        bool timerAfter;
    };
    // The test choice writes to frame 2 and stops the timer after one tick. A single page sends
    // nothing on a tick but keeps the timer running. The custom choice uses its own frame, with
    // two blanks between time and text.
    const Case cases[] = {
        {DakDisplayBlank, 1, "", true},
        {DakDisplayTime, 1, "12:00:00", true},
        {DakDisplayTest, 2, "12:00:00", false},
        {DakDisplaySinglePage, 0, "", true},
        {DakDisplayCustom, 8, "12:00:00  Welcome", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        SetUp();
        OpenAll();
        dak->CustomFrame = 8;
        dak->CustomText = QStringLiteral("Welcome");
        dak->DisplayTypeRadioClick(c.choice, false);
        dak->DakTimerTimer();
        // Frame 0 stands for silence, so the line is checked directly; there is no frame to take
        // apart.
        if (c.frame == 0) {
            EXPECT_TRUE(line->Writes.isEmpty());
        } else {
            ASSERT_EQ(SerialTexts().size(), 1);
            EXPECT_EQ(SerialTexts()[0], qMakePair(c.frame, c.text));
        }
        EXPECT_EQ(dak->TimerEnabled(), c.timerAfter);
    }
    // Any click on the choice starts the stopped timer again.
    dak->DisplayTypeRadioClick(DakDisplayTime, true);
    EXPECT_TRUE(dak->TimerEnabled());
}

TEST_F(DakOutputTest, UserCannotPickSinglePageOrSeries)
{
    EXPECT_EQ(dak->DisplayChoice(), DakDisplayTime);
    dak->DisplayTypeRadioEnter();
    // The return value is the choice that holds after the click. A refused pick gives back the one
    // before, here the time display the board starts with.
    EXPECT_EQ(dak->DisplayTypeRadioClick(DakDisplaySeries, true), DakDisplayTime);
    EXPECT_EQ(dak->DisplayTypeRadioClick(DakDisplaySinglePage, true), DakDisplayTime);
    EXPECT_EQ(dak->DisplayChoice(), DakDisplayTime);
    EXPECT_EQ(dak->DisplayTypeRadioClick(DakDisplayCustom, true), DakDisplayCustom);
    // An accepted pick becomes the choice that later refusals return to.
    EXPECT_EQ(dak->DisplayRadioHold, DakDisplayCustom);
    // The program may set them.
    EXPECT_EQ(dak->DisplayTypeRadioClick(DakDisplaySinglePage, false), DakDisplaySinglePage);
    // The refusal returns to the single page set by the program just before, not to the user's
    // last own pick, which was custom.
    EXPECT_EQ(dak->DisplayTypeRadioClick(DakDisplaySeries, true), DakDisplaySinglePage);
}

TEST_F(DakOutputTest, CustomFrameAndText)
{
    EXPECT_EQ(dak->CustomLine, QStringLiteral("  Custom(1)>"));
    // One answer is used up per click. Only 7 is accepted; 12 and 0 are outside 1 to 9, x is no
    // number and the empty optional is Cancel, so all four leave the frame at 7.
    for (const auto& typed : {std::optional<QString>(QStringLiteral("7")), std::optional<QString>(QStringLiteral("12")),
                              std::optional<QString>(QStringLiteral("x")), std::optional<QString>(QStringLiteral("0")),
                              std::optional<QString>()})
        prompt.QueueInput(typed);
    for (int i = 0; i < 5; ++i)
        dak->SetCustomFrameClick();
    EXPECT_EQ(dak->CustomFrame, 7);
    EXPECT_EQ(prompt.inputCaptions.front(), QStringLiteral("Custom Frame"));
    EXPECT_EQ(prompt.shown.front().text, QStringLiteral("Enter Custom Frame Number (1..9)"));

    prompt.QueueInput(QStringLiteral("Hello"));
    dak->SetCustomTextClick();
    prompt.QueueInput(std::nullopt);  // Cancel keeps the text
    dak->SetCustomTextClick();
    EXPECT_EQ(prompt.inputCaptions.back(), QStringLiteral("Custom Text"));
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Enter Custom Text"));
    // The line shows both settings, so it proves that Cancel kept "Hello" and that the frame is
    // still 7.
    EXPECT_EQ(dak->CustomLine, QStringLiteral("  Custom(7)>Hello"));
}

// ------------------------------------------------------------------ series

TEST_F(DakOutputTest, SeriesShowsEachPageTenSecondsAcrossMidnightToo)
{
    // The series is paced on the steady clock: a series started 20 s before
    // midnight keeps its pace while the time of day starts again at 0.
    for (const int32_t start : {12 * Hour, 24 * Hour - 20000}) {
        SCOPED_TRACE(start);
        // The second start needs its own board, or the pages and writes of the first would be
        // counted again.
        SetUp();
        OpenAll();
        clock.timeOfDay = start;
        for (int p = 1; p <= 4; ++p)
            dak->AddToSeries(QStringLiteral("Page%1").arg(p));
        // Starting sends page 1 at once, before any tick. The 40 ticks below therefore make 41
        // frames.
        dak->StartSeries(6);
        EXPECT_EQ(dak->DisplayChoice(), DakDisplaySeries);
        for (int i = 0; i < 40; ++i) {
            // The clock moves before the tick, so tick n sees n seconds elapsed since the start.
            clock.Advance(1000);
            dak->DakTimerTimer();
        }
        QByteArray pages;
        for (const auto& [frame, text] : SerialTexts()) {
            EXPECT_EQ(frame, 6);
            // The page number is the last character of the text, so one digit per frame records
            // the sequence.
            pages += text.right(1);
        }
        // Page 1 is shown by the start and the ticks at 1 to 9 s; the tick at 10 s already brings
        // page 2. After four pages of ten frames, the tick at 40 s goes back to page 1.
        EXPECT_EQ(pages, QByteArray(10, '1') + QByteArray(10, '2') + QByteArray(10, '3') + QByteArray(10, '4') + "1");
        EXPECT_EQ(dak->SeriesFrameLabel, QStringLiteral("Page 1 of 4 to frame 6"));
        EXPECT_EQ(dak->CurrentSeriesPage, 1);
    }
    // Only the frames of the second start are left here: 40 s after 23:59:40 is 00:00:20.
    EXPECT_EQ(SerialTexts().back().second, "00:00:20  Page1");
}

TEST_F(DakOutputTest, SeriesRowClickShowsThatPageAndRestartsItsTime)
{
    OpenAll();
    for (int p = 1; p <= 4; ++p)
        dak->AddToSeries(QStringLiteral("Page%1").arg(p));
    // Page numbers are padded on the left with blanks to three characters.
    EXPECT_EQ(DakOutput::SeriesPageNumberText(4), QStringLiteral("  4"));
    dak->StartSeries(2);
    // Five seconds of page 1 go by first, so a click that did not restart the time would show page
    // 3 for too few frames.
    for (int i = 0; i < 5; ++i) {
        clock.Advance(1000);
        dak->DakTimerTimer();
    }
    // Drops the frames of page 1, leaving only what the click and the ticks after it send.
    line->Clear();
    dak->SeriesRowClick(3);
    for (int i = 0; i < 10; ++i) {
        clock.Advance(1000);
        dak->DakTimerTimer();
    }
    QByteArray pages;
    for (const auto& [frame, text] : SerialTexts())
        pages += text.right(1);
    // The click itself sends page 3 and nine ticks repeat it. The tenth tick, 10 s after the
    // click, moves on to page 4.
    EXPECT_EQ(pages, QByteArray(10, '3') + "4");
    EXPECT_EQ(dak->SeriesFrameLabel, QStringLiteral("Page 4 of 4 to frame 2"));
}

TEST_F(DakOutputTest, StartSeriesWithoutPagesChangesNothing)
{
    OpenAll();
    dak->AddToSeries(QStringLiteral("Old"));
    // Clearing leaves the list empty, which is the condition the next start has to meet without
    // touching choice, frame or label.
    dak->ClearSeries();
    EXPECT_TRUE(dak->SeriesPages().isEmpty());
    dak->StartSeries(5);
    EXPECT_EQ(dak->DisplayChoice(), DakDisplayTime);
    EXPECT_EQ(dak->SeriesFrameNum, 0);
    EXPECT_TRUE(dak->SeriesFrameLabel.isEmpty());
    EXPECT_TRUE(line->Writes.isEmpty());

    // Pages added after a clear start again from row 1.
    dak->AddToSeries(QStringLiteral("New"));
    dak->StartSeries(5);
    // No tick has run, so this single frame was sent by StartSeries itself.
    ASSERT_EQ(SerialTexts().size(), 1);
    EXPECT_EQ(SerialTexts()[0], qMakePair(5, QByteArray("12:00:00  New")));
    EXPECT_EQ(dak->SeriesFrameLabel, QStringLiteral("Page 1 of 1 to frame 5"));
}

}  // namespace
