/*
 * Registers the billing windows and the document printer with the shared registries, each factory
 * capturing the one data module by reference, so that module must outlive every registration.
 * Printing builds a document's HTML from its template and shows it in a modal preview. Check-out
 * asks for the final readings before its window is created. Some windows receive a unit picker,
 * while others are opened for a unit already chosen.
 */
#include "billing/ui/BillingWindows.h"

#include "billing/PrintedDocuments.h"
#include "billing/ui/ClosedBillsWindow.h"
#include "billing/ui/TFrmPreView.h"
#include "billing/ui/TfrmBfy.h"
#include "billing/ui/TfrmOperation.h"
#include "billing/ui/TfrmPlcb.h"
#include "billing/ui/TfrmPrint_Tz.h"
#include "billing/ui/TfrmSf.h"
#include "billing/ui/TfrmSfTf.h"
#include "billing/ui/TfrmSfTf1.h"
#include "billing/ui/TfrmSf_sub.h"
#include "billing/ui/TfrmTf_sub.h"
#include "billing/ui/Tfrm_zj.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/Messages.h"
#include "widgets/Pickers.h"
#include "widgets/Printing.h"
#include "runtime/ModuleCodes.h"
#include "runtime/ProgramValues.h"
#include "runtime/TDM.h"
#include "widgets/ModuleWindows.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {
// The common print procedure, then the document in the preview window.
void printDocument(TDM& dataModule, const PrintRequest& request, QWidget* parent)
{
    // When the template asks, the print-notice dialog is shown first; the notice text held in the
    // program values is then returned.
    const auto notice = [parent](bool askFirst) {
        if (askFirst)
            TfrmPrint_Tz(parent).exec();
        return ProgramValues::current().NoticeText;
    };
    const Result<QString> html = PrintedDocuments::PrintTemplate(dataModule.db(), dataModule.settings(), dataModule.AppDir(), request,
                                                                 ProgramValues::current().CurrentOperator.name(), notice);
    // Nothing is previewed unless Reported accepts the template result.
    if (!Reported(html))
        return;
    const PrintedDocuments::Document* document = PrintedDocuments::find(request.document);
    // The clerk goes on typing where they were once the preview is closed.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    TFrmPreView preview(std::make_unique<PrintableDocument>(*html, document->paper, document->title), document->title,
                        [](QWidget* owner, const QString& suggested) {
                            return QFileDialog::getSaveFileName(owner, QStringLiteral("导出PDF"), suggested,
                                                                QStringLiteral("PDF文件 (*.pdf)"));
                        },
                        parent);
    // Modal, so focus is restored only after the preview closes.
    preview.exec();
    if (focused) {
        focused->window()->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
}

// The final readings first; the check-out window only after they were confirmed.
QDialog* startCheckOut(TDM& dataModule, const SelectedUnit& unit, QWidget* parent)
{
    // A unit whose last reading cannot be fetched opens nothing.
    const Result<CheckOut::LastReading> last = CheckOut::lastReading(dataModule.db(), unit.id);
    if (!Reported(last))
        return nullptr;
    const auto meterName = [&dataModule](int slot) { return dataModule.setting(UtilityBillColumn::Meters[slot].captionKey); };
    TfrmTf_sub readings(dataModule.db(), unit, *last, meterName, parent);
    // Cancelling the final readings dialog opens no check-out window.
    if (readings.exec() != QDialog::Accepted)
        return nullptr;
    // The caller owns a returned window. A window that did not start is deleted here and null is
    // returned.
    auto* window = new TfrmSfTf(dataModule, unit, *last, readings.meters(), parent);
    if (window->started())
        return window;
    delete window;
    return nullptr;
}
} // namespace

void registerBillingWindows(TDM& dataModule)
{
    Printing::registerPrinter(
        [&dataModule](const PrintRequest& request, QWidget* parent) { printDocument(dataModule, request, parent); });
    // One picker is made here and copied into each window that picks a unit itself.
    const Pickers::UnitPicker chooseUnit = Pickers::unitPicker(Pickers::ChooseUnit);
    ModuleWindows::registerWindow(ModuleCode::MeterReading, [&dataModule, chooseUnit](QWidget* parent) {
        return new TfrmOperation(dataModule, chooseUnit, parent);
    });
    ModuleWindows::registerWindow(ModuleCode::Collection, [&dataModule](QWidget* parent) {
        // Collection opens a bill in a modal dialog; the callback returns true only when that
        // dialog is accepted.
        return new TfrmSf(dataModule, [](Dataset& bill, CollectionDesk& desk, QWidget* owner) {
            return TfrmSf_sub(bill, desk, owner).exec() == QDialog::Accepted;
        }, parent);
    });
    ModuleWindows::registerNamedWindow(QStringLiteral("每月租金核算"),
                                       [&dataModule](QWidget* parent) { return new Tfrm_zj(dataModule, parent); });
    ModuleWindows::registerUnitWindow(QStringLiteral("退房处理"), [&dataModule](const SelectedUnit& unit, QWidget* parent) {
        return startCheckOut(dataModule, unit, parent);
    });
    // The same name is registered twice: once as a named window that picks a unit itself, and once
    // as a unit window that is given the unit.
    ModuleWindows::registerNamedWindow(QStringLiteral("中途补交费用"), [&dataModule, chooseUnit](QWidget* parent) {
        return new TfrmBfy(dataModule, chooseUnit, parent);
    });
    ModuleWindows::registerUnitWindow(QStringLiteral("中途补交费用"), [&dataModule](const SelectedUnit& unit, QWidget* parent) {
        return new TfrmBfy1(dataModule, unit, parent);
    });
    ModuleWindows::registerWindow(ModuleCode::CheckOutCorrection,
                                  [&dataModule](QWidget* parent) { return new TfrmSfTf1(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::UtilityCorrection,
                                  [&dataModule](QWidget* parent) { return new TfrmSf1(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::RentCorrection, [&dataModule](QWidget* parent) { return new TfrmSf2(dataModule, parent); });
    ModuleWindows::registerWindow(ModuleCode::BatchReading, [&dataModule](QWidget* parent) {
        // Batch reading asks for a reading file as xlsx, xls or csv.
        return new TfrmPlcb(dataModule, [](QWidget* owner) {
            return QFileDialog::getOpenFileName(owner, QStringLiteral("选择刻度文件"), {},
                                                QStringLiteral("刻度文件 (*.xlsx *.xls *.csv)"));
        }, parent);
    });
}
