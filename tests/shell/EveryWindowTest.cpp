/*
 * Builds every window the program opens, each with the arguments and current module code its
 * module would use, and puts each through three layout checks. It checks that each window fits the
 * office screen, that filter boxes stay readable at minimum size, and that each user-facing
 * control has a non-empty ASCII object name. forEachWindow is the single list the checks share:
 * each window is a temporary that lives only while the check runs on it.
 */
#include "WindowTest.h"
#include "data/Dataset.h"
#include "billing/ui/TFrmPreView.h"
#include "admin/ui/TfrmKzt.h"
#include "admin/ui/TfrmSjql.h"
#include "admin/ui/TfrmSystem2.h"
#include "billing/ui/ClosedBillsWindow.h"
#include "billing/ui/TfrmBfy.h"
#include "billing/ui/TfrmOperation.h"
#include "billing/ui/TfrmPrint_Tz.h"
#include "billing/ui/TfrmSf.h"
#include "billing/ui/TfrmSfTf.h"
#include "billing/ui/TfrmSfTf1.h"
#include "billing/ui/TfrmSf_sub.h"
#include "billing/ui/TfrmTf_sub.h"
#include "billing/ui/Tfrm_zj.h"
#include "billing/ui/TfrmPlcb.h"
#include "messaging/ui/TfrmDx.h"
#include "premises/CardReader.h"
#include "premises/ui/TfrmBaseinfo.h"
#include "premises/ui/TfrmClient.h"
#include "premises/ui/TfrmClient1.h"
#include "premises/ui/TfrmClient_dr.h"
#include "premises/ui/TfrmFw.h"
#include "premises/ui/TfrmFwsx.h"
#include "premises/ui/TfrmSel_client.h"
#include "premises/ui/TfrmSel_fw.h"
#include "premises/ui/TfrmTscl.h"
#include "premises/ui/Tfrm_sfz.h"
#include "reports/ui/StatementWindows.h"
#include "reports/ui/TfrmQry1.h"
#include "reports/ui/Tfrm_pljs.h"
#include "reports/ui/Tfrm_ylfx.h"
#include "runtime/ModuleCodes.h"
#include "shell/LoginFlow.h"
#include "shell/ui/TLoadForm.h"
#include "shell/ui/TfrmCwjz.h"
#include "shell/ui/TfrmLog.h"
#include "shell/ui/TfrmMain.h"
#include "shell/ui/TfrmSmallForm.h"
#include "shell/ui/TfrmWelcome.h"
#include "tenancy/ui/TfrmRz.h"
#include "tenancy/ui/TfrmRz1.h"
#include "tenancy/ui/TfrmYskbg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// Every window the program opens, built as its module would build it.
class EveryWindowTest : public WindowTest {
protected:
    void forEachWindow(const std::function<void(const QString& name, QWidget& window)>& check)
    {
        // nobody stands for a picker that returns no tenant, and none for a callback that ignores
        // its text.
        const auto nobody = [](QWidget*) { return std::optional<SelectedTenant>(); };
        const auto none = [](const QString&) {};
        // The window arrives as an rvalue reference to a temporary, so the check must not keep the
        // reference after it returns.
        const auto with = [&check](const char* name, QWidget&& window) { check(QString::fromLatin1(name), window); };
        // The module code is set before each group is built. TfrmSmallForm and TfrmBaseinfo are
        // built once for each of several codes and reported under names that include the code.
        ProgramValues::current().CurrentModuleCode = ModuleCode::Units;
        with("TfrmFw", TfrmFw(*dm, none));
        with("TfrmClient", TfrmClient(*dm, none, nobody, [](QWidget*) {}));
        with("TfrmClient1", TfrmClient1(*dm));
        with("TfrmClient_dr", TfrmClient_dr(*dm));
        with("TfrmRz", TfrmRz(*dm, SelectedUnit{}, nobody, nobody, [](QWidget*) {}));
        with("TfrmRz1", TfrmRz1(*dm, QString(), nobody));
        with("TfrmYskbg", TfrmYskbg(*dm, QString()));
        with("TfrmFwsx", TfrmFwsx(*dm));
        ProgramValues::current().CurrentModuleCode = ModuleCode::MeterReading;
        with("TfrmOperation", TfrmOperation(*dm, [](QWidget*) { return std::optional<SelectedUnit>(); }));
        ProgramValues::current().CurrentModuleCode = ModuleCode::BatchReading;
        with("TfrmPlcb", TfrmPlcb(*dm, [](QWidget*) { return QString(); }));
        with("TFrmPreView", TFrmPreView(std::make_unique<PrintableDocument>(QStringLiteral("<p>收据</p>"), PrintableDocument::Paper::A4Portrait),
                                        QStringLiteral("收据"), [](QWidget*, const QString&) { return QString(); }));
        with("TfrmPrint_Tz", TfrmPrint_Tz());
        with("Tfrm_zj", Tfrm_zj(*dm));
        ProgramValues::current().CurrentModuleCode = ModuleCode::Collection;
        with("TfrmSf", TfrmSf(*dm, [](Dataset&, CollectionDesk&, QWidget*) { return false; }));
        Dataset rentBills(dm->db());
        // TfrmSf_sub takes an existing rent dataset and collection desk. list() is called once and
        // its result discarded before the sub-window is built on them.
        CollectionDesk desk(rentBills, CollectionDesk::Page::Rent, dm->rules());
        (void)desk.list();
        with("TfrmSf_sub1", TfrmSf_sub(rentBills, desk));
        const SelectedUnit unit{1, QStringLiteral("A#101"), {}, QStringLiteral("一号厂区")};
        const auto meterName = [](int slot) { return QStringLiteral("表%1").arg(slot); };
        with("TfrmTf_sub", TfrmTf_sub(dm->db(), unit, CheckOut::LastReading{}, meterName));
        with("TfrmSfTf", TfrmSfTf(*dm, unit, CheckOut::LastReading{}, CheckOut::FinalMeters{}));
        ProgramValues::current().CurrentModuleCode = ModuleCode::CheckOutCorrection;
        with("TfrmSfTf1", TfrmSfTf1(*dm));
        ProgramValues::current().CurrentModuleCode = ModuleCode::UtilityCorrection;
        with("TfrmSf1", TfrmSf1(*dm));
        ProgramValues::current().CurrentModuleCode = ModuleCode::RentCorrection;
        with("TfrmSf2", TfrmSf2(*dm));
        with("TfrmBfy", TfrmBfy(*dm, [](QWidget*) { return std::optional<SelectedUnit>(); }));
        with("TfrmBfy1", TfrmBfy1(*dm, unit));
        with("TfrmLog", TfrmLog(*dm));
        with("TfrmCwjz", TfrmCwjz(none, [](QWidget*) {}));
        with("TfrmTscl1", TfrmTscl1(*dm));
        with("TfrmTscl2", TfrmTscl2(*dm));
        ProgramValues::current().CurrentModuleCode = ModuleCode::SmsNotices;
        with("TfrmDx", TfrmDx(*dm));
        with("TfrmDx1", TfrmDx1(*dm, [](QWidget*) { return QString(); }));
        with("TfrmDxnr", TfrmDxnr());
        with("TfrmSel_fw", TfrmSel_fw(*dm));
        with("TfrmSel_client", TfrmSel_client(*dm));
        with("Tfrm_sfz", Tfrm_sfz(*dm, std::make_unique<FolderCardReader>(dm->AppDir(), dm->AppDir())));
        with("Tfrm_pljs", Tfrm_pljs(*dm, QDate(2026, 12, 1), QDate(2026, 12, 31)));
        with("TfrmWelcome", TfrmWelcome(dm->settings()));
        with("TfrmQry1", TfrmQry1(none));
        with("Tfrm_ylfx", Tfrm_ylfx(*dm));
        with("TfrmStat_mx", TfrmStat_mx(*dm, QDate(2026, 12, 1), QDate(2026, 12, 31)));
        with("TfrmStat_mx1", TfrmStat_mx1(*dm));
        with("TfrmStat_mx2", TfrmStat_mx2(*dm));
        with("TfrmQry_tf", TfrmQry_tf(*dm));
        with("TfrmQry_rz", TfrmQry_rz(*dm));
        // TfrmQry_cb is built once for each kind of bill, all reported under the same name.
        for (ReportQueries::Bills bills : {ReportQueries::Bills::Readings, ReportQueries::Bills::PaidUtilities, ReportQueries::Bills::PaidRent})
            with("TfrmQry_cb", TfrmQry_cb(*dm, bills));
        ProgramValues::current().CurrentModuleCode = 40;
        with("TfrmSmallForm", TfrmSmallForm(*dm));
        for (int code : {ModuleCode::Backup, ModuleCode::Restore}) {
            ProgramValues::current().CurrentModuleCode = code;
            with(qPrintable(QStringLiteral("TfrmSmallForm-%1").arg(code)), TfrmSmallForm(*dm));
        }
        ProgramValues::current().CurrentModuleCode = ModuleCode::BasicSettings;
        with("TfrmSystem2", TfrmSystem2(*dm, [] {}));
        with("TfrmKzt", TfrmKzt(*dm, none));
        with("TfrmSjql", TfrmSjql(*dm, AdminSurroundings{}));
        for (int code : {ModuleCode::Operators, ModuleCode::Reservations, ModuleCode::OtherIncome, ModuleCode::Expenses,
                         ModuleCode::Buildings, ModuleCode::TenantEvents, ModuleCode::UnitTypes, ModuleCode::FitOutDeposits,
                         ModuleCode::ServiceCompanies, ModuleCode::Notices, ModuleCode::WorkRequests, ModuleCode::Principals,
                         ModuleCode::SafetyInspections, ModuleCode::WeeklyReportEntry, ModuleCode::WeeklyReports, ModuleCode::TaskAssignment,
                         ModuleCode::ContactSheets, ModuleCode::TenantChanges}) {
            ProgramValues::current().CurrentModuleCode = code;
            with(qPrintable(QStringLiteral("TfrmBaseinfo-%1").arg(code)), TfrmBaseinfo(*dm));
        }
        LoginFlow login(*dm, {});
        with("TLoadForm", TLoadForm(login));
        with("TfrmMain", TfrmMain());
    }
};

// The office screen is 1366×768; a taskbar and a title bar leave about 1366×700 for a window.
TEST_F(EveryWindowTest, FitsTheOfficeScreen)
{
    const QSize room(1366, 700);
    forEachWindow([&room](const QString& name, QWidget& window) {
        // boundedTo clamps each dimension to the room, so the size is unchanged only when both
        // fit: a hint of 1400x600 becomes 1366x600 and fails.
        EXPECT_TRUE(window.minimumSizeHint().boundedTo(room) == window.minimumSizeHint())
            << name.toStdString() << " needs at least " << window.minimumSizeHint().width() << "x"
            << window.minimumSizeHint().height();
        EXPECT_TRUE(window.size().boundedTo(room) == window.size())
            << name.toStdString() << " opens at " << window.width() << "x" << window.height();
    });
}

// Made as narrow as it can be, a window still shows some eight characters in each box its list is filtered by.
TEST_F(EveryWindowTest, FilterBoxesStayWideEnoughToRead)
{
    forEachWindow([](const QString& name, QWidget& window) {
        // Showing the window and processing events lets its layout give the line edits their real
        // widths at the minimum size.
        window.resize(window.minimumSizeHint());
        window.show();
        QCoreApplication::processEvents();
        const QWidget* searchBox = window.findChild<QWidget*>(QStringLiteral("searchBox"));
        for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
            // A line edit counts as a filter if its name starts with "search" or it sits inside
            // the widget named searchBox.
            const bool filters = edit->objectName().startsWith(QLatin1String("search")) || (searchBox && searchBox->isAncestorOf(edit));
            // Hidden edits are skipped, and so are the edits inside spin boxes, which belong to
            // the spin box itself.
            if (!filters || !edit->isVisibleTo(&window) || qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()))
                continue;
            // The box must be at least seven widths of one CJK character wide; with a 14-pixel
            // glyph, that is 98 pixels.
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(QStringLiteral("汉")) * 7)
                << name.toStdString() << ": " << edit->objectName().toStdString();
        }
        window.hide();
    });
}

namespace {
// Gives the failure message something a reader can recognise: a button's text or a line edit's
// placeholder, and empty for any other control.
QString shownText(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->placeholderText();
    return {};
}
} // namespace

// Controls are found by name in tests, style sheets and settings; the names are plain ASCII.
TEST_F(EveryWindowTest, EveryControlHasAnAsciiName)
{
    // Walks up the parents, so widgets that a spin box, combo box or item view creates for itself
    // are not counted as separate controls.
    const auto insideAnotherControl = [](const QWidget* widget) {
        for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<const QAbstractSpinBox*>(up) || qobject_cast<const QComboBox*>(up) ||
                qobject_cast<const QAbstractItemView*>(up))
                return true;
        }
        return false;
    };
    forEachWindow([&insideAnotherControl](const QString& window, QWidget& root) {
        for (const QWidget* control : root.findChildren<QWidget*>()) {
            const bool isControl = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control) ||
                                   qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
                                   qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QAbstractItemView*>(control);
            // Widgets named with a qt_ prefix are skipped along with non-controls.
            if (!isControl || insideAnotherControl(control) || control->objectName().startsWith(QLatin1String("qt_")))
                continue;
            const QString name = control->objectName();
            const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 128; });
            // An empty name fails as well as a name with any character at or above code 128.
            EXPECT_TRUE(!name.isEmpty() && ascii)
                << window.toStdString() << ": " << control->metaObject()->className() << " named '" << name.toStdString()
                << "' showing '" << shownText(control).toStdString() << "'";
        }
    });
}
