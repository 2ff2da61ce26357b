#pragma once
// A prompt for tests: records every box with its kind and text, and gives the
// answers queued beforehand (No / Cancel when none is queued).

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "core/Prompt.h"

class ScriptedPrompt : public UserPrompt {
public:
    struct Shown {
        // "information", "warning", "error", "confirm", "okcancel", "infookcancel", "confirmokcancel",
        // "retrycancel", "yesnocancel", "input" (the text is the prompt), "beep"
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
    // Gives the next queued three-way answer; none queued is Cancel.
    PromptAnswer ConfirmYesNoCancel(const QString& text) override
    {
        shown.push_back({QStringLiteral("yesnocancel"), text});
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

    void QueueAnswer(bool yes) { answers.push_back(yes); }
    void QueueThreeWay(PromptAnswer a) { threeWay.push_back(a); }
    // The text typed at the next input box; std::nullopt is Cancel.
    void QueueInput(std::optional<QString> typed) { inputs.push_back(std::move(typed)); }
    QStringList Texts() const
    {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }

    std::deque<Shown> shown;
    std::deque<bool> answers;
    std::deque<PromptAnswer> threeWay;
    std::deque<std::optional<QString>> inputs;
    // The caption and the pre-filled text of each input box shown.
    QStringList inputCaptions, inputDefaults;

private:
    bool next()
    {
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};
