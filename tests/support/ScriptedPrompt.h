#pragma once
// A prompt for tests: records every box with its kind and text, and gives the
// answers queued beforehand (No / Cancel when none is queued).

#include <QString>
#include <QStringList>
#include <deque>

#include "core/Prompt.h"

class ScriptedPrompt : public UserPrompt {
public:
    struct Shown {
        QString kind;  // "information", "warning", "error", "confirm", "okcancel", "infookcancel",
                       // "confirmokcancel", "input", "beep"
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
    // Records "caption|prompt|starting text"; an answer queued with
    // QueueInput gives OK and that entry, none gives Cancel.
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        shown.push_back({QStringLiteral("input"), caption + QLatin1Char('|') + prompt + QLatin1Char('|') + value});
        if (inputs.empty())
            return false;
        value = inputs.front();
        inputs.pop_front();
        return true;
    }
    void Beep() override { shown.push_back({QStringLiteral("beep"), QString()}); }

    void QueueInput(const QString& entry) { inputs.push_back(entry); }

    void QueueAnswer(bool yes) { answers.push_back(yes); }
    QStringList Texts() const
    {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }

    std::deque<Shown> shown;
    std::deque<bool> answers;
    std::deque<QString> inputs;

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
