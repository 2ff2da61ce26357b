// Saving the generated transmittals into the folder the user chose.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/TransmittalFiles.h"

namespace {

// Gives the tests a transmittal folder with FIS and USSA subfolders inside a temporary root.
// Targets such as "out" are not created here, so the save has to make them.
class TransmittalFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.filePath("SkiData Files");
        ASSERT_TRUE(QDir().mkpath(folder + "/FIS") && QDir().mkpath(folder + "/USSA"));
    }
    // The name is relative to the transmittal folder and may include a subfolder, which must
    // already exist.
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one in a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The message the save raises.
    static QString Refusal(const QList<GeneratedTransmittal>& g, const QString& dir, bool hardCopy,
                           const QString& transmittals)
    {
        // The save takes the transmittal folder before the target, the reverse of this helper's
        // order. Other exception types pass through and fail the test.
        try {
            SaveGeneratedFilesToFolder(g, transmittals, dir, hardCopy);
        } catch (const EProgramError& e) {
            return QString::fromUtf8(e.what());
        }
        return QStringLiteral("<saved>");
    }
    QTemporaryDir root;
    QString folder;
};

TEST_F(TransmittalFilesTest, TwoDestinationsGoIntoTheirOwnFoldersWithTheirHardCopies)
{
    Write("FIS/USA1234_567.xml", "<fis/>");
    Write("USSA/U0421.xml", "<nat/>");
    // The ACA entry has no file name and is passed over. Two destinations remain, so each gets a
    // subfolder of the target.
    const QList<GeneratedTransmittal> g = {{"FIS", "FIS/USA1234_567.xml", "RESULTS\nÉmile"},
                                           {"USSA", "USSA/U0421.xml", "NATIONAL\n"},
                                           {"ACA", "", ""}};
    const QString target = root.filePath("out");
    const QStringList saved = SaveGeneratedFilesToFolder(g, folder, target, true);
    // The hard copy follows its file in the list and takes its base name, so "U0421.xml" gives
    // "U0421 Hard Copy.txt".
    EXPECT_EQ(saved, (QStringList{target + "/FIS/USA1234_567.xml", target + "/FIS/USA1234_567 Hard Copy.txt",
                                  target + "/USSA/U0421.xml", target + "/USSA/U0421 Hard Copy.txt"}));
    EXPECT_EQ(Read(saved[0]), "<fis/>");
    // The text is written with CRLF line ends and in Windows-1252, where É is the byte C9.
    EXPECT_EQ(Read(saved[1]), "RESULTS\r\n\xC9mile");
    EXPECT_EQ(Read(saved[2]), "<nat/>");
}

TEST_F(TransmittalFilesTest, OneDestinationGoesStraightIntoTheFolderAndItsOwnFileIsOnlyListed)
{
    Write("U0421.xml", "<nat/>");
    const QList<GeneratedTransmittal> g = {{"USSA", "U0421.xml", "NATIONAL"}};
    const QString target = root.filePath("out");
    EXPECT_EQ(SaveGeneratedFilesToFolder(g, folder, target, false), QStringList{target + "/U0421.xml"});
    EXPECT_FALSE(QFile::exists(target + "/U0421 Hard Copy.txt"));
    // Saving into the transmittal folder itself copies nothing; the file
    // is listed and stays whole.
    EXPECT_EQ(SaveGeneratedFilesToFolder(g, folder, folder, false), QStringList{folder + "/U0421.xml"});
    EXPECT_EQ(Read(folder + "/U0421.xml"), "<nat/>");
}

TEST_F(TransmittalFilesTest, WhatStopsTheSave)
{
    Write("U0421.xml", "<nat/>");
    const QString target = root.filePath("out");
    EXPECT_EQ(Refusal({{"USSA", "gone.xml", "x"}}, target, false, folder),
              "Transmittal file not found: " + QDir::toNativeSeparators(folder + "/gone.xml"));
    // A hard copy is asked for here, and text made up of blanks and line ends counts as empty.
    EXPECT_EQ(Refusal({{"USSA", "U0421.xml", "  \n"}}, target, true, folder),
              "The USSA text results are empty. Regenerate the transmittal before saving.");
    // An entry without a file name is no error in itself, but the save refuses when nothing else
    // is left.
    EXPECT_EQ(Refusal({{"USSA", "", ""}}, target, false, folder), "There are no generated transmittal files to save.");
    EXPECT_EQ(Refusal({{"USSA", "U0421.xml", "x"}}, " ", false, folder), "Select a folder for the transmittal files.");
    // A file standing where the folder should be.
    Write("blocked", "x");
    // The folder cannot be made because a plain file has its name. The comparison stops before the
    // part that follows the fixed words.
    EXPECT_TRUE(Refusal({{"USSA", "U0421.xml", "x"}}, folder + "/blocked", false, folder)
                    .startsWith("Unable to create folder: "));
}

}  // namespace
