#pragma once

#include "QtPrinters.h"
#include "framework/Messages.h"

#include <QQueue>
#include <QStringList>

// Records every message and answers questions from a queue (No when the queue is empty).
// Installs itself for its lifetime.
class RecordingMessages : public Messages {
public:
    RecordingMessages() { Messages::install(this); }
    ~RecordingMessages() override { Messages::install(nullptr); }

    void info(const QString& text) override { shown << text; }
    void warn(const QString& text) override { shown << text; }
    bool ask(const QString& text) override
    {
        shown << text;
        return !answers.isEmpty() && answers.dequeue();
    }
    bool okCancel(const QString& text) override { return ask(text); }
    // Answers from threeWay, Cancel when it is empty.
    Answer yesNoCancel(const QString& text) override
    {
        shown << text;
        return threeWay.isEmpty() ? Answer::Cancel : threeWay.dequeue();
    }

    void answerNext(bool yes) { answers.enqueue(yes); }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }

    QStringList shown;
    QQueue<bool> answers;
    QQueue<Answer> threeWay;
};
