#pragma once
// A prompt for tests: records every box with its kind and text, and gives the
// answers queued beforehand (No / Cancel when none is queued).

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "core/Prompt.h"

class ScriptedPrompt : public UserPrompt {
public:
    struct Shown {
        // "information", "warning", "error", "confirm", "okcancel", "infookcancel", "confirmokcancel",
        // "retrycancel", "abortretry", "yesnocancel", "input" (the text is the prompt), "beep", "savefile", "folder" and
        // "openfile" (the text is the title)
        QString kind;
        QString text;
    };

    void Information(const QString& text) override { shown.push_back({QStringLiteral("information"), text}); }
    void Warning(const QString& text) override { shown.push_back({QStringLiteral("warning"), text}); }
    void Error(const QString& text) override { shown.push_back({QStringLiteral("error"), text}); }
    bool Confirm(const QString& text) override
    {
        shown.push_back({QStringLiteral("confirm"), text});
        return next();
    }
    bool WarningOkCancel(const QString& text) override
    {
        shown.push_back({QStringLiteral("okcancel"), text});
        return next();
    }
    bool InformationOkCancel(const QString& text) override
    {
        shown.push_back({QStringLiteral("infookcancel"), text});
        return next();
    }
    bool ConfirmOkCancel(const QString& text) override
    {
        shown.push_back({QStringLiteral("confirmokcancel"), text});
        return next();
    }
    bool WarningRetryCancel(const QString& text) override
    {
        shown.push_back({QStringLiteral("retrycancel"), text});
        return next();
    }
    // A queued true is Retry; none queued is Abort.
    bool WarningAbortRetry(const QString& text) override
    {
        shown.push_back({QStringLiteral("abortretry"), text});
        return next();
    }
    // Gives the next queued three-way answer; none queued is Cancel.
    PromptAnswer ConfirmYesNoCancel(const QString& text) override
    {
        shown.push_back({QStringLiteral("yesnocancel"), text});
        asking();
        if (threeWay.empty())
            return PromptAnswer::Cancel;
        const PromptAnswer a = threeWay.front();
        threeWay.pop_front();
        return a;
    }
    // Gives the next queued input; none queued is Cancel.
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        shown.push_back({QStringLiteral("input"), prompt});
        inputCaptions << caption;
        inputDefaults << value;
        asking();
        if (inputs.empty())
            return false;
        const std::optional<QString> typed = inputs.front();
        inputs.pop_front();
        if (!typed)
            return false;
        value = *typed;
        return true;
    }
    void Beep() override { shown.push_back({QStringLiteral("beep"), QString()}); }
    // Gives the next queued file name and filter; none queued is Cancel.
    bool SaveFileName(const QString& title, const QString& folder, const QStringList& filters, QString& fileName,
                      int& filterIndex) override
    {
        shown.push_back({QStringLiteral("savefile"), title});
        saveFolders << folder;
        saveFilters << filters.join(QLatin1Char('|'));
        if (saveFiles.empty())
            return false;
        const std::optional<std::pair<QString, int>> chosen = saveFiles.front();
        saveFiles.pop_front();
        if (!chosen)
            return false;
        fileName = chosen->first;
        filterIndex = chosen->second;
        return true;
    }

    // Gives the next queued folder; none queued is Cancel.
    bool ChooseFolder(const QString& title, QString& folder) override
    {
        shown.push_back({QStringLiteral("folder"), title});
        folderStarts << folder;
        if (folders.empty())
            return false;
        const std::optional<QString> chosen = folders.front();
        folders.pop_front();
        if (!chosen)
            return false;
        folder = *chosen;
        return true;
    }

    // Gives the next queued file; none queued is Cancel.
    bool OpenFileName(const QString& title, const QString& folder, const QStringList& filters,
                      QString& fileName) override
    {
        shown.push_back({QStringLiteral("openfile"), title});
        openFolders << folder;
        openFilters << filters.join(QLatin1Char('|'));
        if (openFiles.empty())
            return false;
        const std::optional<QString> chosen = openFiles.front();
        openFiles.pop_front();
        if (!chosen)
            return false;
        fileName = *chosen;
        return true;
    }

    void QueueAnswer(bool yes) { answers.push_back(yes); }
    // The folder chosen at the next folder chooser; std::nullopt is Cancel.
    void QueueFolder(std::optional<QString> chosen) { folders.push_back(std::move(chosen)); }
    void QueueThreeWay(PromptAnswer a) { threeWay.push_back(a); }
    // The text typed at the next input box; std::nullopt is Cancel.
    void QueueInput(std::optional<QString> typed) { inputs.push_back(std::move(typed)); }
    // The name typed and the filter (1-based) chosen at the next save-file
    // dialog; std::nullopt is Cancel.
    void QueueSaveFile(std::optional<std::pair<QString, int>> chosen) { saveFiles.push_back(std::move(chosen)); }
    // The file picked at the next open-file dialog; std::nullopt is Cancel.
    void QueueOpenFile(std::optional<QString> chosen) { openFiles.push_back(std::move(chosen)); }
    QStringList Texts() const
    {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }
    // The texts of the boxes of one kind ("warning", ...), in order.
    QStringList Texts(const QString& kind) const
    {
        QStringList out;
        for (const auto& s : shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }

    std::deque<Shown> shown;
    std::deque<bool> answers;
    std::deque<PromptAnswer> threeWay;
    std::deque<std::optional<QString>> inputs;
    // The caption and the pre-filled text of each input box shown.
    QStringList inputCaptions, inputDefaults;
    std::deque<std::optional<std::pair<QString, int>>> saveFiles;
    // The folder and the filters ("|"-joined) of each save-file dialog.
    QStringList saveFolders, saveFilters;
    std::deque<std::optional<QString>> folders;
    // The folder each folder chooser opened in.
    QStringList folderStarts;
    std::deque<std::optional<QString>> openFiles;
    // The folder and the filters ("|"-joined) of each open-file dialog.
    QStringList openFolders, openFilters;
    // Runs while a question or input box is up, after it is recorded and
    // before its answer is given: what the program's event loop would do
    // meanwhile (a timer taking new rows, say).
    std::function<void()> whileAsking;

private:
    void asking()
    {
        if (whileAsking)
            whileAsking();
    }
    bool next()
    {
        asking();
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};
