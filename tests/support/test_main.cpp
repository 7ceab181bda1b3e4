#include "data/Dataset.h"
#include "framework/Clock.h"
#include "framework/Messages.h"
#include "framework/ProgramFont.h"
#include "framework/SheetReader.h"
#include "runtime/ProgramValues.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Whatever a test left in the program-wide state (a fixed clock, the logged-in operator, the
// module code, a message double) is gone before the next test starts.
class ResetSharedState : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Clock::reset();
        ProgramValues::current() = ProgramValues{};
        Messages::install(nullptr);
    }
};

// A column the program names that its statement does not have stops the test that met it.
void failOnUnknownColumn(const QString& table, const QString& column)
{
    ADD_FAILURE() << "unknown column " << column.toStdString() << " of " << table.toStdString();
}
} // namespace

int main(int argc, char** argv)
{
    // Discovery and runs outside CTest get the same quiet, headless set-up.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Shanghai");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (runtime.path() + QStringLiteral("/config")).toUtf8());

    QApplication app(argc, argv);
    ProgramFont::applyToApplication();
    SheetReader::setXlsReader(QStringLiteral(LUMINGLU_XLS_READER));

    ::testing::InitGoogleTest(&argc, argv);
    Dataset::setUnknownColumnReporter(failOnUnknownColumn);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetSharedState);
    return RUN_ALL_TESTS();
}
