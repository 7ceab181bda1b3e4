/*
 * Routes every message to the implementation installed with Messages::install. When none is
 * installed, it uses a console implementation that prints to standard error and declines every
 * question.
 */
#include "framework/Messages.h"

#include <cstdio>

namespace {
// Not owned: the caller of install must keep it alive while it is installed.
Messages* installed = nullptr;

void printLine(const char* kind, const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", kind, text.toUtf8().constData());
}
} // namespace

Messages& Messages::current()
{
    // Created on first use and kept for the run, so current() always has an object to return.
    static ConsoleMessages console;
    return installed ? *installed : console;
}

void Messages::install(Messages* messages) { installed = messages; }

void ConsoleMessages::info(const QString& text) { printLine("info", text); }

void ConsoleMessages::warn(const QString& text) { printLine("warning", text); }

bool ConsoleMessages::ask(const QString& text)
{
    printLine("question (answered No)", text);
    return false;
}

bool ConsoleMessages::okCancel(const QString& text)
{
    printLine("question (answered Cancel)", text);
    return false;
}

Messages::Answer ConsoleMessages::yesNoCancel(const QString& text)
{
    printLine("question (answered Cancel)", text);
    return Answer::Cancel;
}
